#pragma once

#include <QString>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace profile {

// The older Section I information ("v1 Manual") as the profile screen's v1 part holds it: what
// Patient_Data..sp_DOH_Report_Section1 returns and the first row of PASSWORD..tbHospitalInfo2.
struct SectionIInfo
{
    // sp_DOH_Report_Section1
    QString facilityName;
    QString completeAddress;
    QString region;
    QString contactNo;
    QString faxNo;
    QString emailAddress;
    bool birthingHome = false;
    bool infirmary = false;
    bool acuteChronic = false;
    bool custodialPsychiatric = false;
    bool firstLevel = false;
    bool secondLevel = false;
    bool thirdLevel = false;
    bool special = false; // optSpecial, otherwise optGeneral
    QString specialSpecify;
    int ownership = 1; // 1 to 11: the ownership option
    QString otherAgencySpecify;
    bool certifiedIso = false;
    QString certifiedIsoSpecify;
    bool pcaho = false;
    bool otherCertifying = false;
    QString otherCertifyingSpecify;
    QString certifiedIsoValidity;
    QString pcahoValidity;
    QString otherCertifyingValidity;
    QString authorizedBed = QStringLiteral("0");
    QString actualBed = QStringLiteral("0");
    QString additionalBed = QStringLiteral("0");
    QString streetAddress;
    QString municipality;
    QString province;

    // PASSWORD..tbHospitalInfo2
    int specialty = 0; // 1 to 4, 0 for none
    int trauma = 0;    // 1 capable, 2 receiving, 0 none
    QString localParticular;
    QString govOthers;
    QString privateOthers;
    bool qmIso = false;
    bool qmInternational = false;
    bool qmPhilHealth = false;
    bool qmPcaho = false;
    QString isoPeriod;
    QString internationalPeriod;
    QString philHealthPeriod;
    QString pcahoPeriod;
    QString philHealthParticular;
};

// The ownership option of a stored number: any number outside 2 to 11 is 1 (national).
int ownershipOption(int stored);

// Reads both sources into info. A failing step is shown in an "Application Error" box (its
// description, "in Pelmora.frmHospitalInfo.ReceiveDataFromBO " and "at line " with the step's
// line) and the load goes on. Returns false when a step failed.
bool loadSectionI(db::Connection& connection, common::UserInterface& ui, SectionIInfo& info);

// The call of PATIENT_DATA..sp_DOH_Upload_SectionI with its 31 arguments in order, texts quoted
// (quotes doubled), numbers bare.
QString sectionIUploadCall(const SectionIInfo& info);
// The update of PASSWORD..tbHospitalInfo2 that follows it.
QString hospitalInfo2Update(const SectionIInfo& info);

// Save v1 (after the v1 check passed): the procedure call, then the update, in one transaction;
// shows "Hospital Information was saved." and returns true, or shows the error and writes nothing.
bool saveSectionI(db::Connection& connection, common::UserInterface& ui, const SectionIInfo& info);

} // namespace profile
