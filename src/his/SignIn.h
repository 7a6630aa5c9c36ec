#pragma once

#include "db/Connection.h"

#include <QString>
#include <optional>

namespace his {

// What the person asked to sign in to: an embedded data folder or a SQL Server through ODBC.
struct SignInRequest
{
    enum class Kind { Embedded, SqlServer };
    Kind kind = Kind::Embedded;
    QString dataFolder;
    db::OdbcSettings odbc; // server, database, user, password, driver (or a connection string)
};

// Asks the person where to sign in. `error` is the reason the last attempt was refused (empty the
// first time). Returns nothing when the person gives up. The current-user component asks through
// it; the sign-in window implements it.
class SignInPrompt
{
public:
    virtual ~SignInPrompt() = default;
    virtual std::optional<SignInRequest> ask(const SignInRequest& proposal, const QString& error) = 0;
};

} // namespace his
