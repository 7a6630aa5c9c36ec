#pragma once

#include <QString>

namespace common {

class UserInterface;

// The character code of backspace, as a key press delivers it.
inline constexpr int BackspaceKey = 8;

// Lets a typed character through when it is one of the allowed characters (compared without
// regard to case), or backspace when allowBackspace is set: returns keyCode unchanged. Any other
// key is dropped: the system beep sounds and 0 is returned.
int filterKey(int keyCode, const QString& allowedCharacters, bool allowBackspace, UserInterface& ui);

} // namespace common
