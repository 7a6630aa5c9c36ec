#include "chapters/Chapter5Processor.h"

#include "chapters/BatchedDischargeLookups.h"
#include "chapters/DischargeClassifier.h"
#include "chapters/DischargeGridModel.h"
#include "chapters/DischargeQueries.h"
#include "chapters/GridUpload.h"
#include "chapters/NumericText.h"
#include "chapters/OthersServices.h"
#include "chapters/StepReporter.h"
#include "chapters/TextGridModel.h"
#include "common/UserInterface.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <limits>

namespace chapters {

namespace {

namespace stepName {
const QString InitGrid = QStringLiteral("INIT GRID");
const QString SetupGrid = QStringLiteral("SetupGrid  ");
const QString Sql = QStringLiteral("SQL  ");
const QString ProgressBar = QStringLiteral("ProgressBar1  ");
const QString ForLoop = QStringLiteral("For Loop  ");
const QString Next = QStringLiteral("next  ");
const QString Ending = QStringLiteral("ending  ");
const QString MakeSum = QStringLiteral("MakeSum  ");
const QString Upload = QStringLiteral("UploadData  ");
const QString Grid8 = QStringLiteral("Grid8  ");
} // namespace stepName

// The discharges between two looks at the Stop button.
constexpr qint64 StopInterval = 200;

// isWellBaby equals True: a bit read as a Boolean or a number; a null is not true.
bool isTrue(const QVariant& value)
{
    if (value.isNull()) return false;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

DischargeRecord readDischarge(const db::Recordset& rs)
{
    namespace col = dischargeColumn;
    DischargeRecord r;
    r.birthdate = rs.text(col::Birthdate);
    r.admDate = rs.text(col::AdmDate);
    r.wellBaby = isTrue(rs.value(col::IsWellBaby));
    r.serviceId = rs.text(col::ServiceId);
    r.resultId = rs.text(col::ResultId);
    r.dispositionId = rs.text(col::DispositionId);
    r.dcrDate = rs.text(col::DcrDate);
    r.idNum = rs.text(col::IdNum);
    r.accountNum = rs.text(col::AccountNum);
    r.hospNum = rs.text(col::HospNum);
    r.hospPlan = rs.text(col::HospPlan);
    return r;
}

} // namespace

const QString Chapter5Processor::Caption = QStringLiteral("Chapter 5 , 6, &  8");
const QString Chapter5Processor::DefaultTable5 = QStringLiteral("tbDohDischargesSpecialty");
const QString Chapter5Processor::DefaultTable6 = QStringLiteral("tbDohDischargesSpecialtyOthers");
const QString Chapter5Processor::DefaultTable8 = QStringLiteral("tbDohDischargesNumberDeliveries");

Chapter5Processor::Chapter5Processor(ProcessorServices services)
    : services_(std::move(services)), table5_(DefaultTable5), table6_(DefaultTable6), table8_(DefaultTable8),
      grid1Model_(std::make_unique<DischargeGridModel>(discharges_)),
      grid2Model_(std::make_unique<TextGridModel>(grid2_, true)),
      grid3Model_(std::make_unique<TextGridModel>(grid3_, true)),
      grid8Model_(std::make_unique<TextGridModel>(grid8_, true))
{
}

Chapter5Processor::~Chapter5Processor() = default;

void Chapter5Processor::setTableName(int index, const QString& table)
{
    if (index == 5) table5_ = table;
    if (index == 6) table6_ = table;
    if (index == 8) table8_ = table;
}

QString Chapter5Processor::tableName(int index) const
{
    if (index == 5) return table5_;
    if (index == 6) return table6_;
    if (index == 8) return table8_;
    return {};
}

RunOutcome Chapter5Processor::run(const QString& year)
{
    common::UserInterface& ui = services_.ui;
    if (const QString refusal =
            refusalReason(running_, year, {table5_, table6_, table8_}, &services_.hospitalConfig);
        !refusal.isEmpty()) {
        services_.log.add(refusal);
        ui.message(refusal);
        return RunOutcome::Refused;
    }
    RunningFlag flag(running_);
    const RunOutcome outcome = process(year);
    refreshModels();
    return outcome;
}

void Chapter5Processor::refreshModels()
{
    grid1Model_->refresh();
    grid2Model_->refresh();
    grid3Model_->refresh();
    grid8Model_->refresh();
}

RunOutcome Chapter5Processor::process(const QString& year)
{
    const RunOutcome outcome = compute(common::DateRange::ofYear(year));
    if (outcome != RunOutcome::Completed) return outcome;
    db::Connection& connection = services_.connection;
    common::UserInterface& ui = services_.ui;
    common::Log& log = services_.log;
    // "UploadData  ": each upload is tried even when one before it failed; the run fails when any
    // table kept its previous rows.
    bool written = uploadGrid(connection, table5_, year, grid2_, ui, log);
    written &= uploadGrid(connection, table6_, year, grid3_, ui, log);
    // "Grid8  "
    writeDeliveryCounts(grid8_, deliveries_);
    // "UploadData 8 "
    written &= uploadGrid(connection, table8_, year, grid8_, ui, log);
    return written ? RunOutcome::Completed : RunOutcome::Failed;
}

RunOutcome Chapter5Processor::compute(const common::DateRange& range)
{
    const QString year = QString::number(range.first.year());
    db::Connection& connection = services_.connection;
    common::UserInterface& ui = services_.ui;
    common::Log& log = services_.log;
    StepReporter reporter(ui, log);

    // "INIT GRID"
    stopRequested_ = false;
    discharges_.clear();
    patientCount_.clear();
    deliveries_ = {};
    grid2_.clear();
    grid2_.setRowCount(totals::ServiceGridRows);
    grid3_.clear();
    grid3_.setRowCount(totals::OthersGridRows);
    setupDeliveryGrid(grid8_);
    refreshModels();

    // "SetupGrid  "
    setupTotalsGrid(grid2_, year);
    setupTotalsGrid(grid3_, year);
    ui.processEvents();

    // "SQL  "
    const QString sql = dischargeQuery(range);
    log.add(sql);
    qint64 count = 0;
    try {
        db::Recordset rs = connection.query(dischargeCountQuery(range), db::CursorType::ForwardOnly);
        if (!rs.eof()) count = qint64(leadingNumber(rs.text(0)));
        patientCount_ = QString::number(count);
    } catch (const db::Error& e) {
        reporter.report(e.description(), stepName::Sql);
    }
    db::Recordset discharges;
    try {
        discharges = connection.query(sql, db::CursorType::ForwardOnly);
    } catch (const db::Error& e) {
        // Without the discharges the totals would be zeros: nothing is written.
        reporter.report(e.description(), stepName::Sql);
        return RunOutcome::Failed;
    }

    // "ProgressBar1  "
    const int progressMaximum = int(std::min<qint64>(count + 1, std::numeric_limits<int>::max()));
    discharges_.reserve(std::size_t(count));

    ServiceTypeTable services(services_.hospitalConfig);
    const double pediaLimit = leadingNumber(services_.pediaAgeLimit ? services_.pediaAgeLimit() : QString());
    BatchedDischargeLookups lookups;
    lookups.load(connection, range, reporter);
    // The mother check is made for all obstetrics discharges at once after the loop.
    DischargeClassifier classifier(services, pediaLimit, false, lookups, reporter, log);
    ServiceTotals totals;
    QStringList newborns;
    QSet<QString> newbornServices;
    // Obstetrics discharges waiting for the mother check, by their place in Grid1.
    std::vector<std::size_t> obstetrics;
    QSet<QString> obstetricServices;

    // "For Loop  "
    qint64 number = 1;
    try {
        for (; !discharges.eof(); discharges.moveNext(), ++number) {
            ui.progress(int(std::min<qint64>(number, progressMaximum)), progressMaximum);
            const DischargeRecord record = readDischarge(discharges);
            discharges_.push_back(classifier.classify(record));
            if (classifier.lastKey() == NewbornKey) {
                newborns << record.idNum;
                newbornServices.insert(record.serviceId);
            }
            if (checkMotherId_ && classifier.lastKey() == ObstetricsKey) {
                obstetrics.push_back(discharges_.size() - 1);
                obstetricServices.insert(record.serviceId);
            } else {
                totals.add(discharges_.back());
            }
            // "next  "
            if (number % StopInterval == 0) {
                if (stopRequested_) return RunOutcome::Stopped;
                ui.processEvents();
            }
        }
    } catch (const db::Error& e) {
        // The discharges could not be read to the end: the year is not written from a part.
        reporter.report(e.description(), stepName::ForLoop);
        return RunOutcome::Failed;
    }
    discharges.close();

    // The mother check of the obstetrics discharges: one statement for all of them. An admission
    // that no patient names as mother is gynecology.
    if (!obstetrics.empty()) {
        QSet<QString> mothers;
        try {
            mothers = namedAsMother(connection, range, obstetricServices);
        } catch (const db::Error& e) {
            reporter.report(e.description(), step::TypeOfService);
        }
        for (std::size_t index : obstetrics) {
            ClassifiedDischarge& discharge = discharges_[index];
            if (!mothers.contains(discharge.idNum)) discharge.dohService = '3';
            totals.add(discharge);
        }
    }
    try {
        deliveries_ = countDeliveries(connection, range, newborns, newbornServices);
    } catch (const db::Error& e) {
        reporter.report(e.description(), step::TypeOfService);
    }

    // "ending  "
    totals.writeInto(grid2_);
    removeTypeSevenRow(grid2_);
    // "MakeSum  "
    makeSum(grid2_);
    makeSum(grid3_);
    // "GetKORVALService  "
    nameOtherServices(grid3_, connection, ui, log);
    refreshModels();
    return RunOutcome::Completed;
}

} // namespace chapters
