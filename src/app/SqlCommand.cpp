#include "app/SqlCommand.h"

#include "annual/ScriptFile.h"
#include "annual/ScriptRunner.h"
#include "app/CliSupport.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <QFile>

namespace app {

namespace {

// A result set as aligned columns (NULL written NULL) or tab-separated lines (NULL empty),
// each with a header line; aligned sets end with their row count.
void printRows(db::RowSource& rows, bool tsv, bool separate)
{
    const int columns = rows.columnCount();
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header << rows.columnName(c);
    std::vector<QStringList> lines;
    while (rows.next()) {
        QStringList line;
        for (int c = 0; c < columns; ++c) {
            const QVariant value = rows.value(c);
            line << (value.isNull() ? (tsv ? QString() : QStringLiteral("NULL")) : db::valueText(value));
        }
        lines.push_back(line);
    }
    if (tsv) {
        const auto clean = [](QString text) {
            return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
        };
        QStringList cleaned;
        for (const QString& name : header)
            cleaned << clean(name);
        out() << cleaned.join(QLatin1Char('\t')) << "\n";
        for (const QStringList& line : lines) {
            cleaned.clear();
            for (const QString& value : line)
                cleaned << clean(value);
            out() << cleaned.join(QLatin1Char('\t')) << "\n";
        }
        out() << Qt::flush;
        return;
    }
    if (separate) out() << "\n";
    std::vector<qsizetype> widths(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        widths[c] = header[c].size();
        for (const QStringList& line : lines)
            widths[c] = std::max(widths[c], line[c].size());
    }
    const auto print = [&](const QStringList& line) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << (c + 1 < columns ? line[c].leftJustified(widths[c]) : line[c]);
        out() << cells.join(QStringLiteral("  ")) << "\n";
    };
    print(header);
    QStringList rule;
    for (int c = 0; c < columns; ++c)
        rule << QString(widths[c], QLatin1Char('-'));
    out() << rule.join(QStringLiteral("  ")) << "\n";
    for (const QStringList& line : lines)
        print(line);
    out() << "(" << lines.size() << (lines.size() == 1 ? " row)\n" : " rows)\n") << Qt::flush;
}

// The steps of a translation as SQLite text: statements end with ";", calls and IF branches are
// comments around the statements they run.
void printSteps(const std::vector<db::tsql::Step>& steps, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const db::tsql::Step& step : steps) {
        switch (step.kind) {
        case db::tsql::Step::Kind::Sql:
            out() << indent << step.sql << ";\n";
            break;
        case db::tsql::Step::Kind::Call: {
            QStringList arguments;
            for (const QVariant& argument : step.call.arguments)
                arguments << (argument.isNull() ? QStringLiteral("NULL") : argument.toString());
            out() << indent << "-- procedure call: "
                  << (step.call.database.isEmpty() ? QString() : step.call.database + QStringLiteral(".."))
                  << step.call.name << " " << arguments.join(QStringLiteral(", ")) << "\n";
            break;
        }
        case db::tsql::Step::Kind::If:
            out() << indent << "-- if " << (step.negate ? "no row" : "a row") << ": " << step.sql << "\n";
            printSteps(step.then, depth + 1);
            if (!step.otherwise.empty()) {
                out() << indent << "-- else\n";
                printSteps(step.otherwise, depth + 1);
            }
            out() << indent << "-- end if\n";
            break;
        }
    }
}

} // namespace

int runSqlCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "SQL console: runs a T-SQL text (the argument, --file, or standard input) and prints every result "
        "set it returns.\nOn a data folder the text goes through the T-SQL translation: what the embedded "
        "engine cannot run as SQL Server would is refused with an error naming the construct."));
    parser.addPositionalArgument(QStringLiteral("sql"),
                                 QStringLiteral("The T-SQL text (else --file or standard input)."));
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("Read the T-SQL text from file F."),
                                  QStringLiteral("F"));
    const QCommandLineOption tsv(
        QStringLiteral("tsv"),
        QStringLiteral("Print tab-separated lines (a header line first; NULL empty)."));
    const QCommandLineOption translate(
        QStringLiteral("translate"),
        QStringLiteral("Print the SQLite text the embedded engine runs instead of running it."));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("The database unqualified table names are found in (as a "
                       "chapter's script box names it), e.g. Patient_Data."),
        QStringLiteral("DB"));
    const QCommandLineOption year(
        QStringLiteral("year"),
        QStringLiteral("Replace the year placeholders as Process does (every <YEAR>, "
                       "then every 2019)."),
        QStringLiteral("YEAR"));
    parser.addOptions({file, tsv, translate, database, year});
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    QString sql;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        err() << "velmar sql: give the T-SQL text as one argument (quote it).\n" << Qt::flush;
        return 2;
    }
    if (!positional.isEmpty() && parser.isSet(file)) {
        err() << "velmar sql: give the text either as an argument or with --file, not both.\n" << Qt::flush;
        return 2;
    }
    if (!positional.isEmpty()) {
        sql = positional.first();
    } else {
        QFile input;
        const bool opened = parser.isSet(file)
                                ? (input.setFileName(parser.value(file)), input.open(QIODevice::ReadOnly))
                                : input.open(stdin, QIODevice::ReadOnly);
        if (!opened) {
            err() << "velmar sql: cannot read "
                  << (parser.isSet(file) ? parser.value(file) : QStringLiteral("standard input")) << ": "
                  << input.errorString() << "\n"
                  << Qt::flush;
            return 2;
        }
        sql = annual::decodeScriptBytes(input.readAll());
    }
    if (parser.isSet(year)) {
        const QString value = parser.value(year);
        if (value.size() != 4 || value.toInt() < 1900) {
            err() << "velmar sql: --year must be a four-digit year.\n" << Qt::flush;
            return 2;
        }
        sql = annual::withYear(sql, value);
    }
    if (sql.trimmed().isEmpty()) {
        err() << "velmar sql: the T-SQL text is empty.\n" << Qt::flush;
        return 2;
    }

    try {
        std::unique_ptr<db::Connection> connection = openConnection(parser);
        if (parser.isSet(database)) connection->setDefaultDatabase(parser.value(database));
        if (parser.isSet(translate)) {
            printSteps(connection->translate(sql), 0);
            out() << Qt::flush;
            return 0;
        }
        bool first = true;
        connection->runEach(sql, [&](db::RowSource& rows) {
            printRows(rows, parser.isSet(tsv), !first);
            first = false;
        });
    } catch (const db::Error& e) {
        out() << Qt::flush;
        err() << "velmar sql: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
    return 0;
}

} // namespace app
