#include "his/ReferenceData.h"
#include "his/TableWriter.h"

#include <QDate>

namespace his {

namespace {

const QString hospitalName = QStringLiteral("MABINI DEMO MEDICAL CENTER, INC.");
const QString street = QStringLiteral("123 Mabini Street, Barangay San Roque");
const QString municipality = QStringLiteral("Tarlac City");
const QString province = QStringLiteral("Tarlac");
const QString facilityCode = QStringLiteral("DOH000000000004521");

// A stored date; 01/01/1900 stands for no date.
QString day(int y, int m, int d)
{
    // Gives the same text as isoDate, built directly from the date.
    return QDate(y, m, d).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

} // namespace

void writeHospitalProfile(db::Connection& connection)
{
    const QString patientData = QStringLiteral("Patient_Data");
    TableWriter(connection, patientData, QStringLiteral("tbHospitalInfo"))
        .add({1, hospitalName, street,
              municipality + QStringLiteral(", ") + province + QStringLiteral(" 2300"),
              QStringLiteral("(045) 982-1234"), QStringLiteral("14"), QStringLiteral("13")});
    TableWriter(connection, patientData, QStringLiteral("tbDOHSetup")).add({1, 0, 1});

    // Positions in the DOH lists: General (1), Level 2 (2), trauma receiving (2), private (2),
    // corporation (3), PhilHealth accreditation (3), basic participation (1).
    const QString none = day(1900, 1, 1);
    // The last three values (150, 120 and 10) match SectionI's AuthorizedBed, ActualBed and
    // AdditionalBed below, so both tables report the same beds; none fills the validity dates that
    // don't apply.
    TableWriter(connection, patientData, QStringLiteral("tbDOH_HospitalInfo"))
        .add({1,
              facilityCode,
              1,
              2,
              0,
              QVariant(),
              2,
              2,
              0,
              0,
              0,
              3,
              QVariant(),
              3,
              QStringLiteral("PhilHealth accredited Level 2 hospital"),
              QStringLiteral("Philippine Health Insurance Corporation"),
              1,
              day(2021, 3, 15),
              day(2024, 3, 14),
              1,
              0,
              0,
              none,
              none,
              day(2024, 1, 1),
              day(2026, 12, 31),
              none,
              none,
              150,
              120,
              10});

    // Values follow the order of reportColumns in HospitalProcedures.cpp. IsSecondLevel is the
    // only level flag set, IsCertifiedISO is the only certification flag set, and the texts that
    // don't apply are null. An sp_DOH_Upload_SectionI call later replaces this row.
    TableWriter(connection, patientData, QStringLiteral("tbDOH_SectionI"))
        .add({hospitalName,
              street + QStringLiteral(", ") + municipality + QStringLiteral(", ") + province,
              QStringLiteral("Region III - Central Luzon"),
              QStringLiteral("(045) 982-1234"),
              QStringLiteral("(045) 982-1235"),
              QStringLiteral("records@mabinidemo.example.ph"),
              0,
              0,
              0,
              0,
              0,
              1,
              0,
              0,
              QVariant(),
              7,
              QVariant(),
              1,
              QStringLiteral("ISO 9001:2015"),
              0,
              0,
              QVariant(),
              QStringLiteral("03/15/2021 - 03/14/2024"),
              QVariant(),
              QVariant(),
              150,
              120,
              10,
              street,
              municipality,
              province});

    // Its validity periods and participation text repeat those given above, so they must be
    // changed together.
    TableWriter(connection, QStringLiteral("Password"), QStringLiteral("tbHospitalInfo2"))
        .add({0, 2, QStringLiteral("City"), QVariant(), QVariant(), 1, 0, 1, 0,
              QStringLiteral("03/15/2021 - 03/14/2024"), QVariant(),
              QStringLiteral("01/01/2024 - 12/31/2026"), QVariant(), QStringLiteral("Basic Participation")});
}

} // namespace his
