/*
 * Fills the code tables from the Catalogues lists across the Build_File, Radiology and
 * Accounting_RUR databases. Each table gets its own TableWriter, which is fed the list's rows in
 * list order. Operations, lab items and the dx lists are not written here.
 */
#include "his/Catalogues.h"
#include "his/ReferenceData.h"
#include "his/TableWriter.h"

namespace his {

void writeCodeTables(db::Connection& connection)
{
    const QString buildFile = QStringLiteral("Build_File");
    TableWriter serviceWriter(connection, buildFile, QStringLiteral("tbCoService"));
    for (const ServiceEntry& s : services())
        serviceWriter.add({QLatin1String(s.id), QLatin1String(s.name)});

    TableWriter companyWriter(connection, buildFile, QStringLiteral("tbcoCompany"));
    for (const CompanyEntry& c : companies()) {
        // Every company gets the same city as its fourth value.
        companyWriter.add({QLatin1String(c.accountNum), QLatin1String(c.name), QLatin1String(c.companyClass),
                           QStringLiteral("Tarlac City")});
    }

    TableWriter icdWriter(connection, buildFile, QStringLiteral("tbIcdDiagMain"));
    for (const IcdEntry& i : icdCodes())
        icdWriter.add({QLatin1String(i.code), QLatin1String(i.description)});

    TableWriter revenueWriter(connection, QStringLiteral("Radiology"), QStringLiteral("tbRadiologyRevenues"));
    for (const RadiologyRevenue& r : radiologyRevenues()) {
        // dohTesting is passed as an int, the only value here not written as text.
        revenueWriter.add({QLatin1String(r.revenueId), QLatin1String(r.description),
                           QLatin1String(r.requestTable), r.dohTesting});
    }

    TableWriter accountWriter(connection, QStringLiteral("Accounting_RUR"), QStringLiteral("tbGLAccount"));
    // monthlyPesos is not passed, so tbGLAccount receives three values per account.
    for (const GlAccount& a : glAccounts())
        accountWriter.add({QLatin1String(a.code), QLatin1String(a.title), QLatin1String(a.group)});
}

} // namespace his
