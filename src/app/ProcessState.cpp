#include "app/ProcessState.h"

namespace app {

void ReportSwitches::set(const QString& title, bool shown)
{
    for (ReportSwitch& s : switches_) {
        if (s.title == title) {
            s.shown = shown;
            return;
        }
    }
    switches_.push_back({title, shown});
}

bool ReportSwitches::isShown(const QString& title) const
{
    for (const ReportSwitch& s : switches_)
        if (s.title == title) return s.shown;
    return true;
}

} // namespace app
