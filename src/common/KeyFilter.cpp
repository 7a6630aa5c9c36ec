#include "common/KeyFilter.h"

#include "common/UserInterface.h"

namespace common {

int filterKey(int keyCode, const QString& allowedCharacters, bool allowBackspace, UserInterface& ui)
{
    QString list = allowedCharacters.toUpper();
    if (allowBackspace) list += QChar(BackspaceKey);

    // A code that is not a single 16-bit character (or 0) never matches the list.
    if (keyCode > 0 && keyCode <= 0xFFFF) {
        const QString key = QString(QChar(char16_t(keyCode))).toUpper();
        if (list.contains(key, Qt::CaseInsensitive)) return keyCode;
    }
    ui.beep();
    return 0;
}

} // namespace common
