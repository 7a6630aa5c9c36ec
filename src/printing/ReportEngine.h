#pragma once

#include "printing/Layout.h"
#include "printing/ReportDocument.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace db {
class Connection;
}

namespace printing {

// The current user's report logon values, read at the moment of each logon.
struct LogonValues
{
    QString serverName;
    QString userId;
    QString serverPassword;
};

// Where a report table was pointed and with which logon (the password is used, never kept).
struct TableLogon
{
    QString designedLocation;
    QString location; // after the redirect to Patient_Data
    QString server;
    QString database;
    QString user;
};

// One opened report layout: its parameters with their values, its tables logged on to the hospital
// database, its opened subreports. Filled (data read) when it is shown, printed or exported.
class Report
{
public:
    Report(Layout layout, QString path);

    const QString& path() const { return path_; }
    const Layout& layout() const { return layout_; }
    // The document's title property: the hospital's name, given at opening.
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Every table redirected to Patient_Data and logged on. Throws LayoutError or db::Error.
    void logOn(db::Connection& connection, const LogonValues& values);
    const QList<TableLogon>& tableLogons() const { return logons_; }
    // Parameters in field order (see assignParameters).
    void setParameterValues(const QStringList& values);
    const QList<LayoutParameter>& parameters() const { return layout_.parameters; }

    // The subreport file name beside this layout, opened once and kept with the report.
    Report& openSubreport(const QString& name);
    const Report* subreport(const QString& name) const;

    // Reads the data and returns the filled report. Throws db::Error or LayoutError.
    ReportDocument fill() const;

private:
    Layout layout_;
    QString path_;
    QString title_;
    db::Connection* connection_ = nullptr;
    QList<TableLogon> logons_;
    std::map<QString, std::unique_ptr<Report>> subreports_;
};

// OpenReport, OpenSubreport and CurrentReport: one report open at a time, a fresh document for
// every OpenReport. The connection and logon values come from the current user.
class ReportEngine
{
public:
    struct Services
    {
        std::function<db::Connection&()> connection;
        std::function<LogonValues()> logon;
        std::function<QString()> hospitalName;
    };
    explicit ReportEngine(Services services);

    // Opens the layout at path as CurrentReport (replacing the previous one), gives it the
    // hospital's name, logs its tables on and hands it the values. Errors pass to the caller
    // (LayoutError, db::Error); CurrentReport is then empty.
    Report& openReport(const QString& path, const QStringList& values);
    // Opens the named subreport of CurrentReport, logs it on and hands it the values.
    Report& openSubreport(const QString& name, const QStringList& values);
    Report* currentReport() const { return current_.get(); }
    // The viewer releases CurrentReport when it closes.
    void releaseCurrentReport() { current_.reset(); }

private:
    Services services_;
    std::unique_ptr<Report> current_;
};

} // namespace printing
