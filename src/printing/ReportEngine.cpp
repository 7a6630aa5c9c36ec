/*
 * Implements opened reports and the engine that holds the current one. Report records its table
 * logons and opens subreports lazily from files beside its layout. fill reads data recursively,
 * filling every opened subreport before its parent. ReportEngine keeps at most one Report and
 * replaces it on each openReport. Every report and subreport is logged on with values taken from
 * the injected services at that moment.
 */
#include "printing/ReportEngine.h"

#include "db/Connection.h"
#include "db/Error.h"

#include <QDir>
#include <QFileInfo>

namespace printing {

namespace {

// Skips body tables that stand in for a subreport; those are logged on by their own Report.
QList<const LayoutTable*> tablesOf(const Layout& layout)
{
    QList<const LayoutTable*> tables;
    for (const LayoutBlock& b : layout.body)
        if (b.kind == ReportBlock::Kind::Table && b.subreport.isEmpty()) tables.append(&b.table);
    return tables;
}

} // namespace

Report::Report(Layout layout, QString path) : layout_(std::move(layout)), path_(std::move(path)) {}

void Report::logOn(db::Connection& connection, const LogonValues& values)
{
    QList<TableLogon> logons;
    // Builds one logon per table, recording both the designed location and the redirected one.
    for (const LayoutTable* table : tablesOf(layout_))
        logons.append({table->location, redirectLocation(table->location), values.serverName,
                       QStringLiteral("Patient_Data"), values.userId});
    // The shared connection is signed in already; the logon points this report at it.
    connection_ = &connection;
    // Replaces any earlier logons, so calling logOn again does not accumulate entries. The
    // password in values is not stored.
    logons_ = logons;
}

void Report::setParameterValues(const QStringList& values)
{
    assignParameters(layout_.parameters, values);
}

Report& Report::openSubreport(const QString& name)
{
    const auto found = subreports_.find(name);
    if (found != subreports_.end()) return *found->second;
    if (!layout_.subreports.contains(name))
        throw LayoutError(QStringLiteral("The report %1 has no subreport named %2.")
                              .arg(QFileInfo(path_).fileName(), name));
    // Resolves the subreport's file relative to the parent layout's folder, not the working
    // directory.
    const QString file = QFileInfo(path_).dir().filePath(name);
    auto sub = std::make_unique<Report>(readLayout(file), file);
    Report& ref = *sub;
    // The unique_ptr keeps the Report at a fixed address, so ref and later lookups stay valid as
    // the map grows.
    subreports_[name] = std::move(sub);
    return ref;
}

const Report* Report::subreport(const QString& name) const
{
    const auto found = subreports_.find(name);
    return found == subreports_.end() ? nullptr : found->second.get();
}

ReportDocument Report::fill() const
{
    // Subreports are filled first, and each one fills its own subreports, so nesting resolves from
    // the bottom up.
    std::map<QString, QList<ReportBlock>> blocks;
    for (const auto& [name, sub] : subreports_)
        blocks[name] = sub->fill().blocks;
    // A layout without a place for an opened subreport shows it first.
    ReportDocument doc = fillLayout(layout_, connection_, blocks);
    for (const auto& [name, subBlocks] : blocks) {
        bool placed = false;
        for (const LayoutBlock& b : layout_.body)
            placed = placed || b.subreport == name;
        // Unplaced subreports are prepended in key order, one after another, so the last key by
        // map order ends up first in the document.
        if (!placed) doc.blocks = subBlocks + doc.blocks;
    }
    return doc;
}

ReportEngine::ReportEngine(Services services) : services_(std::move(services)) {}

Report& ReportEngine::openReport(const QString& path, const QStringList& values)
{
    // The old report is released before the new one is read. If reading or logon throws,
    // currentReport() stays null instead of keeping a stale report.
    current_.reset();
    auto report = std::make_unique<Report>(readLayout(path), path);
    if (services_.hospitalName) report->setTitle(services_.hospitalName());
    report->logOn(services_.connection(), services_.logon ? services_.logon() : LogonValues{});
    if (!values.isEmpty()) report->setParameterValues(values);
    current_ = std::move(report);
    return *current_;
}

Report& ReportEngine::openSubreport(const QString& name, const QStringList& values)
{
    if (!current_) throw LayoutError(QStringLiteral("No report is open for the subreport %1.").arg(name));
    Report& sub = current_->openSubreport(name);
    // Logs on again on every call, even when the subreport was already open, so it picks up the
    // current user's values.
    sub.logOn(services_.connection(), services_.logon ? services_.logon() : LogonValues{});
    if (!values.isEmpty()) sub.setParameterValues(values);
    return sub;
}

} // namespace printing
