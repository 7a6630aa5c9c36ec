#include "db/Connection.h"
#include "db/Error.h"
#include "his/Schema.h"
#include "his/SchemaSql.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The checked-in script must be what the schema gives; on a difference the expected text is
// written beside the test executable, to be copied over resources/sql/reports_tables.sql.
TEST(ReportsTables, TheScriptFileIsTheOneTheSchemaGives)
{
    const QString source = qEnvironmentVariable("VELMAR_SOURCE_DIR");
    ASSERT_FALSE(source.isEmpty()) << "run through ctest (VELMAR_SOURCE_DIR names the checkout)";
    QFile file(source + QStringLiteral("/resources/sql/reports_tables.sql"));
    const QString expected = his::reportsTablesScript();
    const QString actual = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (actual != expected) {
        QFile out(QDir::currentPath() + QStringLiteral("/reports_tables.sql"));
        if (out.open(QIODevice::WriteOnly)) out.write(expected.toUtf8());
        FAIL() << "resources/sql/reports_tables.sql differs from the schema; the expected text is in "
               << qPrintable(out.fileName());
    }
}

TEST(ReportsTables, EveryAnnualTableIsKeyedByYearAndFacility)
{
    const QStringList chapters{"tbDohGeneralClassification",
                               "tbDohQualityManagement",
                               "tbDohBedCapacity",
                               "tbDohSummaryOfPatients",
                               "tbDohDischargesSpecialty",
                               "tbDohDischargesSpecialtyOthers",
                               "tbDohDischargesMorbidity",
                               "tbDohDischargesNumberDeliveries",
                               "tbDohDischargesOPV",
                               "tbDohDischargesOPD",
                               "tbDohDischargesER",
                               "tbDohDischargesTesting",
                               "tbDohDischargesEV",
                               "tbDohOperationsDeaths",
                               "tbDohOperationsMortalityDeaths",
                               "tbDohOperationsHAI",
                               "tbDohOperationsMajorOpt",
                               "tbDohOperationsMinorOpt",
                               "tbDohExpenses",
                               "tbDohRevenues"};
    const auto& tables = his::reportsAnnualTables();
    ASSERT_EQ(qsizetype(tables.size()), chapters.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(QLatin1String(tables[i].name), chapters[qsizetype(i)]);
        EXPECT_TRUE(tables[i].hasColumn(QStringLiteral("ReportingYear"))) << tables[i].name;
        EXPECT_TRUE(tables[i].hasColumn(QStringLiteral("hfhudcode"))) << tables[i].name;
    }
}

// The processors write their grids' header texts as column names: the tables must hold them all.
TEST(ReportsTables, TheProcessorsColumnsExist)
{
    struct Case
    {
        const char* table;
        QStringList columns;
    };
    const QStringList discharges{"NoPatients",
                                 "TotalLengthStay",
                                 "NpPay",
                                 "NPHServiceCharity",
                                 "NPHTotal",
                                 "PHPay",
                                 "PHService",
                                 "PHTotal",
                                 "HMO",
                                 "OWWA",
                                 "RecoveredImproved",
                                 "Transferred",
                                 "HAMA",
                                 "Absconded",
                                 "UnImproved",
                                 "DeathsBelow48",
                                 "DeathsOver48",
                                 "TotalDeaths",
                                 "TotalDischarges",
                                 "Remarks"};
    const std::vector<Case> cases{
        {"tbDohDischargesSpecialty", QStringList{"TypeOfService"} + discharges},
        {"tbDohDischargesSpecialtyOthers", QStringList{"OtherTypeOfServiceSpecify"} + discharges},
        {"tbDohDischargesNumberDeliveries",
         {"TotalIfDelivery", "TotalLbvDelivery", "TotalLbcDelivery", "TotalOtherDelivery"}},
        {"tbDohDischargesOPV",
         {"NewPatient", "Revisit", "Adult", "Pediatric", "AdultGeneralMedicine", "SpecialtyNonSurgical",
          "Surgical", "Antenatal", "PostNatal"}},
        {"tbDohDischargesOPD", {"OPDConsultations", "Number", "ICD10Code", "ICD10Category"}},
        {"tbDohDischargesTesting", {"TestingGroup", "Testing", "Number"}},
        {"tbDohSummaryOfPatients",
         {"TotalInPatients", "TotalNewborn", "TotalDischarges", "TotalPad", "TotalIbd",
          "TotalInPatientTransFrom", "TotalInpatientTransTo", "TotalPatientsRemaining"}},
    };
    for (const Case& c : cases) {
        const his::TableDef* table = his::findTable(QStringLiteral("Reports"), QLatin1String(c.table));
        ASSERT_NE(table, nullptr) << c.table;
        QStringList names = table->columnNames();
        names.removeAll(QStringLiteral("hfhudcode"));
        names.removeAll(QStringLiteral("ReportingYear"));
        QStringList wanted = c.columns;
        if (qstrcmp(c.table, "tbDohSummaryOfPatients") == 0) { // one row set by name: order free
            names.sort();
            wanted.sort();
        }
        EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), wanted.join(QLatin1Char(',')).toStdString())
            << c.table; // same names, in the grids' order
    }
}

TEST(ReportsTables, TheConfigurationTableNumbersRowsAndRefusesASecondSection)
{
    auto connection = testing_support::openHospital(testing_support::copyOfSmallDemo());
    const QString insert = QStringLiteral(
        "INSERT INTO Reports..tbHospitalConfig (Name, Section, Config, Data) VALUES (?, ?, ?, ?)");
    connection->run(
        insert, {QStringLiteral("n"), QStringLiteral("5001"), QStringLiteral("c"), QStringLiteral("|10|")});
    connection->run(
        insert, {QStringLiteral("n"), QStringLiteral("5002"), QStringLiteral("c"), QStringLiteral("|16|")});
    EXPECT_THROW(connection->run(insert, {QStringLiteral("n"), QStringLiteral("5001"), QStringLiteral("c"),
                                          QStringLiteral("|11|")}),
                 db::Error);
    db::Recordset rows =
        connection->query(QStringLiteral("SELECT ID, Section FROM Reports..tbHospitalConfig ORDER BY ID"));
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.text(QStringLiteral("ID")), QStringLiteral("1"));
    rows.moveNext();
    EXPECT_EQ(rows.text(QStringLiteral("ID")), QStringLiteral("2"));
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
}

} // namespace
