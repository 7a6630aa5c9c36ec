#pragma once

#include "profile/ProfileEntries.h"

namespace profile {

// A classification list losing the focus: its hidden code box takes the list's position (the
// private list writes "0" for no selection), then the lists that depend on it are enabled,
// disabled, cleared and coloured, and the focus may move on (entries.focus). A cleared list keeps
// its hidden code unless the choice resets it.
void listLostFocus(ProfileEntries& entries, int list);

} // namespace profile
