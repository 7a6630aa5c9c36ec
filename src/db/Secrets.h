#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The passwords of an ODBC connection: the password of the settings and every PWD= or Password=
// value of the connection string (braced or not).
QStringList connectionSecrets(const QString& connectionString, const QString& password = {});

// The text with every secret, and every PWD= / Password= attribute value it quotes (a driver
// message may repeat a malformed connection string), replaced by "***". Used on every message,
// log line and exception text that comes from a connection.
QString withoutSecrets(QString text, const QStringList& secrets);

} // namespace db
