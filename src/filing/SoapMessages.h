#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace filing {

// The target namespace of the DOH's web service, as its WSDL spells it (no scheme).
inline constexpr char OhsrsNamespace[] = "uhmistrn.doh.gov.ph/ahsr/webservice/index.php?wsdl";

using Fields = QList<QPair<QString, QString>>;

// The SOAP 1.1 request of an operation: one element named after it in the target namespace,
// its fields as unqualified children in the given order.
QByteArray requestEnvelope(const QString& operation, const Fields& fields);
// The SOAPAction header value of an operation (quoted, as SOAP 1.1 sends it).
QByteArray soapAction(const QString& operation);

// What the service answered: the <ohsrs> document carried by the operation's return string.
struct OhsrsReply
{
    bool understood = false;            // the documented XML was found
    QString code;                       // response_code; "104" means success
    QString description;                // response_desc
    QString dateTime;                   // response_datetime
    QList<QMap<QString, QString>> rows; // response_value rows (getDataTable), names in lower case
    QString value;                      // response_value's own text
    QString problem;                    // why the reply was not understood, with its text

    bool accepted() const { return understood && code == QLatin1String("104"); }
    // One line for logs and screens.
    QString summary() const;
};

// Reads a SOAP response body (or a SOAP fault).
OhsrsReply parseReply(const QByteArray& body);

} // namespace filing
