#include "filing/SoapMessages.h"

#include "filing/XmlTree.h"

#include <QXmlStreamWriter>
#include <algorithm>

namespace filing {

namespace {

const QString kSoapNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
constexpr int kShownReplyLength = 400;

QString shown(const QByteArray& body)
{
    QString text = QString::fromUtf8(body).simplified();
    if (text.size() > kShownReplyLength) text = text.left(kShownReplyLength) + QStringLiteral("...");
    return text.isEmpty() ? QStringLiteral("(empty reply)") : text;
}

// Rows of response_value: the elements whose children are all plain values, at any depth (the
// rows may stand in a wrapper element).
void readRows(const XmlNode& node, OhsrsReply* reply)
{
    for (const XmlNode& row : node.children) {
        if (row.children.empty()) continue;
        const bool plain = std::all_of(row.children.begin(), row.children.end(),
                                       [](const XmlNode& f) { return f.children.empty(); });
        if (!plain) {
            readRows(row, reply);
            continue;
        }
        QMap<QString, QString> fields;
        for (const XmlNode& f : row.children)
            fields.insert(f.name.toLower(), f.text);
        reply->rows << fields;
    }
}

bool readOhsrs(const XmlNode& ohsrs, OhsrsReply* reply)
{
    const XmlNode* code = nullptr;
    for (const XmlNode& c : ohsrs.children)
        if (c.name == QLatin1String("response_code")) code = &c;
    if (!code) return false;
    reply->understood = true;
    reply->code = code->text.trimmed();
    reply->description = ohsrs.childText(QStringLiteral("response_desc")).trimmed();
    reply->dateTime = ohsrs.childText(QStringLiteral("response_datetime")).trimmed();
    for (const XmlNode& c : ohsrs.children) {
        if (c.name != QLatin1String("response_value")) continue;
        reply->value = c.text.trimmed();
        readRows(c, reply);
        // The rows may come as an XML text inside the value.
        XmlNode inner;
        if (reply->rows.isEmpty() && reply->value.startsWith(QLatin1Char('<')) &&
            parseXml("<rows>" + reply->value.toUtf8() + "</rows>", &inner, nullptr)) {
            readRows(inner, reply);
        }
    }
    return true;
}

} // namespace

QByteArray requestEnvelope(const QString& operation, const Fields& fields)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeNamespace(kSoapNamespace, QStringLiteral("soap"));
    w.writeNamespace(QString::fromLatin1(OhsrsNamespace), QStringLiteral("tns"));
    w.writeStartElement(kSoapNamespace, QStringLiteral("Envelope"));
    w.writeStartElement(kSoapNamespace, QStringLiteral("Body"));
    w.writeStartElement(QString::fromLatin1(OhsrsNamespace), operation);
    for (const auto& [name, value] : fields)
        w.writeTextElement(name, value);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QByteArray soapAction(const QString& operation)
{
    return "\"http://uhmistrn.doh.gov.ph/ahsr/webservice/index.php/" + operation.toUtf8() + '"';
}

QString OhsrsReply::summary() const
{
    if (!understood) return problem;
    QString line = QStringLiteral("%1 %2").arg(code, description).trimmed();
    if (!dateTime.isEmpty()) line += QStringLiteral(" (%1)").arg(dateTime);
    return line;
}

OhsrsReply parseReply(const QByteArray& body)
{
    OhsrsReply reply;
    XmlNode root;
    QString error;
    if (!parseXml(body, &root, &error)) {
        reply.problem = QStringLiteral("The reply is not XML (%1): %2").arg(error, shown(body));
        return reply;
    }
    if (const XmlNode* fault = root.find(QStringLiteral("Fault"))) {
        reply.problem = QStringLiteral("The service reported a fault: %1 %2")
                            .arg(fault->childText(QStringLiteral("faultcode")).trimmed(),
                                 fault->childText(QStringLiteral("faultstring")).trimmed());
        return reply;
    }
    // The <ohsrs> document, as elements of the response or as the text of its return element.
    if (const XmlNode* ohsrs = root.find(QStringLiteral("ohsrs")); ohsrs && readOhsrs(*ohsrs, &reply))
        return reply;
    if (const XmlNode* ret = root.find(QStringLiteral("return"))) {
        XmlNode inner;
        if (parseXml(ret->text.trimmed().toUtf8(), &inner, &error) && inner.name == QLatin1String("ohsrs") &&
            readOhsrs(inner, &reply))
            return reply;
        reply.problem = QStringLiteral("The reply's return is not an <ohsrs> document: %1")
                            .arg(shown(ret->text.toUtf8()));
        return reply;
    }
    reply.problem = QStringLiteral("The reply carries no <ohsrs> document: %1").arg(shown(body));
    return reply;
}

} // namespace filing
