#pragma once

#include <QSet>
#include <QString>

namespace common {
class Log;
class UserInterface;
} // namespace common

namespace chapters {

// The message of a failure inside a processing run: "process " + description + " part:" + step.
QString processFailureText(const QString& description, const QString& step);

// Reports failing statements of a processing run by their step name. The first failure of each
// kind (same description and step) is shown in a message box; every failure, with the record it
// happened on, goes to the log, so that a fault repeated on thousands of records is one box.
class StepReporter
{
public:
    StepReporter(common::UserInterface& ui, common::Log& log) : ui_(ui), log_(log) {}

    void report(const QString& description, const QString& step, const QString& record = {});
    int failureCount() const { return failures_; }

private:
    common::UserInterface& ui_;
    common::Log& log_;
    QSet<QString> shown_;
    int failures_ = 0;
};

} // namespace chapters
