#pragma once

#include "profile/ProfileEntries.h"

#include <QStringList>
#include <optional>

namespace profile {

// The v2 validation: every problem of the classification, quality-management and bed entries, in
// the order the screen lists them. Lists are empty at position -1 or 0; a date box is complete
// when its text, trimmed, is ten characters long (the digits are not checked).
QStringList v2Problems(const ProfileEntries& entries);

// The problem list as txtVerify shows it: each problem followed by CR LF.
QString verifyText(const QStringList& problems);

// "All information are successfully validated,proceed to saving."
extern const QString V2ValidatedMessage;
// "All information are completely validated,proceed to saving."
extern const QString V1ValidatedMessage;

// The three bed boxes of the older Section I part.
enum class V1Bed { Authorized, Actual, Additional };

struct V1Problem
{
    V1Bed box;
    QString message;
};

// The v1 check: the first of the three bed texts that is not numeric, with its message; nothing
// when all three are numeric.
std::optional<V1Problem> v1Check(const QString& authorizedBed, const QString& actualBed,
                                 const QString& additionalBed);

// Numeric as a general numeric test takes it: blanks around, a sign, decimals; empty is not.
bool isNumericText(const QString& text);

} // namespace profile
