/*
 * Imitates the SOAP reporting service on a loopback port. Each connection's bytes are buffered
 * until a whole HTTP request has arrived. The envelope is then checked against the per-operation
 * field lists, the access key and the SOAPAction header. Every call is recorded, and the reply is
 * chosen from the public settings (silent, garbage, refuse) or from the operation itself. Data
 * operations are stored under a row key and can be read back through getDataTable, so tests can
 * see what a filing run sent.
 */
#include "OhsrsTestServer.h"

#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace filing_testing {

namespace {

// The SOAP 1.1 envelope namespace that requests must use and replies carry.
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// The service's target namespace: each operation element of a request must be in it, and each
// response element is written in it.
const QString kTarget = QStringLiteral("uhmistrn.doh.gov.ph/ahsr/webservice/index.php?wsdl");

// Splits on spaces and drops empty parts, so extra spaces in the literals add no fields.
QStringList split(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The operations and their fields as the DOH documents them.
const QMap<QString, QStringList>& contract()
{
    // Each data operation gets hfhudcode prepended; authenticationTest and getDataTable are
    // inserted as they are. The order of each list matters because validate compares the request's
    // elements position by position.
    static const QMap<QString, QStringList> table = [] {
        const char* discharges =
            "nopatients totallengthstay nppay nphservicecharity nphtotal phpay phservice phtotal "
            "hmo owwa recoveredimproved transferred hama absconded unimproved deathsbelow48 "
            "deathsover48 totaldeaths totaldischarges remarks reportingyear";
        // The same field list serves both the morbidity and the mortality operations.
        const char* causes = "icd10desc munder1 funder1 m1to4 f1to4 m5to9 f5to9 m10to14 f10to14 m15to19 "
                             "f15to19 m20to24 f20to24 "
                             "m25to29 f25to29 m30to34 f30to34 m35to39 f35to39 m40to44 f40to44 m45to49 "
                             "f45to49 m50to54 f50to54 m55to59 "
                             "f55to59 m60to64 f60to64 m65to69 f65to69 m70over f70over msubtotal fsubtotal "
                             "grandtotal icd10code "
                             "icd10category reportingyear";
        QMap<QString, QStringList> t;
        const auto op = [&t](const char* name, const QString& fields) {
            t.insert(QString::fromLatin1(name), QStringList{QStringLiteral("hfhudcode")} +
                                                    fields.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        };
        op("genInfoClassification", "servicecapability general specialty specialtyspecify traumacapability "
                                    "natureofownership government national local private reportingyear "
                                    "ownershipothers");
        op("genInfoQualityManagement", "qualitymgmttype description certifyingbody philhealthaccreditation "
                                       "validityfrom validityto reportingyear");
        op("genInfoBedCapacity", "abc implementingbeds bor reportingyear");
        op("hospOptSummaryOfPatients", "totalinpatients totalnewborn totaldischarges totalpad totalibd "
                                       "totalinpatienttransto totalinpatienttransfrom totalpatientsremaining "
                                       "reportingyear");
        op("hospOptDischargesSpecialty", QStringLiteral("typeofservice ") + discharges);
        op("hospOptDischargesSpecialtyOthers", QStringLiteral("othertypeofservicespecify ") + discharges);
        op("hospOptDischargesMorbidity", causes);
        op("hospOptDischargesNumberDeliveries",
           "totalifdelivery totallbvdelivery totallbcdelivery totalotherdelivery reportingyear");
        op("hospOptDischargesOPV",
           "newpatient revisit adult pediatric adultgeneralmedicine specialtynonsurgical "
           "surgical antenatal postnatal reportingyear");
        op("hospOptDischargesOPD", "opdconsultations number icd10code icd10category reportingyear");
        op("hospOptDischargesER", "erconsultations number icd10code icd10category reportingyear");
        op("hospOptDischargesTesting", "testinggroup testing number reportingyear");
        op("hospOptDischargesEV", "emergencyvisits emergencyvisitsadult emergencyvisitspediatric "
                                  "evfromfacilitytoanother evtofacilityfromanother reportingyear");
        op("hospitalOperationsDeaths",
           "totaldeaths totaldeaths48down totaldeaths48up totalerdeaths totaldoa "
           "totalstillbirths totalneonataldeaths totalmaternaldeaths totaldeathsnewborn "
           "totaldischargedeaths grossdeathrate ndrnumerator ndrdenominator netdeathrate "
           "reportingyear");
        op("hospitalOperationsMortalityDeaths", causes);
        op("hospitalOperationsHAI",
           "numhai numdischarges infectionrate patientnumvap totalventilatordays resultvap "
           "patientnumbsi totalnumcentralline resultbsi patientnumuti totalcatheterdays "
           "resultuti numssi totalproceduresdone resultssi reportingyear");
        op("hospitalOperationsMajorOpt", "operationcode surgicaloperation number reportingyear");
        op("hospitalOperationsMinorOpt", "operationcode surgicaloperation number reportingyear");
        op("expenses",
           "salarieswages employeebenefits allowances totalps totalamountmedicine "
           "totalamountmedicalsupplies totalamountutilities totalamountnonmedicalservice totalmooe "
           "amountinfrastructure amountequipment totalco grandtotal reportingyear");
        op("revenues",
           "amountfromdoh amountfromlgu amountfromdonor amountfromprivateorg amountfromphilhealth "
           "amountfrompatient amountfromreimbursement amountfromothersources grandtotal reportingyear");
        t.insert(QStringLiteral("authenticationTest"), split("username password"));
        t.insert(QStringLiteral("getDataTable"), split("hfhudcode reportingyear table"));
        op("submittedReports",
           "reportingyear reportingstatus reportedby designation section department datereported");
        return t;
    }();
    return table;
}

// What tells two rows of a list table apart on the service.
QStringList rowKey(const QString& operation)
{
    // Operations not listed here are keyed by hospital code and year alone, so a second save for
    // the same hospital and year replaces the first.
    static const QMap<QString, QStringList> keys{
        {QStringLiteral("genInfoQualityManagement"), split("qualitymgmttype description")},
        {QStringLiteral("hospOptDischargesSpecialty"), split("typeofservice")},
        {QStringLiteral("hospOptDischargesSpecialtyOthers"), split("othertypeofservicespecify")},
        {QStringLiteral("hospOptDischargesMorbidity"), split("icd10code icd10desc")},
        {QStringLiteral("hospitalOperationsMortalityDeaths"), split("icd10code icd10desc")},
        {QStringLiteral("hospOptDischargesOPD"), split("icd10code")},
        {QStringLiteral("hospOptDischargesER"), split("icd10code")},
        {QStringLiteral("hospOptDischargesTesting"), split("testinggroup testing")},
        {QStringLiteral("hospitalOperationsMajorOpt"), split("operationcode surgicaloperation")},
        {QStringLiteral("hospitalOperationsMinorOpt"), split("operationcode surgicaloperation")},
    };
    // For example, an ER row for hospital H, year Y and code A01 gets the key parts H, Y and A01,
    // which answer joins as "H|Y|A01".
    return QStringList{QStringLiteral("hfhudcode"), QStringLiteral("reportingyear")} + keys.value(operation);
}

// Builds the inner ohsrs document in a separate buffer first. That document is then written as the
// text of the return element, so the writer escapes its markup. The response element is named
// after the operation followed by "Response".
QByteArray envelope(const QString& operation, const QString& code, const QString& description,
                    const std::vector<QMap<QString, QString>>& rows = {})
{
    // The <ohsrs> document, then carried as the text of the response's return element.
    QByteArray ohsrs;
    {
        QXmlStreamWriter w(&ohsrs);
        w.writeStartElement(QStringLiteral("ohsrs"));
        w.writeTextElement(QStringLiteral("response_code"), code);
        w.writeTextElement(QStringLiteral("response_desc"), description);
        w.writeTextElement(QStringLiteral("response_datetime"), QStringLiteral("2026-01-15 10:00:00"));
        w.writeStartElement(QStringLiteral("response_value"));
        // Each row becomes a row element with one child per field, in the map's key order, which
        // is alphabetical.
        for (const auto& row : rows) {
            w.writeStartElement(QStringLiteral("row"));
            for (auto it = row.begin(); it != row.end(); ++it)
                w.writeTextElement(it.key(), it.value());
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeNamespace(kSoap, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(kTarget, QStringLiteral("ns1"));
    w.writeStartElement(kSoap, QStringLiteral("Envelope"));
    w.writeStartElement(kSoap, QStringLiteral("Body"));
    w.writeStartElement(kTarget, operation + QStringLiteral("Response"));
    w.writeTextElement(QStringLiteral("return"), QString::fromUtf8(ohsrs));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

} // namespace

OhsrsTestServer::OhsrsTestServer()
{
    // Port 0 lets the system choose a free port; endpoint reads it back from the server.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection. Each socket calls serve on every readyRead and deletes
        // itself once it disconnects.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString OhsrsTestServer::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/ahsr/webservice/index.php").arg(server_.serverPort());
}

QStringList OhsrsTestServer::contractFields(const QString& operation)
{
    return contract().value(operation);
}

// Returns an empty string when the request matches the contract, otherwise a description of the
// first problem found. It fills the operation name and fields as it reads, so the caller records
// them even for a bad request. Only start and end elements are considered, so whitespace and
// comments between elements are ignored.
QString OhsrsTestServer::validate(const QByteArray& body, QString* operation,
                                  QMap<QString, QString>* fields) const
{
    QXmlStreamReader r(body);
    const auto nextElement = [&r] {
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() || r.isEndElement()) return;
        }
    };
    nextElement();
    if (!r.isStartElement() || r.name() != QLatin1String("Envelope") || r.namespaceUri() != kSoap)
        return QStringLiteral("not a SOAP 1.1 envelope");
    nextElement();
    if (!r.isStartElement() || r.name() != QLatin1String("Body") || r.namespaceUri() != kSoap)
        return QStringLiteral("no SOAP body");
    nextElement();
    if (!r.isStartElement()) return QStringLiteral("empty body");
    *operation = r.name().toString();
    if (r.namespaceUri() != kTarget)
        return QStringLiteral("%1 is not in the target namespace").arg(*operation);
    // An empty list means the operation is unknown, since every known operation has at least one
    // field.
    QStringList expected = contract().value(*operation);
    if (expected.isEmpty()) return QStringLiteral("unknown operation %1").arg(*operation);
    // With a required key set, accesskey must come as the last element, after every contract
    // field.
    if (!requiredKey.isEmpty()) expected << QStringLiteral("accesskey");
    QStringList names;
    while (true) {
        nextElement();
        if (r.atEnd() || r.isEndElement()) break;
        if (!r.namespaceUri().isEmpty()) return QStringLiteral("%1 is qualified").arg(r.name());
        const QString name = r.name().toString();
        names << name;
        // Any nested element inside a field makes the reader fail; that error is reported below.
        fields->insert(name, r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
    }
    if (r.hasError()) return QStringLiteral("malformed XML: %1").arg(r.errorString());
    // Walks to the longer of the two lists. value(i) gives an empty string past the end, so both a
    // missing and an extra element are reported. For example, sending reportingyear first gives
    // "element 1 is <reportingyear>, the contract has <hfhudcode>".
    for (int i = 0; i < std::max(names.size(), expected.size()); ++i)
        if (names.value(i) != expected.value(i))
            return QStringLiteral("element %1 is <%2>, the contract has <%3>")
                .arg(i + 1)
                .arg(names.value(i), expected.value(i));
    if (!requiredKey.isEmpty() && fields->value(QStringLiteral("accesskey")) != requiredKey)
        return QStringLiteral("wrong access key");
    return {};
}

// Gathers bytes per socket in buffers_ until the headers and Content-Length bytes of body have
// arrived. The header name is matched without regard to case, and a request with no such header
// gets a body length of 0. Each complete request gets one answer, and then the connection is
// closed.
void OhsrsTestServer::serve(QTcpSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray headers = buffer.left(end);
    qsizetype length = 0;
    for (const QByteArray& line : headers.split('\n'))
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    // For example, headers ending at offset 120 with a length of 300 need at least 424 bytes
    // before the request is answered.
    if (buffer.size() < end + 4 + length) return;
    const QByteArray body = buffer.mid(end + 4, length);
    // The buffer is dropped before answering, so a socket that sends again starts from empty.
    buffers_.remove(socket);
    bool reply = true;
    const QByteArray answerBody = answer(headers, body, &reply);
    if (!reply) return; // silent: the caller waits until its time-out
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                  QByteArray::number(answerBody.size()) + "\r\nConnection: close\r\n\r\n" + answerBody);
    socket->disconnectFromHost();
}

// Every request is recorded and passed to onCall first. After that the checks run in a fixed
// order: silent, garbage, validation problem (code 101), refusal, and finally the operation's own
// behaviour. So silent and garbage take effect even on invalid requests.
QByteArray OhsrsTestServer::answer(const QByteArray& headers, const QByteArray& body, bool* reply)
{
    Call call;
    call.problem = validate(body, &call.operation, &call.fields);
    QByteArray action;
    for (const QByteArray& line : headers.split('\n'))
        if (line.toLower().startsWith("soapaction:")) action = line.mid(11).trimmed();
    // The expected header is in quotes: the service address, then '/' and the operation name.
    const QByteArray expectedAction =
        "\"http://uhmistrn.doh.gov.ph/ahsr/webservice/index.php/" + call.operation.toUtf8() + '"';
    // A wrong SOAPAction is reported only when the body itself passed validation.
    if (call.problem.isEmpty() && action != expectedAction)
        call.problem = QStringLiteral("SOAPAction %1").arg(QString::fromUtf8(action));
    calls.push_back(call);
    const QString& op = call.operation;
    if (onCall) onCall(op);
    if (silent.contains(op)) {
        *reply = false;
        return {};
    }
    if (garbage.contains(op))
        return QByteArrayLiteral("Fatal error: Allowed memory size exhausted in index.php");
    if (!call.problem.isEmpty())
        return envelope(op, QStringLiteral("101"), QStringLiteral("Invalid request: ") + call.problem);
    // A refusal entry such as "103 Closed" gives code 103 and the description "Closed".
    if (refuse.contains(op))
        return envelope(op, refuse[op].section(QLatin1Char(' '), 0, 0),
                        refuse[op].section(QLatin1Char(' '), 1));
    const QMap<QString, QString>& f = call.fields;
    if (op == QLatin1String("authenticationTest")) {
        // Answers 104 only when both the username and the password match the test's values; any
        // mismatch gives 102.
        if (f.value(QStringLiteral("username")) == user && f.value(QStringLiteral("password")) == password)
            return envelope(op, QStringLiteral("104"), QStringLiteral("Authenticated"));
        return envelope(op, QStringLiteral("102"), QStringLiteral("Invalid username or password"));
    }
    if (op == QLatin1String("getDataTable")) {
        std::vector<QMap<QString, QString>> rows;
        // Returns the stored rows of the named operation that match the requested hospital code
        // and year, with the access key removed. An operation with nothing stored still succeeds,
        // with no rows.
        for (const auto& [key, row] : stored[f.value(QStringLiteral("table"))])
            if (row.value(QStringLiteral("hfhudcode")) == f.value(QStringLiteral("hfhudcode")) &&
                row.value(QStringLiteral("reportingyear")) == f.value(QStringLiteral("reportingyear"))) {
                QMap<QString, QString> shown = row;
                shown.remove(QStringLiteral("accesskey"));
                rows.push_back(shown);
            }
        return envelope(op, QStringLiteral("104"), QStringLiteral("Success"), rows);
    }
    if (op == QLatin1String("submittedReports")) {
        // Each submission is recorded as "code/year".
        submittedYears << f.value(QStringLiteral("hfhudcode")) + QLatin1Char('/') +
                              f.value(QStringLiteral("reportingyear"));
        return envelope(op, QStringLiteral("104"), QStringLiteral("Report submitted"));
    }
    QStringList key;
    for (const QString& k : rowKey(op))
        key << f.value(k);
    // The whole field map is stored, access key included, replacing any earlier row with the same
    // key.
    stored[op][key.join(QLatin1Char('|'))] = f;
    return envelope(op, QStringLiteral("104"), QStringLiteral("Successfully saved"));
}

} // namespace filing_testing
