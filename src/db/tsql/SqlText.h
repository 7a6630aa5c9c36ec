#pragma once

#include <QString>
#include <QStringList>

namespace db::tsql {

// Builds SQLite text piece by piece with readable spacing: one blank between pieces, none
// after "(" or "." and none before ")", "," or ".".
class SqlText
{
public:
    void add(const QString& piece)
    {
        if (piece.isEmpty()) return;
        const bool glueLeft =
            piece == QLatin1String(")") || piece == QLatin1String(",") || piece == QLatin1String(".");
        if (!text_.isEmpty() && !glueNext_ && !glueLeft) text_ += QLatin1Char(' ');
        text_ += piece;
        glueNext_ = piece == QLatin1String("(") || piece == QLatin1String(".");
        last_ = piece;
    }
    // Appends "(" without a blank before it: a function's argument list.
    void openCall(const QString& function)
    {
        add(function);
        text_ += QLatin1Char('(');
        glueNext_ = true;
        last_ = QStringLiteral("(");
    }
    void append(const SqlText& other)
    {
        if (!other.text_.isEmpty()) add(other.text_);
        if (!other.text_.isEmpty()) last_ = other.last_;
    }
    const QString& last() const { return last_; }
    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

private:
    QString text_;
    QString last_;
    bool glueNext_ = false;
};

// A name as a SQLite quoted identifier.
inline QString quotedName(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A text as a SQLite string literal.
inline QString stringLiteral(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace db::tsql
