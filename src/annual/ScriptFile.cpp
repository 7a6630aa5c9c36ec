#include "annual/ScriptFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <stdexcept>

namespace annual {

namespace {

bool isBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t');
}

bool isLineEnd(QChar ch)
{
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
}

// Reads one delimited field from position pos; moves pos past its delimiter.
QString readField(const QString& text, qsizetype& pos)
{
    const qsizetype n = text.size();
    while (pos < n && isBlank(text[pos]))
        ++pos;
    QString field;
    if (pos < n && text[pos] == QLatin1Char('"')) {
        ++pos;
        while (pos < n && text[pos] != QLatin1Char('"'))
            field += text[pos++];
        if (pos < n) ++pos; // the closing quote
        // What follows the closing quote up to the delimiter is not part of the field.
        while (pos < n && text[pos] != QLatin1Char(',') && !isLineEnd(text[pos]))
            ++pos;
    } else {
        while (pos < n && text[pos] != QLatin1Char(',') && !isLineEnd(text[pos]))
            field += text[pos++];
        while (!field.isEmpty() && isBlank(field.back()))
            field.chop(1);
    }
    if (pos < n) {
        if (text[pos] == QLatin1Char('\r') && pos + 1 < n && text[pos + 1] == QLatin1Char('\n'))
            pos += 2;
        else
            ++pos;
    }
    return field;
}

} // namespace

std::optional<QString> scriptTitle(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        QString field = readField(text, pos);
        if (field.isEmpty()) continue;
        field.remove(QLatin1Char('*')).remove(QLatin1Char('\\')).remove(QLatin1Char('/'));
        return field;
    }
    return std::nullopt;
}

QString decodeScriptBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

std::optional<ScriptFile> readScriptFile(const QString& path)
{
    if (!QFileInfo::exists(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    ScriptFile script;
    script.text = decodeScriptBytes(bytes);
    const std::optional<QString> title = scriptTitle(script.text);
    if (!title)
        throw std::runtime_error(QStringLiteral("%1: Input past end of file").arg(path).toStdString());
    script.title = *title;
    return script;
}

} // namespace annual
