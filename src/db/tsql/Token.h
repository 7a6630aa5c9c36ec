#pragma once

#include <QString>
#include <vector>

namespace db::tsql {

// One lexical unit of a T-SQL text. Comments and blanks are not tokens; a token remembers
// whether blanks (or a comment) stood before it.
struct Token
{
    enum class Type {
        Word,       // identifier or keyword, as written (also #temp names)
        QuotedName, // [name] or "name"; text is the name without its quotes
        String,     // '...' or N'...'; text is the value with doubled quotes undone
        Number,     // 12, 1.5, .5, 1e3
        Variable,   // @name, @@name
        Parameter,  // ?
        Symbol,     // ( ) , . ; and operators: = <> != <= >= < > + - * / % & | ^ ~ !< !>
        BatchEnd,   // a line holding only GO
    };

    Type type = Type::Word;
    QString text;
    qsizetype offset = 0;  // position in the source text
    qsizetype length = 0;  // length in the source text, quotes included
    bool national = false; // String: written N'...'

    bool is(Type t) const { return type == t; }
    // A word equal to keyword, ignoring case.
    bool isWord(const char* keyword) const
    {
        return type == Type::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* symbol) const { return type == Type::Symbol && text == QLatin1String(symbol); }
    // A name: a word or a quoted name.
    bool isName() const { return type == Type::Word || type == Type::QuotedName; }
};

using Tokens = std::vector<Token>;

// Splits a T-SQL text into tokens. Throws db::Error for an unterminated string, quoted name or
// comment.
Tokens tokenize(const QString& sql);

// Whether the token is a comparison operator (=, <>, !=, <, >, <=, >=, !<, !>).
bool isComparison(const Token& token);

} // namespace db::tsql
