#include "db/Error.h"
#include "db/tsql/Token.h"

namespace db::tsql {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('$') ||
           c == QLatin1Char('@');
}

// True when the word "GO" at [start, end) stands alone on its line (blanks and a trailing
// comment aside).
bool isGoLine(const QString& sql, qsizetype start, qsizetype end)
{
    for (qsizetype i = start - 1; i >= 0 && sql.at(i) != QLatin1Char('\n'); --i) {
        if (!sql.at(i).isSpace()) return false;
    }
    for (qsizetype i = end; i < sql.size() && sql.at(i) != QLatin1Char('\n'); ++i) {
        if (sql.at(i) == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-'))
            return true;
        if (!sql.at(i).isSpace()) return false;
    }
    return true;
}

// Reads a quoted run starting at pos (the opening quote); returns the position after the closing
// quote and stores the unescaped text. A doubled closing quote stands for one.
qsizetype readQuoted(const QString& sql, qsizetype pos, QChar close, QString& text, const char* what)
{
    ++pos;
    while (true) {
        const qsizetype next = sql.indexOf(close, pos);
        if (next < 0) {
            throw Error(QStringLiteral("Unclosed %1 in the statement.").arg(QLatin1String(what)), sql);
        }
        text += QStringView(sql).mid(pos, next - pos);
        if (next + 1 < sql.size() && sql.at(next + 1) == close) {
            text += close;
            pos = next + 2;
            continue;
        }
        return next + 1;
    }
}

} // namespace

Tokens tokenize(const QString& sql)
{
    Tokens tokens;
    const qsizetype n = sql.size();
    qsizetype pos = 0;
    auto add = [&](Token::Type type, QString text, qsizetype start) {
        Token token;
        token.type = type;
        token.text = std::move(text);
        token.offset = start;
        token.length = pos - start;
        tokens.push_back(std::move(token));
    };

    while (pos < n) {
        const QChar c = sql.at(pos);
        const QChar next = pos + 1 < n ? sql.at(pos + 1) : QChar();
        if (c.isSpace()) {
            ++pos;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (pos < n && sql.at(pos) != QLatin1Char('\n'))
                ++pos;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // Block comments nest in T-SQL.
            int depth = 0;
            qsizetype i = pos;
            do {
                if (i + 1 < n && sql.at(i) == QLatin1Char('/') && sql.at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (i + 1 < n && sql.at(i) == QLatin1Char('*') && sql.at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else if (i >= n) {
                    throw Error(QStringLiteral("Missing end comment mark '*/'."), sql);
                } else {
                    ++i;
                }
            } while (depth > 0);
            pos = i;
            continue;
        }
        const qsizetype start = pos;
        if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && next == QLatin1Char('\'')) {
            QString text;
            pos = readQuoted(sql, pos + 1, QLatin1Char('\''), text, "quotation mark");
            add(Token::Type::String, std::move(text), start);
            tokens.back().national = true;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            pos = readQuoted(sql, pos, QLatin1Char('\''), text, "quotation mark");
            add(Token::Type::String, std::move(text), start);
            continue;
        }
        if (c == QLatin1Char('[')) {
            QString text;
            pos = readQuoted(sql, pos, QLatin1Char(']'), text, "bracketed name");
            add(Token::Type::QuotedName, std::move(text), start);
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString text;
            pos = readQuoted(sql, pos, QLatin1Char('"'), text, "quoted name");
            add(Token::Type::QuotedName, std::move(text), start);
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            while (pos < n && sql.at(pos).isDigit())
                ++pos;
            if (pos < n && sql.at(pos) == QLatin1Char('.')) {
                ++pos;
                while (pos < n && sql.at(pos).isDigit())
                    ++pos;
            }
            if (pos < n && (sql.at(pos) == QLatin1Char('e') || sql.at(pos) == QLatin1Char('E'))) {
                qsizetype e = pos + 1;
                if (e < n && (sql.at(e) == QLatin1Char('+') || sql.at(e) == QLatin1Char('-'))) ++e;
                if (e < n && sql.at(e).isDigit()) {
                    pos = e;
                    while (pos < n && sql.at(pos).isDigit())
                        ++pos;
                }
            }
            if (pos < n && isWordPart(sql.at(pos))) {
                // 0x1F, 12abc: not a number SQLite would read alike.
                while (pos < n && isWordPart(sql.at(pos)))
                    ++pos;
                add(Token::Type::Word, sql.mid(start, pos - start), start);
                continue;
            }
            add(Token::Type::Number, sql.mid(start, pos - start), start);
            continue;
        }
        if (c == QLatin1Char('@')) {
            ++pos;
            while (pos < n && isWordPart(sql.at(pos)))
                ++pos;
            add(Token::Type::Variable, sql.mid(start, pos - start), start);
            continue;
        }
        if (isWordStart(c)) {
            while (pos < n && isWordPart(sql.at(pos)))
                ++pos;
            QString word = sql.mid(start, pos - start);
            if (word.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0 && isGoLine(sql, start, pos)) {
                add(Token::Type::BatchEnd, std::move(word), start);
            } else {
                add(Token::Type::Word, std::move(word), start);
            }
            continue;
        }
        if (c == QLatin1Char('?')) {
            ++pos;
            add(Token::Type::Parameter, QStringLiteral("?"), start);
            continue;
        }
        static const char* const pairs[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||"};
        bool paired = false;
        for (const char* pair : pairs) {
            if (c == QLatin1Char(pair[0]) && next == QLatin1Char(pair[1])) {
                pos += 2;
                add(Token::Type::Symbol, QString::fromLatin1(pair), start);
                paired = true;
                break;
            }
        }
        if (paired) continue;
        if (QStringLiteral("(),.;=<>+-*/%&|^~!:").contains(c)) {
            ++pos;
            add(Token::Type::Symbol, QString(c), start);
            continue;
        }
        throw Error(QStringLiteral("Incorrect syntax near '%1'.").arg(c), sql);
    }
    return tokens;
}

bool isComparison(const Token& token)
{
    static const char* const operators[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    if (token.type != Token::Type::Symbol) return false;
    for (const char* op : operators) {
        if (token.text == QLatin1String(op)) return true;
    }
    return false;
}

} // namespace db::tsql
