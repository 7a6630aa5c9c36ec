#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

namespace scripts_test {

// A chapter that has a table in Reports, with the database its script runs in.
struct ScriptChapter
{
    int number = 0;
    QString table;
    QString database;
    bool displayOnly = false; // filled by a processor; its script only shows the stored rows
};

// Chapters 1-18, 21 and 22, in order.
const std::vector<ScriptChapter>& scriptChapters();
const ScriptChapter& scriptChapter(int number);

// The installed template resources/SCR/BASE/<n>.sql of the source tree.
QString templatePath(int chapter);
QString templateText(int chapter);

// The chapter's script as the generator writes it with the default configuration catalogue (with
// some entries' Data changed, as a site changes them), with the year placeholders replaced as the
// runner replaces them.
QString generatedScript(int chapter, int year, const QMap<int, QString>& changedData = {});

// The rows of a query, every value kept as the engine returned it.
struct ResultTable
{
    QStringList columns;
    std::vector<QVariantList> rows;

    int column(const QString& name) const; // -1 when absent (case-insensitive)
    QVariant value(int row, const QString& name) const;
    QString text(int row, const QString& name) const;  // NULL as empty
    double number(int row, const QString& name) const; // NULL and empty as 0
};

ResultTable queryAll(db::Connection& connection, const QString& sql);

// Runs chapter n's generated script for a year in the chapter's database.
ResultTable runChapter(db::Connection& connection, int chapter, int year,
                       const QMap<int, QString>& changedData = {});

} // namespace scripts_test
