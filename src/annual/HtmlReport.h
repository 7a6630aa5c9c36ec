#pragma once

#include "annual/GridData.h"

#include <QByteArray>
#include <QString>

namespace annual {

// The table line of every exported grid.
inline constexpr char HtmlTableLine[] =
    "<TABLE border=1 cellspacing= 0  cellpadding= 3   bordercolor=silver >";

// The header written above chapter n's table: " Chapter" + n.
QString chapterHeader(int chapter);

// One exported grid as the report file holds it (8-bit text, CR LF line ends): "<BR />", the
// header, the table line, one TR block per row (the header row first) with one "<TD >text</TD>"
// line and an empty line per cell, "</TABLE>", "<BR />".
QByteArray gridHtml(const GridData& grid, const QString& header);

// OutGridH: writes one grid to the file, appended or replacing it. False with *error set when the
// file cannot be written.
bool writeGridHtml(const QString& path, const GridData& grid, bool append, const QString& header,
                   QString* error = nullptr);

} // namespace annual
