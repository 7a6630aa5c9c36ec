#include "chapters/StepReporter.h"

#include "common/UserInterface.h"

namespace chapters {

QString processFailureText(const QString& description, const QString& step)
{
    return QStringLiteral("process ") + description + QStringLiteral(" part:") + step;
}

void StepReporter::report(const QString& description, const QString& step, const QString& record)
{
    ++failures_;
    const QString text = processFailureText(description, step);
    log_.add(record.isEmpty() ? text : text + QStringLiteral(" IDNum ") + record);
    if (shown_.contains(text)) return;
    shown_.insert(text);
    ui_.message(text);
}

} // namespace chapters
