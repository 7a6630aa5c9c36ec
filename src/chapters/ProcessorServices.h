#pragma once

#include <QString>
#include <functional>

namespace common {
class Log;
class UserInterface;
} // namespace common
namespace config {
class HospitalConfig;
}
namespace db {
class Connection;
}

namespace chapters {

// What a chapter processor borrows; all must outlive it.
struct ProcessorServices
{
    db::Connection& connection;
    const config::HospitalConfig& hospitalConfig;
    // The pediatric age limit as the DOH setup holds it (txtPediaAge), read at each run.
    std::function<QString()> pediaAgeLimit;
    common::UserInterface& ui;
    common::Log& log;
};

// How a run ended.
enum class RunOutcome {
    Completed, // the tables were replaced (an upload that failed was reported and kept its rows)
    Stopped,   // Stop was honoured; nothing was written
    Refused,   // a run was going already, or the year or a table name was not acceptable
    Failed,    // an error ended the run; nothing more was written
};

// The message of a processor started again while it runs.
inline const QString AlreadyRunningText =
    QStringLiteral("The processing is already running; wait for it to finish or press Stop.");

// Marks a processor as running for the life of one run.
class RunningFlag
{
public:
    explicit RunningFlag(bool& running) : running_(running) { running_ = true; }
    ~RunningFlag() { running_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& running_;
};

} // namespace chapters
