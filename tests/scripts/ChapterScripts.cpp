/*
 * Builds the list of chapters that have a report table, finds a chapter's SQL template in the
 * source tree, expands it with the default configuration catalogue plus any changed entries, and
 * runs it in the chapter's database. runChapter ties the steps together: scriptChapter supplies
 * the database, generatedScript reads the template through templateText and templatePath, and
 * queryAll copies every row into a ResultTable. The ResultTable accessors build on each other:
 * number reads text, text reads value, and value looks up the column.
 */
#include "ChapterScripts.h"

#include "annual/ChapterTable.h"
#include "annual/ScriptFile.h"
#include "annual/ScriptGenerator.h"
#include "annual/ScriptRunner.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <stdexcept>

namespace scripts_test {

const std::vector<ScriptChapter>& scriptChapters()
{
    // The list is built once, on the first call, and the same reference is returned afterwards; it
    // keeps the order of annual::chapterDefinitions().
    static const std::vector<ScriptChapter> chapters = [] {
        std::vector<ScriptChapter> list;
        for (const annual::ChapterDefinition& d : annual::chapterDefinitions()) {
            // A definition without a table has nothing to fill, so it has no entry and
            // scriptChapter cannot find it.
            if (d.table.isEmpty()) continue;
            const bool script = d.route == annual::Route::Script;
            // displayOnly is set for every route other than Route::Script.
            list.push_back({d.number, d.table, d.database, !script});
        }
        return list;
    }();
    return chapters;
}

const ScriptChapter& scriptChapter(int number)
{
    for (const ScriptChapter& c : scriptChapters())
        if (c.number == number) return c;
    // Any number that is not in the list throws, including chapters that were skipped for having
    // no table.
    throw std::out_of_range("no script chapter " + std::to_string(number));
}

QString templatePath(int chapter)
{
    // CTest sets VELMAR_SOURCE_DIR; run by hand, the tree this file was compiled from serves.
    const QString source = QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("VELMAR_SOURCE_DIR"),
        QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../.."));
    // Chapter 10, for example, resolves to <source>/resources/SCR/BASE/10.sql.
    return source + QStringLiteral("/resources/SCR/BASE/") + QString::number(chapter) +
           QStringLiteral(".sql");
}

QString templateText(int chapter)
{
    QFile file(templatePath(chapter));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + templatePath(chapter).toStdString());
    // The raw bytes go through the runner's decoder, so the test reads the template the same way
    // the application does.
    return annual::decodeScriptBytes(file.readAll());
}

QString generatedScript(int chapter, int year, const QMap<int, QString>& changedData)
{
    config::HospitalConfig configuration;
    // The catalogue is loaded first, so the entries set in the next loop overwrite its Data.
    for (const config::CatalogueRow& row : config::defaultCatalogue())
        configuration.set(row.section, QString::fromLatin1(row.config), QString::fromLatin1(row.data));
    for (auto it = changedData.begin(); it != changedData.end(); ++it)
        configuration.set(it.key(), configuration.config(it.key()), it.value());
    QString error;
    const QString text = annual::expandMarkers(templateText(chapter), configuration, &error);
    // A non-empty error message from marker expansion stops the test with an exception instead of
    // running a partly expanded script.
    if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
    // The year is substituted after the markers are expanded, so year placeholders that a marker
    // brings in are replaced as well.
    return annual::withYear(text, QString::number(year));
}

int ResultTable::column(const QString& name) const
{
    // A linear search in which the first case-insensitive match wins, so of two columns "Code" and
    // "CODE" only the first can be reached.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ResultTable::value(int row, const QString& name) const
{
    const int index = column(name);
    if (index < 0) throw std::out_of_range("no column " + name.toStdString());
    // An unknown column throws before any row is touched; a row index past the end throws from
    // std::vector::at.
    return rows.at(std::size_t(row)).at(index);
}

QString ResultTable::text(int row, const QString& name) const
{
    const QVariant v = value(row, name);
    // SQL NULL, which queryAll stores as an invalid QVariant, reads as an empty string.
    return v.isNull() ? QString() : v.toString();
}

double ResultTable::number(int row, const QString& name) const
{
    const QString t = text(row, name);
    return t.isEmpty() ? 0.0 : t.toDouble();
}

ResultTable queryAll(db::Connection& connection, const QString& sql)
{
    ResultTable table;
    db::Recordset rs = connection.query(sql);
    table.columns = rs.fieldNames();
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << (rs.isNull(i) ? QVariant() : rs.value(i));
        table.rows.push_back(row);
    }
    return table;
}

ResultTable runChapter(db::Connection& connection, int chapter, int year,
                       const QMap<int, QString>& changedData)
{
    // The default database is set before the query, so the script runs in the chapter's own
    // database.
    connection.setDefaultDatabase(scriptChapter(chapter).database);
    return queryAll(connection, generatedScript(chapter, year, changedData));
}

} // namespace scripts_test
