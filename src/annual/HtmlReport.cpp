#include "annual/HtmlReport.h"

#include <QFile>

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

// 8-bit text: characters outside Latin-1 cannot be written and become "?".
QByteArray eightBit(const QString& text)
{
    return text.toLatin1();
}

void appendRow(QByteArray& html, const QStringList& cells, int columns)
{
    html += "<TR>" + kLineEnd;
    for (int c = 0; c < columns; ++c)
        html += "<TD >" + eightBit(withoutBlanks(cells.value(c))) + "</TD>" + kLineEnd + kLineEnd;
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
    html += eightBit(header) + kLineEnd;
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

bool writeGridHtml(const QString& path, const GridData& grid, bool append, const QString& header,
                   QString* error)
{
    QFile file(path);
    const QIODevice::OpenMode mode =
        append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!file.open(mode)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QByteArray html = gridHtml(grid, header);
    if (file.write(html) != html.size() || !file.flush()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace annual
