#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <map>
#include <vector>

namespace filing_testing {

// A stand-in for the DOH's OHSRS web service, written from its documented contract: SOAP 1.1 over
// HTTP on a loopback port. Each request is checked (SOAPAction, envelope, the operation element in
// the target namespace, its unqualified children by name, order and count, the access key after
// the last field when one is required); a valid write is stored and answered with 104, anything
// else with an error code. getDataTable serves what was stored.
class OhsrsTestServer : public QObject
{
    Q_OBJECT
public:
    OhsrsTestServer();
    QString endpoint() const;

    // The documented fields of a write operation, in order (empty for an unknown operation).
    static QStringList contractFields(const QString& operation);
    // Checks a request body against the contract; empty when valid, else the problem.
    QString validate(const QByteArray& body, QString* operation, QMap<QString, QString>* fields) const;

    struct Call
    {
        QString operation;
        QMap<QString, QString> fields;
        QString problem; // why it was refused as invalid; empty when valid
    };
    std::vector<Call> calls;

    QString requiredKey;                           // accesskey every call must carry (empty: none)
    QString user = QStringLiteral("statistician"); // authenticationTest
    QString password = QStringLiteral("s3cret&<pw>");
    QMap<QString, QString> refuse; // operation -> "code description" answered instead of 104
    QSet<QString> garbage;         // operations answered with a text that is not XML
    QSet<QString> silent;          // operations never answered
    std::function<void(const QString& operation)> onCall; // told of every request as it arrives

    // Stored rows: operation -> key -> fields.
    std::map<QString, std::map<QString, QMap<QString, QString>>> stored;
    QSet<QString> submittedYears; // hfhudcode + "/" + year

private:
    void serve(class QTcpSocket* socket);
    QByteArray answer(const QByteArray& headers, const QByteArray& body, bool* reply);

    QMap<QTcpSocket*, QByteArray> buffers_;
    QTcpServer server_; // last: its sockets go before the buffers they fill
};

} // namespace filing_testing
