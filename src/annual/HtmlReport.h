#pragma once

#include "annual/GridData.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace annual {

// The table line of every exported grid.
inline constexpr char HtmlTableLine[] =
    "<TABLE border=1 cellspacing= 0  cellpadding= 3   bordercolor=silver >";

// The header written above chapter n's table: " Chapter" + n.
QString chapterHeader(int chapter);

// One exported grid as the report file holds it (8-bit text, CR LF line ends): "<BR />", the
// header, the table line, one TR block per row (the header row first) with one "<TD >text</TD>"
// line and an empty line per cell, "</TABLE>", "<BR />". Cell texts have &, < and > escaped; the
// header is written as given (it may hold markup). Characters outside Latin-1 become numeric
// character references.
QByteArray gridHtml(const GridData& grid, const QString& header);

// The report file being written: the grids go into a temporary file beside the target, which
// replaces the target only when complete, so that a failure, a full disk or a kill leaves the
// previous report as it was.
class HtmlReportFile
{
public:
    explicit HtmlReportFile(const QString& path);
    ~HtmlReportFile(); // without commit(): the temporary file is removed, the target untouched
    HtmlReportFile(const HtmlReportFile&) = delete;
    HtmlReportFile& operator=(const HtmlReportFile&) = delete;

    // Why the path cannot take the report: something that is not a regular file (a folder, a
    // device, a pipe) stands there. Empty for a regular file or a new name.
    static QString targetProblem(const QString& path);

    // False with *error set when the target is refused or the temporary file cannot be created.
    bool open(QString* error = nullptr);
    // OutGridH with Append: one grid after the ones before it.
    void append(const GridData& grid, const QString& header);
    // Renames the complete file over the target. False with *error set when a write failed or the
    // rename did; the target is then unchanged and the temporary file removed.
    bool commit(QString* error = nullptr);

private:
    void discard();

    QString target_;
    QString temporary_; // ".<name>.<random>.tmp" beside the target
    QFile file_;
    QString failure_; // the first write that failed
    bool opened_ = false;
};

} // namespace annual
