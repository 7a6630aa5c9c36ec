#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace annual {

// A chapter script read from its file: the whole text and its title.
struct ScriptFile
{
    QString text;
    QString title;
};

// The title of a script: its first non-empty comma-delimited field, read the way delimited text
// input reads fields (leading and trailing blanks dropped; a field ends at a comma or a line end; a
// field that starts with a double quote runs to the closing quote), with every "*", "\" and "/"
// removed. Nothing when the text has no non-empty field.
std::optional<QString> scriptTitle(const QString& text);

// The text of a script or template file's bytes: UTF-8 when they are valid UTF-8, otherwise
// 8-bit (Latin-1) text.
QString decodeScriptBytes(const QByteArray& bytes);

// Reads a chapter script file. Nothing when the file does not exist; throws std::runtime_error
// when it cannot be read or has no non-empty field.
std::optional<ScriptFile> readScriptFile(const QString& path);

} // namespace annual
