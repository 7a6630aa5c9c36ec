#include "his/MonthlySchema.h"
#include "his/Schema.h"

namespace his {

namespace {

// Columns shared by the imaging request tables of the radiology department.
std::vector<ColumnDef> imagingRequestColumns()
{
    return {{"RequestNum", "varchar(20)"}, {"IDNum", "varchar(20)"},   {"HospNum", "varchar(20)"},
            {"RevenueID", "varchar(5)"},   {"Code", "varchar(10)"},    {"TransDate", "datetime"},
            {"swfin", "varchar(1)"},       {"Amount", "decimal(18,2)"}};
}

// A DOH classification list: code and description.
TableDef lookup(const char* table, const char* code, const char* desc)
{
    return {"Patient_Data", table, {{code, "int"}, {desc, "varchar(150)"}}, {}};
}

std::vector<TableDef> makeHospitalTables()
{
    std::vector<TableDef> t;

    // ---- Patient_Data: hospital header and switches
    t.push_back({"Patient_Data",
                 "tbHospitalInfo",
                 {{"HospitalID", "int"},
                  {"COMPANY", "varchar(150)"},
                  {"ADDRESS1", "varchar(150)"},
                  {"ADDRESS2", "varchar(150)"},
                  {"TelNo", "varchar(50)"},
                  {"PediaAgeLimit", "varchar(10)"},
                  {"NewbornServiceID", "varchar(10)"}},
                 {}});
    t.push_back({"Patient_Data",
                 "tbDOHSetup",
                 {{"IsAllowERCases", "bit"}, {"IsAllowConsultationCauses", "bit"}, {"IsAllowDOHVer9", "bit"}},
                 {}});

    // ---- Patient_Data: patients, admissions, diagnoses
    t.push_back({"Patient_Data",
                 "tbMaster",
                 {{"HospNum", "varchar(20)"},
                  {"LastName", "varchar(50)"},
                  {"FirstName", "varchar(50)"},
                  {"MiddleName", "varchar(50)"},
                  {"Sex", "char(1)"},
                  {"Birthdate", "datetime"},
                  {"Age", "varchar(10)"},
                  {"CivilStatus", "char(1)"},
                  {"Address", "varchar(150)"}},
                 {{"ix_tbMaster_HospNum", "HospNum", true}}});
    t.push_back({"Patient_Data",
                 "tbPatient",
                 {{"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"AccountNum", "varchar(20)"},
                  {"HospPlan", "varchar(5)"},
                  {"AdmDate", "datetime"},
                  {"DcrDate", "datetime"},
                  {"ServiceID", "varchar(10)"},
                  {"ResultID", "varchar(5)"},
                  {"DispositionID", "varchar(5)"},
                  {"DeathType", "varchar(5)"},
                  {"isWellBaby", "bit"},
                  {"MotherIDNum", "varchar(20)"},
                  {"ERNum", "varchar(20)"},
                  {"ReferredTo", "varchar(100)"},
                  {"ReferredFrom", "varchar(100)"}},
                 {{"ix_tbPatient_IDNum", "IDNum", true},
                  {"ix_tbPatient_HospNum", "HospNum"},
                  {"ix_tbPatient_AdmDate", "AdmDate"},
                  {"ix_tbPatient_DcrDate", "DcrDate"},
                  {"ix_tbPatient_MotherIDNum", "MotherIDNum"}}});
    t.push_back({"Patient_Data",
                 "tbpatientDiagnosis",
                 {{"IDNum", "varchar(20)"}, {"DiagnosisID", "varchar(10)"}, {"DiagnosisType", "char(1)"}},
                 {{"ix_tbpatientDiagnosis_IDNum", "IDNum"}}});

    // ---- Patient_Data: out-patient and emergency visits
    t.push_back({"Patient_Data",
                 "tboutpatient",
                 {{"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"AdmDate", "datetime"},
                  {"PatientStatus", "varchar(5)"},
                  {"ERNum", "varchar(20)"},
                  {"ServiceID1", "varchar(10)"},
                  {"OPDStatus", "varchar(5)"},
                  {"DeathType", "varchar(5)"},
                  {"ReasonReferredTo", "varchar(100)"},
                  {"ReferredFrom", "varchar(100)"}},
                 {{"ix_tboutpatient_IDNum", "IDNum", true},
                  {"ix_tboutpatient_HospNum", "HospNum, AdmDate"},
                  {"ix_tboutpatient_AdmDate", "AdmDate"}}});
    t.push_back({"Patient_Data",
                 "tbOutPatientHistory",
                 {{"IDNum", "varchar(20)"}, {"DiagnosisID1", "varchar(10)"}, {"DiagnosisID2", "varchar(10)"}},
                 {{"ix_tbOutPatientHistory_IDNum", "IDNum"}}});

    // ---- Patient_Data: operations and infection surveillance
    t.push_back({"Patient_Data",
                 "tbORMasterFile",
                 {{"ORNum", "varchar(20)"},
                  {"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"OperationDate", "datetime"},
                  {"Category", "varchar(5)"},
                  {"OperationCode", "varchar(20)"},
                  {"Operation", "varchar(200)"}},
                 {{"ix_tbORMasterFile_OperationDate", "OperationDate"}}});
    t.push_back({"Patient_Data",
                 "tbInfectionSurveillance",
                 {{"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"TransDate", "datetime"},
                  {"DeviceType", "varchar(20)"},
                  {"DeviceDays", "int"},
                  {"InfectionType", "varchar(10)"}},
                 {}});

    // ---- Patient_Data: DOH profile, its classification lists, Section I, monthly log and setup
    t.push_back({"Patient_Data",
                 "tbDOH_HospitalInfo",
                 {{"HospitalID", "int"},
                  {"DOHhfhudcode", "varchar(50)"},
                  {"DOHServiceCapability", "int"},
                  {"DOHGeneral", "int"},
                  {"DOHSpecialty", "int"},
                  {"DOHSpecialtySpecify", "varchar(250)"},
                  {"DOHTraumaCapability", "int"},
                  {"DOHNatureOfOwnerShip", "int"},
                  {"DOHGovernment", "int"},
                  {"DOHNational", "int"},
                  {"DOHLocal", "int"},
                  {"DOHPrivate", "int"},
                  {"DOHOwnershipOthers", "varchar(250)"},
                  {"QMQualityMgmtType", "int"},
                  {"QMDescription", "varchar(250)"},
                  {"QMCertifyingBody", "varchar(250)"},
                  {"QMPhilHealthAccreditation", "int"},
                  {"QMValidityFrom", "datetime"},
                  {"QMValidityTo", "datetime"},
                  {"QMISOCertified", "int"},
                  {"QMInternationalAccreditation", "int"},
                  {"QMPCAHO", "int"},
                  {"QMInternationalValidityFrom", "datetime"},
                  {"QMInternationalValidityTo", "datetime"},
                  {"QMPHICValidityFrom", "datetime"},
                  {"QMPHICValidityTo", "datetime"},
                  {"QMPCAHOValidityFrom", "datetime"},
                  {"QMPCAHOValidityTo", "datetime"},
                  {"AuthorizedBeds", "int"},
                  {"ImplementingBeds", "int"},
                  {"AdditionalBeds", "int"}},
                 {}});
    t.push_back(lookup("tbDOH_ServiceCapability", "scCode", "scDesc"));
    t.push_back(lookup("tbDOH_ServiceCapability_General", "scgCode", "scgDesc"));
    t.push_back(lookup("tbDOH_ServiceCapability_Specialty", "scsCode", "scsDesc"));
    t.push_back(lookup("tbDOH_TraumaCapability", "tcCode", "tcDesc"));
    t.push_back(lookup("tbDOH_NatureOfOwnership", "noCode", "noDesc"));
    t.push_back(lookup("tbDOH_NatureOfOwnership_Government", "nogCode", "nogDesc"));
    t.push_back(lookup("tbDOH_NOO_Government_National", "nognCode", "nognDesc"));
    t.push_back(lookup("tbDOH_NOO_Government_Local", "noglCode", "noglDesc"));
    t.push_back(lookup("tbDOH_NatureOfOwnership_Private", "nopCode", "nopDesc"));
    t.push_back(lookup("tbDOH_QualityMgmtType", "qmCode", "qmDesc"));
    t.push_back(lookup("tbDOH_PhilHealthAccreditation", "qmpCode", "qmpDesc"));
    // Section I information as the legacy procedures keep it (flags stored as 1/0).
    t.push_back({"Patient_Data",
                 "tbDOH_SectionI",
                 {{"HealthFacilityName", "varchar(250)"},
                  {"CompleteAddress", "varchar(250)"},
                  {"Region", "varchar(100)"},
                  {"ContactNo", "varchar(100)"},
                  {"FaxNo", "varchar(100)"},
                  {"EmailAddress", "varchar(100)"},
                  {"IsBirthingHome", "int"},
                  {"IsInfirmary", "int"},
                  {"IsAcuteChronic", "int"},
                  {"IsCustodialPsychiatric", "int"},
                  {"IsFirstLevel", "int"},
                  {"IsSecondLevel", "int"},
                  {"IsThirdLevel", "int"},
                  {"IsSpecial", "int"},
                  {"SpecialSpecify", "varchar(250)"},
                  {"NatureOfOwnership", "int"},
                  {"OtherAgencySpecify", "varchar(250)"},
                  {"IsCertifiedISO", "int"},
                  {"CertifiedISOSpecify", "varchar(250)"},
                  {"IsPCAHO", "int"},
                  {"IsOtherCertifying", "int"},
                  {"OtherCertifyingSpecify", "varchar(250)"},
                  {"CertifiedISOValidity", "varchar(100)"},
                  {"PCAHOValidity", "varchar(100)"},
                  {"OtherCertifyingValidity", "varchar(100)"},
                  {"AuthorizedBed", "int"},
                  {"ActualBed", "int"},
                  {"AdditionalBed", "int"},
                  {"StreetAddress", "varchar(250)"},
                  {"Municipality", "varchar(100)"},
                  {"Province", "varchar(100)"}},
                 {}});
    t.push_back({"Patient_Data",
                 "tbMedNewDOHReportLog",
                 {{"ReportID", "varchar(20)"},
                  {"StartDate", "datetime"},
                  {"EndDate", "datetime"},
                  {"LastUpdatedDate", "datetime"}},
                 {{"ix_tbMedNewDOHReportLog_Range", "StartDate, EndDate"}}});
    t.push_back(
        {"Patient_Data",
         "tbMedNewDOHReportSetup",
         {{"PediaAge", "varchar(10)"}, {"NewbornCode", "varchar(10)"}, {"SurgeryCode", "varchar(10)"}},
         {}});

    // ---- Password
    t.push_back({"Password",
                 "tbHospitalInfo2",
                 {{"Specialty", "int"},
                  {"TraumaCapability", "int"},
                  {"LocalParticular", "varchar(50)"},
                  {"OwnershipGovOthers", "varchar(250)"},
                  {"OwnershipPrivateOthers", "varchar(250)"},
                  {"QMISOCertified", "int"},
                  {"QMIntlAccreditation", "int"},
                  {"QMPhicAccreditation", "int"},
                  {"QMPCAHO", "int"},
                  {"QMISOCertifiedValPeriod", "varchar(100)"},
                  {"QMIntlAccreditationValPeriod", "varchar(100)"},
                  {"QMPhicAccreditationValPeriod", "varchar(100)"},
                  {"QMPCAHOValPeriod", "varchar(100)"},
                  {"PhilhealthAccreditationParticular", "varchar(50)"}},
                 {}});

    // ---- Build_File: services, companies, ICD-10
    t.push_back({"Build_File",
                 "tbCoService",
                 {{"ServiceID", "varchar(10)"}, {"Service", "varchar(100)"}},
                 {{"ix_tbCoService_ServiceID", "ServiceID"}}});
    t.push_back({"Build_File",
                 "tbcoCompany",
                 {{"AccountNum", "varchar(20)"},
                  {"Company", "varchar(150)"},
                  {"Class", "varchar(5)"},
                  {"Address", "varchar(150)"}},
                 {{"ix_tbcoCompany_AccountNum", "AccountNum"}}});
    t.push_back({"Build_File",
                 "tbIcdDiagMain",
                 {{"Code", "varchar(10)"}, {"Description", "varchar(250)"}},
                 {{"ix_tbIcdDiagMain_Code", "Code"}}});

    // ---- Medicare: PhilHealth membership per admission
    t.push_back({"Medicare",
                 "tbMedActual",
                 {{"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"PHICNum", "varchar(20)"},
                  {"MemberType", "varchar(5)"}},
                 {{"ix_tbMedActual_IDNum", "IDNum"}}});

    // ---- Radiology
    t.push_back(
        {"Radiology", "tbXRRequest", imagingRequestColumns(), {{"ix_tbXRRequest_TransDate", "TransDate"}}});
    t.push_back(
        {"Radiology", "tbULRequest", imagingRequestColumns(), {{"ix_tbULRequest_TransDate", "TransDate"}}});
    t.push_back(
        {"Radiology", "tbCTRequest", imagingRequestColumns(), {{"ix_tbCTRequest_TransDate", "TransDate"}}});
    t.push_back(
        {"Radiology", "tbMRIRequest", imagingRequestColumns(), {{"ix_tbMRIRequest_TransDate", "TransDate"}}});
    t.push_back(
        {"Radiology", "tbnucmaster", imagingRequestColumns(), {{"ix_tbnucmaster_TransDate", "TransDate"}}});
    t.push_back({"Radiology",
                 "tbRadiologyRevenues",
                 {{"RevenueID", "varchar(5)"},
                  {"Description", "varchar(100)"},
                  {"RequestTable", "varchar(100)"},
                  {"DOHTesting", "int"}},
                 {}});

    // ---- Laboratory
    t.push_back({"Laboratory",
                 "tbLABMaster",
                 {{"RequestNum", "varchar(20)"},
                  {"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"RevenueID", "varchar(5)"},
                  {"SectionID", "varchar(5)"},
                  {"ItemID", "varchar(10)"},
                  {"RequestStatus", "varchar(1)"},
                  {"TransDate", "datetime"},
                  {"Amount", "decimal(18,2)"}},
                 {{"ix_tbLABMaster_TransDate", "TransDate"}}});

    // ---- Clinical_Area
    t.push_back({"Clinical_Area",
                 "tbCathLabMaster",
                 {{"RequestNum", "varchar(20)"},
                  {"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"RevenueID", "varchar(5)"},
                  {"Code", "varchar(10)"},
                  {"RequestStatus", "varchar(1)"},
                  {"TransDate", "datetime"},
                  {"Amount", "decimal(18,2)"}},
                 {{"ix_tbCathLabMaster_TransDate", "TransDate"}}});

    // ---- Accounting_RUR: chart of accounts with GL groups, and the journal
    t.push_back(
        {"Accounting_RUR",
         "tbGLAccount",
         {{"AccountCode", "varchar(20)"}, {"AccountTitle", "varchar(150)"}, {"GLGroup", "varchar(20)"}},
         {{"ix_tbGLAccount_AccountCode", "AccountCode", true}}});
    t.push_back({"Accounting_RUR",
                 "tbGLTransaction",
                 {{"VoucherNum", "varchar(20)"},
                  {"TransDate", "datetime"},
                  {"AccountCode", "varchar(20)"},
                  {"Amount", "decimal(18,2)"},
                  {"Particulars", "varchar(150)"}},
                 {{"ix_tbGLTransaction_TransDate", "TransDate"}}});

    // ---- Billing: accounts with their class (A) and charges by revenue code (B)
    t.push_back({"Billing",
                 "tbBillMaster",
                 {{"BillNum", "varchar(20)"},
                  {"IDNum", "varchar(20)"},
                  {"HospNum", "varchar(20)"},
                  {"CLASS", "varchar(20)"},
                  {"PatientType", "char(1)"},
                  {"BillDate", "datetime"}},
                 {{"ix_tbBillMaster_BillNum", "BillNum", true}, {"ix_tbBillMaster_BillDate", "BillDate"}}});
    t.push_back({"Billing",
                 "tbBillDetail",
                 {{"BillNum", "varchar(20)"},
                  {"IDNum", "varchar(20)"},
                  {"RevenueID", "varchar(5)"},
                  {"TransDate", "datetime"},
                  {"Amount", "decimal(18,2)"}},
                 {{"ix_tbBillDetail_BillNum", "BillNum"}, {"ix_tbBillDetail_TransDate", "TransDate"}}});
    // ---- Patient_Data: the monthly section tables
    t.insert(t.end(), monthlyReportTables().begin(), monthlyReportTables().end());
    return t;
}

} // namespace

const std::vector<TableDef>& hospitalTables()
{
    static const std::vector<TableDef> tables = makeHospitalTables();
    return tables;
}

} // namespace his
