#include "filing/OhsrsClient.h"

#include "common/Settings.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace filing {

namespace {

QString fromEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

OhsrsAccount OhsrsAccount::fromSettings(const common::Settings& settings)
{
    using common::Setting;
    OhsrsAccount a;
    a.endpoint = fromEnvironment("VELMAR_OHSRS_ENDPOINT", settings.text(Setting::OhsrsEndpoint));
    a.user = fromEnvironment("VELMAR_OHSRS_USER", settings.text(Setting::OhsrsUser));
    a.password = fromEnvironment("VELMAR_OHSRS_PASSWORD", settings.text(Setting::OhsrsPassword));
    a.accessKey = fromEnvironment("VELMAR_OHSRS_KEY", settings.text(Setting::OhsrsAccessKey));
    const QString element = settings.text(Setting::OhsrsAccessKeyElement).trimmed();
    if (!element.isEmpty()) a.accessKeyElement = element;
    const int timeout = settings.text(Setting::OhsrsTimeoutSeconds).toInt();
    if (timeout > 0) a.timeoutSeconds = timeout;
    return a;
}

OhsrsClient::OhsrsClient(OhsrsAccount account) : account_(std::move(account)) {}

QByteArray OhsrsClient::envelope(const QString& operation, const Fields& fields, bool masked) const
{
    Fields all = fields;
    if (!account_.accessKey.isEmpty())
        all.append({account_.accessKeyElement, masked ? QStringLiteral("********") : account_.accessKey});
    if (masked)
        for (auto& field : all)
            if (field.first == QLatin1String("password")) field.second = QStringLiteral("********");
    return requestEnvelope(operation, all);
}

CallOutcome OhsrsClient::call(const QString& operation, const Fields& fields,
                              const std::function<bool()>& stop)
{
    CallOutcome outcome;
    const QUrl url(account_.endpoint);
    if (!url.isValid() || url.scheme().isEmpty()) {
        outcome.failure =
            QStringLiteral("The service address \"%1\" is not a valid URL.").arg(account_.endpoint);
        return outcome;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction(operation));
    request.setTransferTimeout(account_.timeoutSeconds * 1000);
    QNetworkReply* reply = manager_.post(request, envelope(operation, fields, false));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool stopped = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Stop is asked a few times a second while the call waits.
    QTimer poll;
    if (stop) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (stop()) {
                stopped = true;
                loop.quit();
            }
        });
        poll.start(100);
    }
    timer.start(account_.timeoutSeconds * 1000);
    if (!reply->isFinished()) loop.exec();

    if (!reply->isFinished()) {
        reply->abort();
        outcome.failure = stopped ? QStringLiteral("Stopped before the service replied.")
                                  : QStringLiteral("No reply from %1 within %2 s.")
                                        .arg(url.toDisplayString(QUrl::RemoveUserInfo))
                                        .arg(account_.timeoutSeconds);
        reply->deleteLater();
        return outcome;
    }
    outcome.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    if (error != QNetworkReply::NoError && outcome.httpStatus == 0) {
        outcome.failure = QStringLiteral("The service at %1 could not be reached: %2")
                              .arg(url.toDisplayString(QUrl::RemoveUserInfo), errorText);
        return outcome;
    }
    outcome.reply = parseReply(body);
    if (!outcome.reply.understood && outcome.httpStatus != 200)
        outcome.reply.problem =
            QStringLiteral("HTTP %1: %2").arg(outcome.httpStatus).arg(outcome.reply.problem);
    return outcome;
}

} // namespace filing
