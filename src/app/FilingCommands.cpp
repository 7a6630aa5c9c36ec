#include "app/FilingCommands.h"

#include "app/CliSupport.h"
#include "common/Settings.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "filing/Checks.h"
#include "filing/OhsrsClient.h"
#include "filing/Submission.h"
#include "profile/HospitalProfileRecord.h"

#include <QDir>
#include <QRegularExpression>

namespace app {

int runAnnualCheck(const QCommandLineParser& parser, const QString& year)
{
    try {
        const std::unique_ptr<db::Connection> connection = openConnection(parser);
        const std::vector<filing::Finding> findings = filing::checkYear(*connection, year);
        int errors = 0;
        for (const filing::Finding& f : findings) {
            out() << filing::findingLine(f) << "\n";
            if (f.level == filing::Level::Error) ++errors;
        }
        out() << year << ": " << errors << " error(s), " << (int(findings.size()) - errors)
              << " warning(s).\n"
              << Qt::flush;
        return errors == 0 ? 0 : 1;
    } catch (const db::Error& e) {
        err() << "velmar annual check: " << e.description() << "\n" << Qt::flush;
        return 2;
    }
}

namespace {

int ohsrsFail(const QString& text, int code = 2)
{
    err() << "velmar ohsrs: " << text << "\n" << Qt::flush;
    return code;
}

} // namespace

int runOhsrsCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The DOH's online statistical report (OHSRS) web service.\n"
        "  submit   send the year's tables (one request per stored row), then mark the year submitted when\n"
        "           every table was accepted; --dry-run DIR writes the requests to DIR instead\n"
        "  compare  read every table back from the service and compare it with the stored rows\n"
        "  test     check the account (authenticationTest)\n"
        "The address, user, password and access key come from the settings or from the environment\n"
        "variables VELMAR_OHSRS_ENDPOINT, VELMAR_OHSRS_USER, VELMAR_OHSRS_PASSWORD and VELMAR_OHSRS_KEY."));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("submit, compare or test"));
    parser.addOptions({
        {QStringLiteral("year"), QStringLiteral("Reporting year."), QStringLiteral("YEAR")},
        {QStringLiteral("chapter"), QStringLiteral("submit: only this chapter (repeatable)."),
         QStringLiteral("N")},
        {QStringLiteral("endpoint"), QStringLiteral("The service's address (instead of the configured one)."),
         QStringLiteral("URL")},
        {QStringLiteral("dry-run"), QStringLiteral("submit: write each request into DIR; send nothing."),
         QStringLiteral("DIR")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print the log and progress.")},
    });
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;
    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    if (positional.size() != 1 || (action != QLatin1String("submit") && action != QLatin1String("compare") &&
                                   action != QLatin1String("test")))
        return ohsrsFail(QStringLiteral("say submit, compare or test (velmar ohsrs --help)."));
    const QString year = parser.value(QStringLiteral("year")).trimmed();
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (action != QLatin1String("test") && !fourDigits.match(year).hasMatch())
        return ohsrsFail(QStringLiteral("--year must be a four-digit year."));
    QList<int> chapters;
    for (const QString& text : parser.values(QStringLiteral("chapter"))) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || !filing::ohsrsTable(n))
            return ohsrsFail(QStringLiteral("--chapter %1 has no table to file (1-18, 21 or 22).").arg(text));
        chapters << n;
    }
    const QString dryRun = parser.value(QStringLiteral("dry-run"));
    if (!dryRun.isEmpty() && !QDir().mkpath(dryRun))
        return ohsrsFail(QStringLiteral("the folder %1 cannot be made.").arg(dryRun));

    common::Settings settings;
    filing::OhsrsAccount account = filing::OhsrsAccount::fromSettings(settings);
    if (parser.isSet(QStringLiteral("endpoint"))) account.endpoint = parser.value(QStringLiteral("endpoint"));
    filing::OhsrsClient client(account);
    try {
        ConsoleUserInterface ui(common::Answer::Yes, parser.isSet(QStringLiteral("quiet")));
        const std::unique_ptr<db::Connection> connection = openConnection(parser);
        profile::HospitalInfoLoad profile;
        profile::loadDohHospitalInfo(*connection, ui, profile);
        filing::Submission submission(
            {*connection, ui, ui, profile.hospitalCode, {}, filing::Reporter::fromSettings(settings)},
            client);
        if (action == QLatin1String("test")) {
            const filing::TableResult r = submission.testAccount();
            out() << filing::resultLine(r) << "\n" << Qt::flush;
            return r.status == filing::TableResult::Status::Accepted ? 0 : 1;
        }
        if (const QString problem = submission.notReady(); !problem.isEmpty()) return ohsrsFail(problem, 1);
        if (action == QLatin1String("compare")) {
            const std::vector<filing::Difference> differences = submission.compare(year);
            for (const filing::Difference& d : differences)
                out() << "Chapter " << d.chapter << " (" << d.operation << "): " << d.text << "\n";
            out() << year << ": " << differences.size() << " difference(s).\n" << Qt::flush;
            return differences.empty() ? 0 : 1;
        }
        const std::vector<filing::TableResult> results = submission.submit(year, chapters, dryRun);
        int failures = 0;
        for (const filing::TableResult& r : results) {
            out() << filing::resultLine(r) << "\n";
            if (!r.ok()) {
                ++failures;
                err() << "velmar ohsrs: " << filing::resultLine(r) << "\n";
            }
        }
        out() << Qt::flush;
        err() << Qt::flush;
        return failures == 0 ? 0 : 1;
    } catch (const db::Error& e) {
        return ohsrsFail(e.description(), 1);
    }
}

} // namespace app
