/*
 * Checks that filing::parseReply finds the ohsrs document inside a SOAP reply, whether it comes as
 * entity-escaped text, as a CDATA section or as child elements of return, and reads its response
 * code and data rows. It also checks that a fault, a non-XML body, a return without ohsrs and an
 * empty body come back not understood, with a problem text that shows what was received. All cases
 * run through one table-driven loop, and three more expectations check accepted() and a row value.
 */
#include "filing/SoapMessages.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given Body content in a minimal SOAP envelope, so each case spells out only what lies
// inside the Body.
QByteArray soap(const QByteArray& inner)
{
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body>" +
           inner + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The forms a reply takes, and what is read from each.
TEST(OhsrsReply, DocumentedFormsAreReadAndOthersAreFailuresThatShowTheirText)
{
    // One row of the table: the reply body, whether it should be understood, the expected response
    // code and row count, and a piece of text that the problem must contain.
    struct Case
    {
        const char* name;
        QByteArray body;
        bool understood;
        const char* code;
        int rows;
        const char* problemPart;
    };
    // The ohsrs document is escaped as text inside return, so the parser has to unescape it and
    // parse it again as XML before it can find code 104.
    const QByteArray escaped =
        "<ns1:xResponse xmlns:ns1=\"t\"><return>&lt;ohsrs&gt;&lt;response_code&gt;104&lt;/"
        "response_code&gt;&lt;response_desc&gt;Saved&lt;/response_desc&gt;&lt;/ohsrs&gt;</"
        "return></ns1:xResponse>";
    // Inside CDATA, response_value/data holds two row elements with one abc field each, so the
    // parser should give 2 rows, with 150 and 151 in order.
    const QByteArray rows =
        "<r><return><![CDATA[<ohsrs><response_code>104</response_code><response_value><data><row>"
        "<abc>150</abc></row><row><abc>151</abc></row></data></response_value></ohsrs>]]></return></r>";
    // Here ohsrs sits as real elements under return, with code 105.
    const QByteArray inline_ = "<r><return><ohsrs><response_code>105</response_code><response_desc>Invalid "
                               "year</response_desc></ohsrs></return></r>";
    const std::vector<Case> cases{
        {"escaped return string", soap(escaped), true, "104", 0, ""},
        {"rows in a wrapper", soap(rows), true, "104", 2, ""},
        {"ohsrs as elements", soap(inline_), true, "105", 0, ""},
        {"fault",
         soap("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Procedure 'x' not "
              "present</faultstring></SOAP-ENV:Fault>"),
         false, "", 0, "Procedure 'x' not present"},
        {"not XML", "<html><body>502 Bad Gateway", false, "", 0, "502 Bad Gateway"},
        {"return without ohsrs", soap("<r><return>OK</return></r>"), false, "", 0,
         "not an <ohsrs> document: OK"},
        {"empty", "", false, "", 0, "(empty reply)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const filing::OhsrsReply reply = filing::parseReply(c.body);
        // Streaming the problem text makes a failed case show why the parser gave up on it.
        EXPECT_EQ(reply.understood, c.understood) << reply.problem.toStdString();
        EXPECT_EQ(reply.code.toStdString(), c.code);
        EXPECT_EQ(int(reply.rows.size()), c.rows);
        EXPECT_TRUE(reply.problem.contains(QString::fromLatin1(c.problemPart)))
            << reply.problem.toStdString();
    }
    // Both 104 and 105 replies are understood, but only the 104 one counts as accepted.
    EXPECT_TRUE(filing::parseReply(soap(escaped)).accepted());
    EXPECT_FALSE(filing::parseReply(soap(inline_)).accepted());
    EXPECT_EQ(filing::parseReply(soap(rows)).rows[1].value("abc"), QStringLiteral("151"));
}

} // namespace
