#pragma once

#include "filing/SoapMessages.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <functional>

namespace common {
class Settings;
}

namespace filing {

// Where and as whom the report is filed. The password and the access key never go into a log, a
// message or a file.
struct OhsrsAccount
{
    QString endpoint;
    QString user;
    QString password;
    QString accessKey;
    QString accessKeyElement = QStringLiteral("accesskey");
    int timeoutSeconds = 60;

    // From the settings, each value replaced by its environment variable when that is set
    // (VELMAR_OHSRS_ENDPOINT, VELMAR_OHSRS_USER, VELMAR_OHSRS_PASSWORD, VELMAR_OHSRS_KEY).
    static OhsrsAccount fromSettings(const common::Settings& settings);
};

// What one call gave: the reply when one came, otherwise why none came.
struct CallOutcome
{
    QString failure; // network failure, time-out or stop; empty when a reply arrived
    int httpStatus = 0;
    OhsrsReply reply;

    bool accepted() const { return failure.isEmpty() && reply.accepted(); }
    // The failure, or the reply's summary.
    QString summary() const { return failure.isEmpty() ? reply.summary() : failure; }
};

// Calls the service's operations one at a time, waiting for each reply (or the time-out) while
// letting events run.
class OhsrsClient
{
public:
    explicit OhsrsClient(OhsrsAccount account);

    const OhsrsAccount& account() const { return account_; }
    // The request of an operation: its fields, then the access key when there is one (masked
    // with asterisks for logs and files).
    QByteArray envelope(const QString& operation, const Fields& fields, bool masked) const;
    // Sends the request and reads the reply. stop is asked while waiting; true abandons the call.
    CallOutcome call(const QString& operation, const Fields& fields, const std::function<bool()>& stop = {});

private:
    OhsrsAccount account_;
    QNetworkAccessManager manager_;
};

} // namespace filing
