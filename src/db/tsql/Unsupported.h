#pragma once

#include "db/Error.h"

#include <QString>

namespace db::tsql {

// The error for T-SQL outside the subset the embedded engine translates.
[[noreturn]] inline void unsupported(const QString& construct, const QString& sql)
{
    throw Error(
        QStringLiteral("The embedded database does not support the T-SQL construct %1.").arg(construct), sql);
}

} // namespace db::tsql
