#pragma once

#include "chapters/ProcessorServices.h"
#include "common/RecordingUserInterface.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"

#include <QString>
#include <memory>

namespace chapters_test {

// The default configuration catalogue, loaded in memory.
config::HospitalConfig defaultConfig();

// A copy of the small demo hospital with the default configuration, a pediatric age limit of 14,
// a recording user interface and a log: what a processor borrows.
struct Hospital
{
    Hospital();

    chapters::ProcessorServices services();
    // The first column of the first row of a query, as a number.
    qint64 number(const QString& sql);
    // The rows of a query, every column as text.
    std::vector<QStringList> rows(const QString& sql);

    QString folder;
    std::unique_ptr<db::Connection> connection;
    config::HospitalConfig config;
    QString pediaAge = QStringLiteral("14");
    common::RecordingUserInterface ui;
    common::MemoryLog log;
    QString year;
};

} // namespace chapters_test
