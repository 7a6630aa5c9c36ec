/*
 * Supplies the built-in default configuration as a compile-time array of rows, each holding a
 * Section number, a short title, a Data value and a name; defaultCatalogue hands it out as a
 * read-only span. writeCatalogueRows inserts the rows in array order. Data texts are passed on
 * verbatim, and many of them are SQL fragments: table names, IN lists, whole conditions, CASE
 * expressions ending in a comma so that they sit in a select list, and one condition that starts
 * with AND. Testing and imaging sections follow 12000 + 10 × item + part, so 12043 is item 4
 * (MRI), part 3, its include clause; the items run 1 to 8 and 10 to 19.
 */
#include "config/DefaultCatalogue.h"

#include <array>

namespace config {

namespace {

// clang-format off
constexpr std::array<CatalogueRow, 92> rows{{
    // Service types of chapter 5: service codes, each closed on both sides by a vertical bar.
    {5001, "5. ServiceType 1. Medicine", "|10|", "5 Service type for Medicine ex: |10|11| "},
    {5002, "5. ServiceType 2. Obstetrics", "|16|", "5 Service type for Obstetrics"},
    {5003, "5. ServiceType 3. Gynecology", "|9|28|", "5 Service type for Gynecology"},
    {5004, "5. ServiceType 4. Pediatrics", "|14|", "5 Service type for Pediatrics"},
    {5005, "5. ServiceType 56.SurgeryPedia", "|23|", "5 Service type for Surgery"},
    {5008, "5. ServiceType 89.Newborn", "|13|", "5 Service type for Newborn"},

    // Testing and imaging items of chapter 12: base + 1 request table, base + 2 revenue code,
    // base + 3 include clause.
    {12011, "X-Ray Request Table", "Radiology..tbXRRequest", ""},
    {12012, "X-Ray Revenue Code", "XR", ""},
    {12013, "X-Ray Include Clause", "swfin  <> 'C' AND Code NOT IN ('112','155')", ""},
    {12021, "Ultrasound Request Table", "Radiology..tbULRequest", ""},
    {12022, "Ultrasound Revenue Code", "US", ""},
    {12023, "UltrasoundInclude Clause", "swfin  <> 'C'", ""},
    {12031, "CT-Scan Request Table", "Radiology..tbCTRequest", ""},
    {12032, "CT-Scan Revenu Codee", "CT", ""},
    {12033, "CT-Scan Include Clause", "swfin  <> 'C'", ""},
    {12041, "MRI Request Table", "Radiology..tbMRIRequest", ""},
    {12042, "MRI Revenue Code", "MI", ""},
    {12043, "MRI Include Clause", "swfin  <> 'C'", ""},
    {12051, "Mammography Request Table", "Radiology..tbXRRequest", ""},
    {12052, "Mammography Revenue Code", "XR", ""},
    {12053, "Mammography Include Clause", "Code IN ('112')", ""},
    {12061, "Cathlab Request Table", "Clinical_Area..tbCathLabMaster", ""},
    {12062, "Cathlab Revenue Code", "CQ", ""},
    {12063, "Cathlab Include Clause", "RequestStatus = 'W'", ""},
    {12071, "Linear Accelerator Request Table", "", ""},
    {12072, "Linear Accelerator Revenue Code", "", ""},
    {12073, "Linear AcceleratorInclude Clause", "", ""},
    {12081, "Dental Request Table", "Radiology..tbXRRequest", ""},
    {12082, "Dental Revenue Code", "XR", ""},
    {12083, "Dental Include Clause", "Code IN ('155') AND swfin  <> 'C'", ""},
    {12101, "Urinalysis Request Table", "LABORATORY..tbLABMaster", ""},
    {12102, "Urinalysis Revenue Code", "LB", ""},
    {12103, "Urinalysis Include Clause", "SectionID NOT IN ('A','C','H') AND RequestStatus = 'W' AND ItemID='317'", ""},
    {12111, "Fecalysis Request Table", "LABORATORY..tbLABMaster", ""},
    {12112, "Fecalysis Revenue Code", "LB", ""},
    {12113, "Fecalysis Include Clause", "SectionID IN ('C') AND RequestStatus = 'W'", ""},
    {12121, "Hematology Request Table", "LABORATORY..tbLABMaster", ""},
    {12122, "Hematology Revenue Code", "LB", ""},
    {12123, "Hematology Include Clause", "SectionID IN ('A') AND RequestStatus = 'W'", ""},
    {12131, "Clinical Chemistry Request Table", "LABORATORY..tbLABMaster", ""},
    {12132, "Clinical Chemistry Revenue Code", "LB", ""},
    {12133, "Clinical Chemistry Include Clause", "SectionID IN ('H') AND RequestStatus = 'W'", ""},
    {12141, "Immunology Request Table", "LABORATORY..tbLABMaster", ""},
    {12142, "Immunology Revenue Code", "LB", ""},
    {12143, "Immunology Include Clause", "SectionID IN ('E') AND RequestStatus = 'W' AND ItemId NOT IN ('262')", ""},
    {12151, "Microbiology Request Table", "LABORATORY..tbLABMaster", ""},
    {12152, "Microbiology Revenue Code", "LB", ""},
    {12153, "Microbiology Include Clause", "SectionID IN ('G') AND RequestStatus = 'W'", ""},
    {12161, "Surgical Pathology Request Table", "LABORATORY..tbLABMaster", ""},
    {12162, "Surgical Pathology Revenue Code", "LB", ""},
    {12163, "Surgical Pathology Include Clause", "SectionID IN ('F') AND ItemId IN ('287')", ""},
    {12171, "Autopsy Table", "LABORATORY..tbLABMaster", ""},
    {12172, "Autopsy Revenue Code", "LB", ""},
    {12173, "Autopsy Include Clause", "SectionID IN ('F') AND ItemId IN ('238')", ""},
    {12181, "Cytology Table", "LABORATORY..tbLABMaster", ""},
    {12182, "Cytology Revenue Code", "LB", ""},
    {12183, "Cytology Include Clause", "SectionID IN ('F') AND ItemId IN ('253')", ""},
    {12191, "Number of Blood units Transfused Request Table", "LABORATORY..tbLABMaster", ""},
    {12192, "Number of Blood units Transfused Revenue Code", "LB", ""},
    {12193, "Number of Blood units Include Clause", "SectionID IN ('E') AND ItemId IN ('262')", ""},

    // Entries the chapter scripts receive through their numbered markers.
    {8001, "8. InFacilityDeliveries Include", "AND SUBSTRING(C.DiagnosisID,1,3) in('O82','O80')", "8. InFacilityDeliveries ICD Codes"},
    {1, "General Medicine Service", "('10')", ""},
    {2, "Newborn Service", "('13')", ""},
    {3, "Pediatrics Service", "('14')", ""},
    {4, "Surgical Service", "('23')", ""},
    {5, "Pedia Age", "14", ""},
    {6, "OR Services Revenue", " IN ('OR')", ""},
    {9001, "9.ServiceType   1NonSurgical", "ServiceID1 not in('23','10','14','13')", ""},
    {13001, "13.ERClassification 1.ER to Inpatient", "   OpdStatus IN ('R')", ""},
    {14001, "14.DeathType 1Neonatal", "Case When IsNull(DeathType, '13') In ('3','4','5','6') Then 1 Else 0 End [Neonatal Death],", ""},
    {14002, "14.DeathType 2Infant", "Case When IsNull(DeathType, '13') IN ('7') Then 1 Else 0 End [Infant Death],", ""},
    {14003, "14.DeathType 3Maternal", "Case When IsNull(DeathType, '13') IN ('8') Then 1 Else 0 End [Maternal Death],", ""},
    {14004, "14.DeathType 4DOA", "Case When IsNull(DeathType, '13') in ('11') Then 1 Else 0 End [DOA],", ""},
    {14011, "14.ServiceType 1Newborn", "Case when ServiceID In ('13') then 1 else 0 end as [NewBornDeaths]", ""},
    {17001, "17.ORCategory 1MajorOperation  ", "(tbORMasterFile.Category IN ('3') OR tbORMasterFile.Category  IN('4'))", ""},
    {18001, "18.ORCategory 1MinorOperation", "IN ('1','2')", ""},
    {21001, "21.GLGroup 1SalaryWages", "IN ('EXP10','EXP07')", ""},
    {21002, "21.GLGroup 2EmployeeBenefit", "IN ('EXP01','EXP19')", ""},
    {21003, "21.GLGroup 3AmountMeds", "IN ('EXP13')", ""},
    {21004, "21.GLGroup 4AmountMedSupplies", "IN ('EXP03')", ""},
    {21005, "21.GLGroup 5AmountUtilities", "IN ('1','2')", ""},
    {21006, "21.GLGroup 6AmountNonMedService", "NOT IN ('EXP01', 'EXP19', 'EXP10', 'EXP07', 'EXP03','EXP13')", ""},
    {21007, "21.GLGroup 7AmountInfrastracture", "IN ('ASF10','ASF10-01')", ""},
    {21008, "21.GLGroup 8AmountEquiptment", "IN ('ASF12')", ""},
    {22001, "22.Class 1PHICClass", "A.CLASS IN('H')", ""},
    {22002, "22.Class 2Private", "A.CLASS IN('I')", ""},
    {22003, "22.Class 3OthersExempt", "A.CLASS NOT IN ('I','R','H')", ""},
    {22004, "22.Class 4DOH", "A.CLASS IN('DOH')", ""},
    {22005, "22.Class 5LG", "A.CLASS IN('LG')", ""},
    {22006, "22.Class 6PrivateDonation", "A.CLASS IN('PRIVATEDONATION')", ""},
    {22007, "22.Class 7Donor", "A.CLASS IN('DONOR')", ""},
    {22011, "22.RevenueID 1Other", "B.RevenueID in ('SD','SF')", ""},
}};
// clang-format on

} // namespace

// The array size must equal the number of rows. There are 92 now: 6 service types, 54 testing and
// imaging items (18 items of three parts) and 32 other entries. More initializers than the size do
// not compile, and fewer leave trailing rows value-initialized, with Section 0 and null texts.
// Every Section number must differ from the others, because the table's unique index over Section
// refuses a duplicate and writeDefaultConfig then rolls back the whole write.
std::span<const CatalogueRow> defaultCatalogue()
{
    // The span covers a namespace-scope array that lives for the whole program, so callers may
    // keep it. Its texts are UTF-8 literals, and the store turns them into QString with fromUtf8.
    // Inner and trailing blanks, as in the title of 17001 or the Data " IN ('OR')" of section 6,
    // are part of the text and are passed to the table as they are. Rows with an empty Data, such
    // as the linear accelerator items 12071 to 12073, are still written, with empty Data.
    return rows;
}

} // namespace config
