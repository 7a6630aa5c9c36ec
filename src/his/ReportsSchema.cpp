/*
 * Builds, once, the definitions of the Reports database's annual tables and hands them out through
 * reportsAnnualTables. Each table is a TableDef in the Reports database with no indexes, whose
 * columns begin with the hfhudcode facility column. annual() wraps a field list with that column
 * in front and ReportingYear behind it. dischargeColumns, morbidityColumns and operationColumns
 * supply the layouts that pairs of tables share. makeReportsTables lists the twenty tables in
 * chapter order. SchemaSql.cpp pairs the i-th table with the i-th entry of its chapter array, so
 * inserting, removing or reordering a table here changes which chapter number the generated script
 * prints.
 */
#include "his/Schema.h"

namespace his {

namespace {

// The annual tables mirror the DOH online report's operations: hfhudcode first, then the
// operation's fields in its order, with ReportingYear where the operation has reportingyear
// (last unless the operation places it elsewhere).
constexpr ColumnDef facility{"hfhudcode", "varchar(50)"};
// annual() appends this column last to every table it builds; tbDohGeneralClassification is
// written out by hand so it can place the column before OwnershipOthers.
constexpr ColumnDef year{"ReportingYear", "varchar(4)"};

// T-SQL type strings shared by the field lists below. bracketedType later rewrites them for
// scripts, e.g. "decimal(18,2)" becomes "[decimal](18, 2)" and "int" becomes "[int]".
constexpr const char* count = "int";
constexpr const char* amount = "decimal(18,2)";
constexpr const char* text = "varchar(250)";
constexpr const char* code = "varchar(20)";

// Assembles a Reports table as facility column, then the given fields in order, then
// ReportingYear. For example tbDohBedCapacity comes out as hfhudcode, Abc, ImplementingBeds, Bor,
// ReportingYear. The index list is left empty, so createIndexSql produces no statements for these
// tables.
TableDef annual(const char* name, std::vector<ColumnDef> fields)
{
    std::vector<ColumnDef> columns{facility};
    // Copies the fields after hfhudcode in the order given; the field list is taken by value, so
    // the caller's initializer list is not modified.
    columns.insert(columns.end(), fields.begin(), fields.end());
    columns.push_back(year);
    // Brace-initialises TableDef in member order: database, name, columns, indexes.
    return {"Reports", name, std::move(columns), {}};
}

// Discharges by type of service (chapters 5 and 6): the first column names the service.
std::vector<ColumnDef> dischargeColumns(ColumnDef service)
{
    // The caller's service column comes first and twenty identical columns follow: nineteen counts
    // and a text Remarks. That lets the specialty table key on an int TypeOfService code while the
    // others table keys on a free-text service name, with the rest of the layout unchanged.
    return {service,
            {"NoPatients", count},
            {"TotalLengthStay", count},
            {"NpPay", count},
            {"NPHServiceCharity", count},
            {"NPHTotal", count},
            {"PHPay", count},
            {"PHService", count},
            {"PHTotal", count},
            {"HMO", count},
            {"OWWA", count},
            {"RecoveredImproved", count},
            {"Transferred", count},
            {"HAMA", count},
            {"Absconded", count},
            {"UnImproved", count},
            {"DeathsBelow48", count},
            {"DeathsOver48", count},
            {"TotalDeaths", count},
            {"TotalDischarges", count},
            {"Remarks", text}};
}

// Leading causes by age group and sex (chapters 7 and 15).
std::vector<ColumnDef> morbidityColumns()
{
    // The description comes first. Then male and female counts follow for sixteen age bands: under
    // 1, 1-4, five-year bands up to 65-69, and 70 and over. Sex subtotals and a grand total
    // follow, and the ICD-10 code and category come last. The discharge morbidity table and the
    // mortality table share this exact layout.
    return {{"ICD10Desc", text}, {"MUnder1", count},     {"FUnder1", count},   {"M1To4", count},
            {"F1To4", count},    {"M5To9", count},       {"F5To9", count},     {"M10To14", count},
            {"F10To14", count},  {"M15To19", count},     {"F15To19", count},   {"M20To24", count},
            {"F20To24", count},  {"M25To29", count},     {"F25To29", count},   {"M30To34", count},
            {"F30To34", count},  {"M35To39", count},     {"F35To39", count},   {"M40To44", count},
            {"F40To44", count},  {"M45To49", count},     {"F45To49", count},   {"M50To54", count},
            {"F50To54", count},  {"M55To59", count},     {"F55To59", count},   {"M60To64", count},
            {"F60To64", count},  {"M65To69", count},     {"F65To69", count},   {"M70Over", count},
            {"F70Over", count},  {"MSubtotal", count},   {"FSubtotal", count}, {"GrandTotal", count},
            {"ICD10Code", code}, {"ICD10Category", text}};
}

// Code, name and count of an operation; the major and minor operation tables use the same three
// columns.
std::vector<ColumnDef> operationColumns()
{
    return {{"OperationCode", code}, {"SurgicalOperation", text}, {"Number", count}};
}

// The push order is the chapter order the reports script relies on. Changing it without changing
// the chapter array in SchemaSql.cpp mislabels the generated chapters.
std::vector<TableDef> makeReportsTables()
{
    std::vector<TableDef> t;
    // Chapter 1: the operation places reportingyear before ownershipothers.
    t.push_back({"Reports",
                 "tbDohGeneralClassification",
                 {facility,
                  {"ServiceCapability", count},
                  {"General", count},
                  {"Specialty", count},
                  {"SpecialtySpecify", text},
                  {"TraumaCapability", count},
                  {"NatureOfOwnership", count},
                  {"Government", count},
                  {"National", count},
                  {"Local", count},
                  {"Private", count},
                  year,
                  {"OwnershipOthers", text}},
                 {}});
    // From here on every table goes through annual(), so hfhudcode is first and ReportingYear is
    // last in each of them.
    t.push_back(annual("tbDohQualityManagement", {{"QualityMgmtType", count},
                                                  {"Description", text},
                                                  {"CertifyingBody", text},
                                                  {"PhilHealthAccreditation", count},
                                                  {"ValidityFrom", code},
                                                  {"ValidityTo", code}}));
    // Bor is the one decimal(18,2) column of this table; the other two fields are int counts.
    t.push_back(annual("tbDohBedCapacity", {{"Abc", count}, {"ImplementingBeds", count}, {"Bor", amount}}));
    t.push_back(annual("tbDohSummaryOfPatients", {{"TotalInPatients", count},
                                                  {"TotalNewborn", count},
                                                  {"TotalDischarges", count},
                                                  {"TotalPad", count},
                                                  {"TotalIbd", count},
                                                  {"TotalInpatientTransTo", count},
                                                  {"TotalInPatientTransFrom", count},
                                                  {"TotalPatientsRemaining", count}}));
    // Both discharge tables use dischargeColumns. Only the leading service column differs: an int
    // here, a varchar(250) in the next table.
    t.push_back(annual("tbDohDischargesSpecialty", dischargeColumns({"TypeOfService", count})));
    t.push_back(
        annual("tbDohDischargesSpecialtyOthers", dischargeColumns({"OtherTypeOfServiceSpecify", text})));
    // Same column list as tbDohOperationsMortalityDeaths below, since both call morbidityColumns.
    t.push_back(annual("tbDohDischargesMorbidity", morbidityColumns()));
    t.push_back(annual("tbDohDischargesNumberDeliveries", {{"TotalIfDelivery", count},
                                                           {"TotalLbvDelivery", count},
                                                           {"TotalLbcDelivery", count},
                                                           {"TotalOtherDelivery", count}}));
    t.push_back(annual("tbDohDischargesOPV", {{"NewPatient", count},
                                              {"Revisit", count},
                                              {"Adult", count},
                                              {"Pediatric", count},
                                              {"AdultGeneralMedicine", count},
                                              {"SpecialtyNonSurgical", count},
                                              {"Surgical", count},
                                              {"Antenatal", count},
                                              {"PostNatal", count}}));
    // The OPD and ER tables share a shape: consultation text, a count, then the ICD-10 code and
    // category.
    t.push_back(annual(
        "tbDohDischargesOPD",
        {{"OPDConsultations", text}, {"Number", count}, {"ICD10Code", code}, {"ICD10Category", text}}));
    t.push_back(
        annual("tbDohDischargesER",
               {{"ERConsultations", text}, {"Number", count}, {"ICD10Code", code}, {"ICD10Category", text}}));
    t.push_back(
        annual("tbDohDischargesTesting", {{"TestingGroup", count}, {"Testing", count}, {"Number", count}}));
    t.push_back(annual("tbDohDischargesEV", {{"EmergencyVisits", count},
                                             {"EmergencyVisitsAdult", count},
                                             {"EmergencyVisitsPediatric", count},
                                             {"EvFromFacilityToAnother", count},
                                             {"EvToFacilityFromAnother", count}}));
    // Counts are int, while the two rate columns are decimal(18,2). The net rate's numerator and
    // denominator are kept as separate int columns next to it.
    t.push_back(annual("tbDohOperationsDeaths", {{"TotalDeaths", count},
                                                 {"TotalDeaths48Down", count},
                                                 {"TotalDeaths48Up", count},
                                                 {"TotalErDeaths", count},
                                                 {"TotalDoa", count},
                                                 {"TotalStillBirths", count},
                                                 {"TotalNeonatalDeaths", count},
                                                 {"TotalMaternalDeaths", count},
                                                 {"TotalDeathsNewborn", count},
                                                 {"TotalDischargeDeaths", count},
                                                 {"GrossDeathRate", amount},
                                                 {"NdrNumerator", count},
                                                 {"NdrDenominator", count},
                                                 {"NetDeathRate", amount}}));
    // Reuses the morbidity layout of tbDohDischargesMorbidity for deaths.
    t.push_back(annual("tbDohOperationsMortalityDeaths", morbidityColumns()));
    // Each infection measure appears as a count, its exposure total and a decimal(18,2) result
    // column.
    t.push_back(annual("tbDohOperationsHAI", {{"NumHai", count},
                                              {"NumDischarges", count},
                                              {"InfectionRate", amount},
                                              {"PatientNumVap", count},
                                              {"TotalVentilatorDays", count},
                                              {"ResultVap", amount},
                                              {"PatientNumBsi", count},
                                              {"TotalNumCentralLine", count},
                                              {"ResultBsi", amount},
                                              {"PatientNumUti", count},
                                              {"TotalCatheterDays", count},
                                              {"ResultUti", amount},
                                              {"NumSsi", count},
                                              {"TotalProceduresDone", count},
                                              {"ResultSsi", amount}}));
    // The major and minor operation tables are identical apart from their names.
    t.push_back(annual("tbDohOperationsMajorOpt", operationColumns()));
    t.push_back(annual("tbDohOperationsMinorOpt", operationColumns()));
    // Every money column, subtotals and GrandTotal included, is decimal(18,2). The totals are
    // ordinary columns, not computed ones.
    t.push_back(annual("tbDohExpenses", {{"SalariesWages", amount},
                                         {"EmployeeBenefits", amount},
                                         {"Allowances", amount},
                                         {"TotalPs", amount},
                                         {"TotalAmountMedicine", amount},
                                         {"TotalAmountMedicalSupplies", amount},
                                         {"TotalAmountUtilities", amount},
                                         {"TotalAmountNonMedicalService", amount},
                                         {"TotalMooe", amount},
                                         {"AmountInfrastructure", amount},
                                         {"AmountEquipment", amount},
                                         {"TotalCo", amount},
                                         {"GrandTotal", amount}}));
    // Income by source, each decimal(18,2), ending in a stored GrandTotal column.
    t.push_back(annual("tbDohRevenues", {{"AmountFromDoh", amount},
                                         {"AmountFromLgu", amount},
                                         {"AmountFromDonor", amount},
                                         {"AmountFromPrivateOrg", amount},
                                         {"AmountFromPhilhealth", amount},
                                         {"AmountFromPatient", amount},
                                         {"AmountFromReimbursement", amount},
                                         {"AmountFromOtherSources", amount},
                                         {"GrandTotal", amount}}));
    return t;
}

} // namespace

// The function-local static is built on the first call, and the language makes that initialisation
// thread-safe. It lives until the program exits, so the pointers that allTables and findTable hand
// out into it stay valid.
const std::vector<TableDef>& reportsAnnualTables()
{
    static const std::vector<TableDef> tables = makeReportsTables();
    return tables;
}

} // namespace his
