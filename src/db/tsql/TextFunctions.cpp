// Text functions with SQL Server's rules: LEN ignores trailing blanks, SUBSTRING/LEFT/RIGHT
// count from 1 and refuse negative lengths, CHARINDEX and REPLACE ignore case like the default
// collation, CONCAT reads NULL as empty text.
#include "db/tsql/FunctionSet.h"
#include "db/tsql/SqlValues.h"

namespace db::tsql::functions {

namespace {

// The text of an argument as SQL Server converts it (numbers in their plain form).
QString textOf(sqlite3_value* value)
{
    if (sqlite3_value_type(value) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(value));
    if (sqlite3_value_type(value) == SQLITE_FLOAT)
        return QString::number(sqlite3_value_double(value), 'g', 15);
    return values::text(value);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (values::isNull(argv[i])) return true;
    }
    return false;
}

bool integerArgument(sqlite3_context* context, sqlite3_value* value, qint64& result)
{
    if (values::isNumber(value)) {
        result = static_cast<qint64>(sqlite3_value_double(value));
        return true;
    }
    const QString text = values::text(value);
    const auto whole = values::wholeNumber(text);
    if (!whole) {
        values::resultError(
            context,
            QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                .arg(text));
        return false;
    }
    result = *whole;
    return true;
}

} // namespace

void len(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    QString text = textOf(argv[0]);
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == QLatin1Char(' '))
        --length;
    sqlite3_result_int64(context, length);
}

void substring(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    qint64 start = 0;
    qint64 length = 0;
    if (!integerArgument(context, argv[1], start) || !integerArgument(context, argv[2], length)) return;
    if (length < 0) {
        values::resultError(context,
                            QStringLiteral("Invalid length parameter passed to the substring function."));
        return;
    }
    const QString text = textOf(argv[0]);
    // Characters from position start to start + length - 1, counted from 1, kept inside the text.
    const qint64 first = std::max<qint64>(start, 1);
    const qint64 last = std::min<qint64>(start + length - 1, text.size());
    values::resultText(context, last >= first ? text.mid(first - 1, last - first + 1) : QString());
}

void left(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    qint64 count = 0;
    if (!integerArgument(context, argv[1], count)) return;
    if (count < 0) {
        values::resultError(context, QStringLiteral("Invalid length parameter passed to the left function."));
        return;
    }
    values::resultText(context, textOf(argv[0]).left(count));
}

void right(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    qint64 count = 0;
    if (!integerArgument(context, argv[1], count)) return;
    if (count < 0) {
        values::resultError(context,
                            QStringLiteral("Invalid length parameter passed to the right function."));
        return;
    }
    values::resultText(context, textOf(argv[0]).right(count));
}

void upper(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    values::resultText(context, textOf(argv[0]).toUpper());
}

void lower(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (values::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    values::resultText(context, textOf(argv[0]).toLower());
}

// CHARINDEX(find, text [, start]): 1-based position, 0 when absent.
void charIndex(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    qint64 start = 1;
    if (argc > 2 && !integerArgument(context, argv[2], start)) return;
    const QString find = textOf(argv[0]);
    const QString text = textOf(argv[1]);
    if (find.isEmpty()) {
        sqlite3_result_int(context, 0);
        return;
    }
    const qsizetype from = std::max<qint64>(start, 1) - 1;
    if (from >= text.size()) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int64(context, text.indexOf(find, from, Qt::CaseInsensitive) + 1);
}

void replace(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    QString text = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    if (!find.isEmpty()) text.replace(find, textOf(argv[2]), Qt::CaseInsensitive);
    values::resultText(context, text);
}

void concat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    QString text;
    for (int i = 0; i < argc; ++i) {
        if (!values::isNull(argv[i])) text += textOf(argv[i]);
    }
    values::resultText(context, text);
}

void replicate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    qint64 count = 0;
    if (!integerArgument(context, argv[1], count)) return;
    if (count < 0) {
        sqlite3_result_null(context);
        return;
    }
    values::resultText(context, textOf(argv[0]).repeated(count));
}

void space(sqlite3_context* context, int, sqlite3_value** argv)
{
    qint64 count = 0;
    if (values::isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    if (!integerArgument(context, argv[0], count)) return;
    if (count < 0) {
        sqlite3_result_null(context);
        return;
    }
    values::resultText(context, QString(count, QLatin1Char(' ')));
}

} // namespace db::tsql::functions
