#include "annual/HtmlReport.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace annual {

namespace {

const QByteArray kLineEnd("\r\n");

// The text without the blanks before and after it.
QString withoutBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// 8-bit text: a character outside Latin-1 is written as a numeric character reference, so that
// nothing is lost and the file stays 8-bit. With escapeMarkup, &, < and > are written as entities:
// a cell text is data, never markup.
QByteArray eightBit(const QString& text, bool escapeMarkup)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (escapeMarkup && c == U'&') {
            bytes += "&amp;";
        } else if (escapeMarkup && c == U'<') {
            bytes += "&lt;";
        } else if (escapeMarkup && c == U'>') {
            bytes += "&gt;";
        } else if (c <= 0xFF) {
            bytes += char(c);
        } else {
            bytes += "&#" + QByteArray::number(quint32(c)) + ';';
        }
    }
    return bytes;
}

void appendRow(QByteArray& html, const QStringList& cells, int columns)
{
    html += "<TR>" + kLineEnd;
    for (int c = 0; c < columns; ++c)
        html += "<TD >" + eightBit(withoutBlanks(cells.value(c)), true) + "</TD>" + kLineEnd + kLineEnd;
    html += "</TR>" + kLineEnd;
}

} // namespace

QString chapterHeader(int chapter)
{
    return QStringLiteral(" Chapter") + QString::number(chapter);
}

QByteArray gridHtml(const GridData& grid, const QString& header)
{
    QByteArray html;
    html += "<BR />" + kLineEnd;
    html += eightBit(header, false) + kLineEnd;
    html += QByteArray(HtmlTableLine) + kLineEnd;
    if (grid.columnCount() > 0) {
        appendRow(html, grid.columns, grid.columnCount());
        for (const QStringList& row : grid.rows)
            appendRow(html, row, grid.columnCount());
    }
    html += "</TABLE>" + kLineEnd;
    html += "<BR />" + kLineEnd;
    return html;
}

HtmlReportFile::HtmlReportFile(const QString& path)
    : target_(path), temporary_(QFileInfo(path).absoluteDir().filePath(
                         QLatin1Char('.') + QFileInfo(path).fileName() + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp")))
{
}

HtmlReportFile::~HtmlReportFile()
{
    discard();
}

void HtmlReportFile::discard()
{
    if (file_.isOpen()) file_.close();
    if (opened_) QFile::remove(temporary_);
    opened_ = false;
}

QString HtmlReportFile::targetProblem(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file; the report is written only to a new name or over "
                              "an earlier report.")
            .arg(path);
    return {};
}

bool HtmlReportFile::open(QString* error)
{
    if (const QString problem = targetProblem(target_); !problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    // Unbuffered, so that every write's result is known: a short write (a full disk) is a failure.
    file_.setFileName(temporary_);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        if (error) *error = target_ + QStringLiteral(": ") + file_.errorString();
        return false;
    }
    opened_ = true;
    return true;
}

void HtmlReportFile::append(const GridData& grid, const QString& header)
{
    if (!failure_.isEmpty() || !file_.isOpen()) return;
    const QByteArray html = gridHtml(grid, header);
    qint64 written = 0;
    while (written < html.size()) {
        const qint64 n = file_.write(html.constData() + written, html.size() - written);
        if (n <= 0) {
            failure_ = temporary_ + QStringLiteral(": ") + file_.errorString();
            return;
        }
        written += n;
    }
}

bool HtmlReportFile::commit(QString* error)
{
    const auto fail = [&](const QString& text) {
        if (error) *error = text;
        discard();
        return false;
    };
    if (!opened_) return fail(target_ + QStringLiteral(": the report file is not open."));
    if (!failure_.isEmpty()) return fail(failure_);
    // On disk before it takes the report's name: a crash after the rename never leaves a short file.
    if (::fsync(file_.handle()) != 0)
        return fail(temporary_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        return fail(temporary_ + QStringLiteral(": ") + file_.errorString());
    // rename() replaces the target in one step: a reader sees the old report or the new one.
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(target_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    opened_ = false;
    return true;
}

} // namespace annual
