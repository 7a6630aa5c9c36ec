#include "ChapterReference.h"

#include "chapters/ChapterDates.h"
#include "chapters/DischargeClassifier.h"
#include "chapters/DischargeQueries.h"
#include "chapters/NumericText.h"
#include "chapters/StepReporter.h"
#include "chapters/VisitQueries.h"
#include "common/RecordingUserInterface.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Quote.h"

#include <algorithm>

namespace reference {

namespace {

// The look-ups of one discharge, each its own single-row query.
class PerPatientLookups : public chapters::DischargeLookups
{
public:
    explicit PerPatientLookups(db::Connection& connection) : connection_(connection) {}

    bool isNamedAsMother(const QString& idNum) override
    {
        auto rs = connection_.query(
            QStringLiteral("SELECT TOP 1 1 from Patient_Data..tbPatient WITH (NOLOCK) WHERE MotherIDNum = ") +
            db::quoted(idNum));
        return !rs.eof();
    }
    std::optional<QString> memberType(const QString& idNum) override
    {
        auto rs = connection_.query(
            QStringLiteral(
                "SELECT TOP 1 MemberType from Medicare..tbMedActual WITH (NOLOCK) WHERE IDNum = ") +
            db::quoted(idNum));
        if (rs.eof()) return std::nullopt;
        return rs.text(QStringLiteral("MemberType"));
    }
    std::optional<QString> companyClass(const QString& accountNum) override
    {
        auto rs = connection_.query(
            QStringLiteral(
                "SELECT TOP 1 Class FROM Build_FIle..tbcoCompany WITH (NOLOCK) WHERE AccountNum = ") +
            db::quoted(accountNum));
        if (rs.eof()) return std::nullopt;
        return rs.text(QStringLiteral("Class"));
    }

private:
    db::Connection& connection_;
};

bool isTrueText(const QString& text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
           (!text.isEmpty() && text != QLatin1String("0") && text.toDouble() != 0);
}

QString addText(const QString& cell, double value)
{
    return chapters::numberText(chapters::leadingNumber(cell) + value);
}

} // namespace

Chapter5Result chapter5(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                        const QString& pediaAgeLimit, bool checkMotherId, const QString& year)
{
    const qint64 before = connection.statementCount();
    Chapter5Result result;
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    chapters::StepReporter reporter(ui, log);
    chapters::ServiceTypeTable services(hospitalConfig);
    PerPatientLookups lookups(connection);
    chapters::DischargeClassifier classifier(services, chapters::leadingNumber(pediaAgeLimit), checkMotherId,
                                             lookups, reporter, log);

    // The totals grid, cell by cell as AddToGrids writes it.
    chapters::TextGrid grid2;
    grid2.setRowCount(chapters::totals::ServiceGridRows);
    chapters::setupTotalsGrid(grid2, year);

    auto rs = connection.query(chapters::dischargeQuery(year));
    for (; !rs.eof(); rs.moveNext()) {
        chapters::DischargeRecord record;
        record.birthdate = rs.text(QStringLiteral("Birthdate"));
        record.admDate = rs.text(QStringLiteral("AdmDate"));
        record.wellBaby = isTrueText(rs.text(QStringLiteral("isWellBaby")));
        record.serviceId = rs.text(QStringLiteral("ServiceID"));
        record.resultId = rs.text(QStringLiteral("ResultID"));
        record.dispositionId = rs.text(QStringLiteral("DispositionID"));
        record.dcrDate = rs.text(QStringLiteral("DcrDate"));
        record.idNum = rs.text(QStringLiteral("IDNum"));
        record.accountNum = rs.text(QStringLiteral("AccountNum"));
        record.hospNum = rs.text(QStringLiteral("HospNum"));
        record.hospPlan = rs.text(QStringLiteral("HospPlan"));
        const chapters::ClassifiedDischarge row = classifier.classify(record);
        const QStringList cells = row.cells();
        result.grid1.push_back(cells);

        if (classifier.lastKey() == chapters::NewbornKey) {
            QStringList codes;
            auto dx =
                connection.query(QStringLiteral("SELECT DiagnosisID from  PATIENT_DATA..tbpatientDiagnosis "
                                                "WITH (NOLOCK) WHERE IDNum = ") +
                                 db::quoted(record.idNum));
            for (; !dx.eof(); dx.moveNext())
                codes << dx.text(0);
            result.deliveries.add(chapters::deliveryKindOf(codes));
        }

        const int code = int(chapters::leadingNumber(cells[chapters::grid1::DohService]));
        if (code != 7) {
            for (const chapters::TotalsSource& source : chapters::totalsSources()) {
                const double value = source.grid1Column == 0
                                         ? 1.0
                                         : std::round(chapters::leadingNumber(cells[source.grid1Column]));
                grid2.setText(code, source.totalsColumn,
                              addText(grid2.text(code, source.totalsColumn), value));
            }
        }
    }
    chapters::removeTypeSevenRow(grid2);
    chapters::makeSum(grid2);
    for (int r = 0; r < grid2.rowCount(); ++r)
        result.grid2.push_back(grid2.row(r));
    result.statements = connection.statementCount() - before;
    return result;
}

Chapter9Result chapter9(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                        const QString& pediaAgeLimit, const QString& year)
{
    const qint64 before = connection.statementCount();
    Chapter9Result result;
    chapters::OutpatientCounts& n = result.counts;
    const QString medicine = config::getConfigData(hospitalConfig, 5001);
    const QString pediatrics = config::getConfigData(hospitalConfig, 5004);
    const QString surgery = config::getConfigData(hospitalConfig, 5005);
    const QString newborn = config::getConfigData(hospitalConfig, 5008);
    const double limit = chapters::leadingNumber(pediaAgeLimit);

    struct Row
    {
        QString code;
        qint64 visits;
    };
    std::vector<Row> rows;

    auto rs = connection.query(chapters::visitQuery(year));
    for (; !rs.eof(); rs.moveNext()) {
        const QString idNum = rs.text(QStringLiteral("IDNum"));
        const QString key = QLatin1Char('|') + rs.text(QStringLiteral("ServiceID1")) + QLatin1Char('|');
        const QString masHospNum = rs.text(QStringLiteral("MasHospNum"));
        if (masHospNum.isEmpty()) continue;
        const QString status = rs.text(QStringLiteral("PatientStatus"));
        if (status == QLatin1String("O")) {
            ++n.revisit;
        } else if (status == QLatin1String("N")) {
            ++n.newPatient;
        } else {
            auto earlier = connection.query(
                QStringLiteral(
                    "select 1  FROM Patient_Data..tboutpatient   WITH (NOLOCK)  where HospNum = ") +
                db::quoted(masHospNum) + QStringLiteral(" AND IDNUM<>") + db::quoted(idNum) +
                QStringLiteral(" AND ADMDATE<CONVERT(DATETIME,") +
                db::quoted(rs.text(QStringLiteral("AdmDate"))) + QStringLiteral(") "));
            if (earlier.eof())
                ++n.newPatient;
            else
                ++n.revisit;
        }
        const QString birth = rs.text(QStringLiteral("Birthdate"));
        const int age = birth.isEmpty() ? 0 : chapters::computeAge(birth, rs.text(QStringLiteral("AdmDate")));
        if (age <= limit) {
            ++n.pediatric;
        } else {
            ++n.adult;
            if (medicine.contains(key)) ++n.adultGeneralMedicine;
        }
        if (!medicine.contains(key) && !pediatrics.contains(key) && !surgery.contains(key) &&
            !newborn.contains(key))
            ++n.specialtyNonSurgical;
        if (surgery.contains(key)) ++n.surgical;
        if (QStringLiteral("|16|").contains(key)) ++n.antenatal;
        if (QStringLiteral("|53|").contains(key)) ++n.postNatal;

        auto dx = connection.query(
            QStringLiteral(
                "select DiagnosisID1  FROM  Patient_Data.dbo.tbOutPatientHistory  WITH (NOLOCK)  where "
                "IDNUM=") +
            db::quoted(idNum) + QStringLiteral("   "));
        if (!dx.eof() && !dx.text(0).isEmpty()) {
            const QString code = dx.text(0);
            auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.code == code; });
            if (found != rows.end())
                ++found->visits;
            else
                rows.push_back({code, 1});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.visits != b.visits) return a.visits > b.visits;
        const QString keyA = a.code.trimmed().toUpper();
        const QString keyB = b.code.trimmed().toUpper();
        return keyA != keyB ? keyA < keyB : a.code < b.code;
    });
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString key = rows[r].code.left(3);
        QString description;
        if (!key.trimmed().isEmpty()) {
            auto d = connection.query(
                QStringLiteral(
                    "SELECT TOP 1 Description FROM Build_FIle..tbIcdDiagMain WITH (NOLOCK) where Code = ") +
                db::quoted(key));
            if (!d.eof()) description = d.text(0);
        }
        result.diagnoses.push_back(
            {rows[r].code, QString::number(rows[r].visits), QString::number(r), description});
    }
    result.statements = connection.statementCount() - before;
    return result;
}

} // namespace reference
