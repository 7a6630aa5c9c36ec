#include "db/Secrets.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// PWD=value or Password=value as an ODBC connection string writes it: a braced value runs to its
// closing brace (doubled braces inside), a plain one to the next ';'. A brace never closed runs to
// the end of the text, so that a malformed string still hides what follows the '='.
const QRegularExpression& passwordAttribute()
{
    static const QRegularExpression pattern(
        QStringLiteral("(\\b(?:PWD|Password)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*(?:\\}|$)|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The value without its braces, as written (closing braces still doubled).
QString withoutBraces(QString value)
{
    value = value.trimmed();
    if (value.startsWith(QLatin1Char('{'))) {
        value.remove(0, 1);
        if (value.endsWith(QLatin1Char('}'))) value.chop(1);
    }
    return value;
}

} // namespace

QStringList connectionSecrets(const QString& connectionString, const QString& password)
{
    QStringList secrets;
    if (!password.isEmpty()) secrets << password;
    for (auto it = passwordAttribute().globalMatch(connectionString); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString raw = match.captured(2).trimmed();
        const QString written = withoutBraces(raw);
        // As written, and as the driver reads it (a doubled closing brace is one brace).
        for (const QString& value :
             {raw, written, QString(written).replace(QLatin1String("}}"), QLatin1String("}"))})
            if (!value.isEmpty() && !secrets.contains(value)) secrets << value;
    }
    return secrets;
}

QString withoutSecrets(QString text, const QStringList& secrets)
{
    // The known passwords first, longest first (a braced value before the password inside it),
    // then whatever a PWD= attribute still quotes.
    QStringList ordered = secrets;
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : ordered)
        if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    text.replace(passwordAttribute(), QStringLiteral("\\1***"));
    return text;
}

} // namespace db
