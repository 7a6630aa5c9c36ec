#pragma once

#include "app/ProcessState.h"

namespace common {
class UserInterface;
}

namespace app {

// How the start-up ended.
enum class StartResult {
    NotSignedIn, // sign-in cancelled or refused: the program ends silently
    Ready,       // signed in and loaded: the workbench opens
    Failed       // a step that the program cannot go on without failed (shown and logged)
};

// The start procedure Main up to showing the workbench, in order: the flags (IsAllowDOHVer9,
// UploadVersion 2), the connection time-out and department code, sign-in, the hospital header,
// the code search, LoadDOHSetupFlags, the configuration, the hospital profile record (facility
// code) and the DOH setup values. A failure of the header, the code search or the setup flags is
// shown through ui and logged, and the start-up ends with Failed instead of crashing.
StartResult runStartup(ProcessState& state, SignInPrompt& prompt, const SignInRequest& proposal,
                       common::UserInterface& ui);

// The steps before sign-in: IsAllowDOHVer9 and UploadVersion 2, the connection time-out of 240
// seconds and the department code "1".
void prepareSignIn(ProcessState& state);

// The steps after sign-in (header read onward), for a process whose current user is signed in.
StartResult loadAfterSignIn(ProcessState& state, common::UserInterface& ui);

// The hospital header: COMPANY and ADDRESS1 of the first row of Patient_Data..tbHospitalInfo.
// Throws db::Error when the table is missing or has no row.
void readHospitalHeader(db::Connection& connection, QString& name, QString& address);

} // namespace app
