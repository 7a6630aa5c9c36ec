#include "filing/Submission.h"

#include "common/Settings.h"
#include "common/UserInterface.h"
#include "db/Connection.h"
#include "filing/OhsrsClient.h"
#include "filing/SubmissionLog.h"
#include "filing/YearTables.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QUuid>
#include <cmath>
#include <stdexcept>

namespace filing {

namespace {

using Status = TableResult::Status;

bool sameValue(const QString& a, const QString& b)
{
    if (a.trimmed() == b.trimmed()) return true;
    bool okA = false;
    bool okB = false;
    const double x = a.trimmed().toDouble(&okA);
    const double y = b.trimmed().toDouble(&okB);
    return okA && okB && std::abs(x - y) < 0.005;
}

QString keyOf(const OhsrsTable& table, const std::function<QString(const QString&)>& valueOf)
{
    QStringList parts;
    for (const QString& k : table.keyFields)
        parts << valueOf(k).trimmed();
    return parts.join(QLatin1String(" / "));
}

} // namespace

QString statusText(TableResult::Status status)
{
    switch (status) {
    case Status::Accepted:
        return QStringLiteral("Accepted");
    case Status::Refused:
        return QStringLiteral("Refused");
    case Status::Failed:
        return QStringLiteral("Failed");
    case Status::Empty:
        return QStringLiteral("Nothing sent");
    case Status::Written:
        return QStringLiteral("Written");
    case Status::Stopped:
        return QStringLiteral("Stopped");
    }
    return {};
}

QString resultLine(const TableResult& r)
{
    const QString what =
        r.chapter > 0 ? QStringLiteral("Chapter %1 (%2)").arg(r.chapter).arg(r.operation) : r.operation;
    QString line = QStringLiteral("%1: %2").arg(what, statusText(r.status));
    if (r.rows > 0) line += QStringLiteral(", %1 row(s)").arg(r.rows);
    if (!r.message.isEmpty()) line += QStringLiteral(": ") + r.message;
    return line;
}

Reporter Reporter::fromSettings(const common::Settings& settings)
{
    using common::Setting;
    return {settings.text(Setting::OhsrsReportedBy), settings.text(Setting::OhsrsDesignation),
            settings.text(Setting::OhsrsSection), settings.text(Setting::OhsrsDepartment)};
}

Fields rowFields(const OhsrsTable& table, const YearTables& tables, int row, const QString& hospitalCode)
{
    const annual::GridData& grid = tables.chapter(table.chapter);
    Fields fields;
    for (const QString& name : table.fields) {
        if (name == QLatin1String("hfhudcode")) {
            fields.append({name, hospitalCode});
            continue;
        }
        if (name == QLatin1String("reportingyear")) {
            fields.append({name, tables.year()});
            continue;
        }
        const int column = columnIndex(grid, name);
        if (column < 0)
            throw std::runtime_error(
                QStringLiteral("Reports..%1 has no column %2.").arg(table.table, name).toStdString());
        fields.append({name, serviceValue(fieldKind(table.table, name), grid.cell(row, column))});
    }
    return fields;
}

Submission::Submission(Services services, OhsrsClient& client)
    : services_(std::move(services)), client_(client)
{
}

QString Submission::notReady() const
{
    if (services_.hospitalCode.trimmed().isEmpty())
        return QStringLiteral("No DOHhfhud Code, enter in Hospital Info.");
    return {};
}

TableResult Submission::sendTable(const OhsrsTable& table, const YearTables& tables, const QString& runId,
                                  const QString& dryRunFolder)
{
    TableResult r{table.chapter, table.table, table.operation, 0, Status::Accepted, {}};
    if (const QString error = tables.readError(table.chapter); !error.isEmpty()) {
        r.status = Status::Failed;
        r.message = QStringLiteral("Reports..%1 cannot be read: %2").arg(table.table, error);
        return r;
    }
    const annual::GridData& grid = tables.chapter(table.chapter);
    if (grid.rowCount() == 0) {
        r.status = table.oneRow() ? Status::Failed : Status::Empty;
        r.message = QStringLiteral("Reports..%1 has no row for %2.").arg(table.table, tables.year());
        return r;
    }
    QString refusal;
    for (int row = 0; row < grid.rowCount(); ++row) {
        Fields fields;
        try {
            fields = rowFields(table, tables, row, services_.hospitalCode);
        } catch (const std::runtime_error& e) {
            r.status = Status::Failed;
            r.message = QString::fromStdString(e.what());
            return r;
        }
        const QString rowText = grid.rowCount() > 1 ? QStringLiteral("row %1: ").arg(row + 1) : QString();
        if (!dryRunFolder.isEmpty()) {
            QSaveFile file(QDir(dryRunFolder)
                               .filePath(QStringLiteral("%1-%2-%3.xml")
                                             .arg(table.chapter, 2, 10, QLatin1Char('0'))
                                             .arg(table.operation)
                                             .arg(row + 1, 3, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(client_.envelope(table.operation, fields, true)) < 0 || !file.commit()) {
                r.status = Status::Failed;
                r.message =
                    QStringLiteral("%1 cannot be written: %2").arg(file.fileName(), file.errorString());
                return r;
            }
            ++r.rows;
            r.status = Status::Written;
            continue;
        }
        if (services_.stop && services_.stop()) {
            r.status = Status::Stopped;
            r.message = QStringLiteral("Stopped after %1 of %2 row(s).").arg(row).arg(grid.rowCount());
            return r;
        }
        const QDateTime sentAt = QDateTime::currentDateTime();
        const CallOutcome outcome = client_.call(table.operation, fields, services_.stop);
        ++r.rows;
        SubmissionLogEntry entry{runId,
                                 tables.year(),
                                 services_.hospitalCode,
                                 table.chapter,
                                 table.table,
                                 table.operation,
                                 row + 1,
                                 sentAt,
                                 client_.account().endpoint,
                                 QString::fromUtf8(client_.envelope(table.operation, fields, true)),
                                 {},
                                 outcome.reply.code,
                                 outcome.reply.description,
                                 outcome.summary()};
        entry.status = outcome.accepted()                                        ? QStringLiteral("Accepted")
                       : (outcome.failure.isEmpty() && outcome.reply.understood) ? QStringLiteral("Refused")
                                                                                 : QStringLiteral("Failed");
        addSubmissionLogEntry(services_.connection, entry);
        if (entry.status == QLatin1String("Failed")) {
            r.status = Status::Failed;
            r.message = rowText + outcome.summary();
            return r;
        }
        if (entry.status == QLatin1String("Refused") && refusal.isEmpty())
            refusal = rowText + outcome.summary();
    }
    if (!refusal.isEmpty()) {
        r.status = Status::Refused;
        r.message = refusal;
    }
    return r;
}

std::vector<TableResult> Submission::submit(const QString& year, const QList<int>& chapters,
                                            const QString& dryRunFolder)
{
    std::vector<TableResult> results;
    const YearTables tables = YearTables::read(services_.connection, year);
    if (dryRunFolder.isEmpty()) ensureSubmissionLog(services_.connection);
    const QString runId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::vector<const OhsrsTable*> chosen;
    for (const OhsrsTable& t : ohsrsTables())
        if (chapters.isEmpty() || chapters.contains(t.chapter)) chosen.push_back(&t);
    bool stopped = false;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const OhsrsTable& t = *chosen[i];
        services_.ui.progress(int(i), int(chosen.size()),
                              QStringLiteral("Chapter %1: %2").arg(t.chapter).arg(t.operation));
        services_.ui.processEvents();
        TableResult r;
        if (stopped || (services_.stop && services_.stop())) {
            stopped = true;
            r = {t.chapter, t.table, t.operation, 0, Status::Stopped, QStringLiteral("Not sent.")};
        } else {
            r = sendTable(t, tables, runId, dryRunFolder);
            stopped = r.status == Status::Stopped;
        }
        services_.log.add(QStringLiteral("OHSRS %1 %2").arg(year, resultLine(r)));
        results.push_back(r);
        if (services_.tableDone) services_.tableDone(r);
    }
    services_.ui.progress(int(chosen.size()), int(chosen.size()));
    if (dryRunFolder.isEmpty() && !stopped) {
        TableResult marked = markSubmitted(year, runId);
        services_.log.add(QStringLiteral("OHSRS %1 %2").arg(year, resultLine(marked)));
        results.push_back(marked);
        if (services_.tableDone) services_.tableDone(marked);
    }
    return results;
}

TableResult Submission::markSubmitted(const QString& year, const QString& runId)
{
    TableResult r{0, {}, QStringLiteral("submittedReports"), 0, Status::Empty, {}};
    const YearTables tables = YearTables::read(services_.connection, year);
    QStringList waiting;
    for (const OhsrsTable& t : ohsrsTables()) {
        const std::optional<TableState> state = latestTableState(services_.connection, year, t.operation);
        const bool nothingToFile = !state && !t.oneRow() && !tables.hasRows(t.chapter);
        if (!nothingToFile && (!state || state->status != QLatin1String("Accepted")))
            waiting << QString::number(t.chapter);
    }
    if (!waiting.isEmpty()) {
        r.message = QStringLiteral("The year is not marked submitted: chapter(s) %1 not accepted yet.")
                        .arg(waiting.join(QLatin1String(", ")));
        return r;
    }
    Fields fields{{QStringLiteral("hfhudcode"), services_.hospitalCode},
                  {QStringLiteral("reportingyear"), year},
                  {QStringLiteral("reportingstatus"), QStringLiteral("S")},
                  {QStringLiteral("reportedby"), services_.reporter.name},
                  {QStringLiteral("designation"), services_.reporter.designation},
                  {QStringLiteral("section"), services_.reporter.section},
                  {QStringLiteral("department"), services_.reporter.department},
                  {QStringLiteral("datereported"), QDate::currentDate().toString(Qt::ISODate)}};
    const QDateTime sentAt = QDateTime::currentDateTime();
    const CallOutcome outcome = client_.call(r.operation, fields, services_.stop);
    r.rows = 1;
    r.status = outcome.accepted()                                        ? Status::Accepted
               : (outcome.failure.isEmpty() && outcome.reply.understood) ? Status::Refused
                                                                         : Status::Failed;
    r.message = outcome.accepted() ? QStringLiteral("The year is marked submitted.") : outcome.summary();
    addSubmissionLogEntry(services_.connection,
                          {runId,
                           year,
                           services_.hospitalCode,
                           0,
                           {},
                           r.operation,
                           0,
                           sentAt,
                           client_.account().endpoint,
                           QString::fromUtf8(client_.envelope(r.operation, fields, true)),
                           statusText(r.status),
                           outcome.reply.code,
                           outcome.reply.description,
                           outcome.summary()});
    return r;
}

std::vector<Difference> Submission::compare(const QString& year)
{
    std::vector<Difference> differences;
    const YearTables tables = YearTables::read(services_.connection, year);
    const auto& all = ohsrsTables();
    for (size_t i = 0; i < all.size(); ++i) {
        const OhsrsTable& t = all[i];
        services_.ui.progress(int(i), int(all.size()),
                              QStringLiteral("Chapter %1: %2").arg(t.chapter).arg(t.operation));
        if (services_.stop && services_.stop()) break;
        const auto differ = [&](const QString& text) {
            differences.push_back({t.chapter, t.operation, text});
        };
        const CallOutcome outcome = client_.call(QStringLiteral("getDataTable"),
                                                 {{QStringLiteral("hfhudcode"), services_.hospitalCode},
                                                  {QStringLiteral("reportingyear"), year},
                                                  {QStringLiteral("table"), t.operation}},
                                                 services_.stop);
        if (!outcome.accepted()) {
            differ(QStringLiteral("The read-back failed: ") + outcome.summary());
            continue;
        }
        std::map<QString, Fields> stored;
        const annual::GridData& grid = tables.chapter(t.chapter);
        for (int row = 0; row < grid.rowCount(); ++row) {
            Fields fields;
            try {
                fields = rowFields(t, tables, row, services_.hospitalCode);
            } catch (const std::runtime_error& e) {
                differ(QString::fromStdString(e.what()));
                break;
            }
            const QString key = keyOf(t, [&](const QString& k) {
                for (const auto& [name, value] : fields)
                    if (name == k) return value;
                return QString();
            });
            stored[key] = fields;
        }
        std::map<QString, QMap<QString, QString>> served;
        for (const QMap<QString, QString>& row : outcome.reply.rows)
            served[keyOf(t, [&](const QString& k) { return row.value(k); })] = row;
        for (const auto& [key, fields] : stored) {
            const QString label = key.isEmpty() ? QStringLiteral("the row") : QStringLiteral("row ") + key;
            const auto it = served.find(key);
            if (it == served.end()) {
                differ(QStringLiteral("%1 is stored but not on the service.").arg(label));
                continue;
            }
            for (const auto& [name, value] : fields) {
                if (!it->second.contains(name))
                    differ(QStringLiteral("%1: %2 is missing on the service.").arg(label, name));
                else if (!sameValue(value, it->second.value(name)))
                    differ(QStringLiteral("%1: %2 is %3 here, %4 on the service.")
                               .arg(label, name, value, it->second.value(name)));
            }
        }
        for (const auto& [key, row] : served)
            if (stored.find(key) == stored.end())
                differ(QStringLiteral("%1 is on the service but not stored.")
                           .arg(key.isEmpty() ? QStringLiteral("the row") : QStringLiteral("row ") + key));
    }
    services_.ui.progress(int(all.size()), int(all.size()));
    return differences;
}

TableResult Submission::testAccount()
{
    TableResult r{0, {}, QStringLiteral("authenticationTest"), 1, Status::Failed, {}};
    const CallOutcome outcome =
        client_.call(r.operation, {{QStringLiteral("username"), client_.account().user},
                                   {QStringLiteral("password"), client_.account().password}});
    r.status = outcome.accepted()                                        ? Status::Accepted
               : (outcome.failure.isEmpty() && outcome.reply.understood) ? Status::Refused
                                                                         : Status::Failed;
    r.message = outcome.summary();
    return r;
}

} // namespace filing
