#pragma once

#include <QString>
#include <stdexcept>

namespace chapters {

// A failure inside one step of a processor's work on one record (a null where a date is needed,
// an age too large for its field). The processor reports it with the step's name and goes on.
class StepError : public std::runtime_error
{
public:
    explicit StepError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description)
    {
    }
    QString description() const { return description_; }

    static StepError overflow() { return StepError(QStringLiteral("Overflow")); }
    static StepError invalidUseOfNull() { return StepError(QStringLiteral("Invalid use of Null")); }

private:
    QString description_;
};

} // namespace chapters
