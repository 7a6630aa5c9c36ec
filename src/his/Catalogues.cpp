/*
 * Holds the demo hospital's fixed code tables as function-local static lists of string literals.
 * Each function builds its list on the first call and returns that same list afterwards, so a
 * caller may keep the reference and the const char* pointers for the rest of the run.
 * writeCodeTables copies services, companies, ICD codes, radiology revenues and GL accounts into
 * database tables. Operations, lab items and the dx lists are not written there. Every code in the
 * dx lists has an entry in icdCodes.
 */
#include "his/Catalogues.h"

namespace his {

// Ids ascend numerically and then give the two letter ids. They are unique but not consecutive (15
// is absent, for one), so an id must be taken from an entry and cannot be computed from its
// position.
const std::vector<ServiceEntry>& services()
{
    // The language makes this initialization happen once, even under concurrent first calls. The
    // list then lives until program exit, and every later call returns the same object.
    static const std::vector<ServiceEntry> list{
        {"9", "GYNECOLOGY"},        {"10", "MEDICINE"},
        {"11", "CARDIOLOGY"},       {"12", "UROLOGY"},
        {"13", "NEWBORN"},          {"14", "PEDIATRICS"},
        {"16", "OBSTETRICS"},       {"20", "ENT"},
        {"23", "SURGERY"},          {"28", "GYNECOLOGIC ONCOLOGY"},
        {"30", "OPHTHALMOLOGY"},    {"31", "ORTHOPEDICS"},
        {"35", "PSYCHIATRY"},       {"53", "POSTNATAL"},
        {"150", "HEMODIALYSIS"},    {"ER", "EMERGENCY ROOM"},
        {"PT", "PHYSICAL THERAPY"},
    };
    return list;
}

// Account numbers run from C0001 to C0009 in order. Five of the nine are class "I"; the rest are
// "C" or "G".
const std::vector<CompanyEntry>& companies()
{
    static const std::vector<CompanyEntry> list{
        {"C0001", "MAXICARE HEALTHCARE CORPORATION", "I"},
        {"C0002", "INTELLICARE (ASALUS CORPORATION)", "I"},
        {"C0003", "MEDICARD PHILIPPINES, INC.", "I"},
        {"C0004", "PHILCARE, INC.", "I"},
        {"C0005", "VALUCARE HEALTH SYSTEMS, INC.", "I"},
        {"C0006", "SAN ISIDRO SUGAR MILLING CORPORATION", "C"},
        {"C0007", "PROVINCIAL GOVERNMENT OF TARLAC", "G"},
        {"C0008", "CENTRAL LUZON RURAL BANK", "C"},
        {"C0009", "DE LOS SANTOS TRUCKING SERVICES", "C"},
    };
    return list;
}

// Sorted by code, with each three-character category followed directly by its subdivisions, e.g.
// "J18" and then "J18.9". A90, A91, E86, I10 and W54 have no subdivision, and the dx lists use
// them as codes themselves.
const std::vector<IcdEntry>& icdCodes()
{
    // writeCodeTables writes every entry, so a code listed twice would be written twice.
    static const std::vector<IcdEntry> list{
        {"A01", "Typhoid and paratyphoid fevers"},
        {"A01.0", "Typhoid fever"},
        {"A09", "Diarrhoea and gastroenteritis of presumed infectious origin"},
        {"A09.9", "Gastroenteritis and colitis of unspecified origin"},
        {"A15", "Respiratory tuberculosis, bacteriologically and histologically confirmed"},
        {"A15.0", "Tuberculosis of lung, confirmed by sputum microscopy with or without culture"},
        {"A27", "Leptospirosis"},
        {"A27.9", "Leptospirosis, unspecified"},
        {"A41", "Other sepsis"},
        {"A41.9", "Sepsis, unspecified"},
        {"A90", "Dengue fever [classical dengue]"},
        {"A91", "Dengue haemorrhagic fever"},
        {"B34", "Viral infection of unspecified site"},
        {"B34.9", "Viral infection, unspecified"},
        {"C34", "Malignant neoplasm of bronchus and lung"},
        {"C34.9", "Bronchus or lung, unspecified"},
        {"C50", "Malignant neoplasm of breast"},
        {"C50.9", "Breast, unspecified"},
        {"D25", "Leiomyoma of uterus"},
        {"D25.9", "Leiomyoma of uterus, unspecified"},
        {"D64", "Other anaemias"},
        {"D64.9", "Anaemia, unspecified"},
        {"E11", "Non-insulin-dependent diabetes mellitus"},
        {"E11.9", "Non-insulin-dependent diabetes mellitus without complications"},
        {"E86", "Volume depletion"},
        {"H10", "Conjunctivitis"},
        {"H10.9", "Conjunctivitis, unspecified"},
        {"H66", "Suppurative and unspecified otitis media"},
        {"H66.9", "Otitis media, unspecified"},
        {"I10", "Essential (primary) hypertension"},
        {"I21", "Acute myocardial infarction"},
        {"I21.9", "Acute myocardial infarction, unspecified"},
        {"I50", "Heart failure"},
        {"I50.0", "Congestive heart failure"},
        {"I61", "Intracerebral haemorrhage"},
        {"I61.9", "Intracerebral haemorrhage, unspecified"},
        {"I63", "Cerebral infarction"},
        {"I63.9", "Cerebral infarction, unspecified"},
        {"J02", "Acute pharyngitis"},
        {"J02.9", "Acute pharyngitis, unspecified"},
        {"J06", "Acute upper respiratory infections of multiple and unspecified sites"},
        {"J06.9", "Acute upper respiratory infection, unspecified"},
        {"J18", "Pneumonia, organism unspecified"},
        {"J18.9", "Pneumonia, unspecified"},
        {"J44", "Other chronic obstructive pulmonary disease"},
        {"J44.9", "Chronic obstructive pulmonary disease, unspecified"},
        {"J45", "Asthma"},
        {"J45.9", "Asthma, unspecified"},
        {"K02", "Dental caries"},
        {"K02.9", "Dental caries, unspecified"},
        {"K29", "Gastritis and duodenitis"},
        {"K29.7", "Gastritis, unspecified"},
        {"K35", "Acute appendicitis"},
        {"K35.8", "Acute appendicitis, other and unspecified"},
        {"K40", "Inguinal hernia"},
        {"K40.9", "Unilateral or unspecified inguinal hernia, without obstruction or gangrene"},
        {"K80", "Cholelithiasis"},
        {"K80.2", "Calculus of gallbladder without cholecystitis"},
        {"L03", "Cellulitis"},
        {"L03.9", "Cellulitis, unspecified"},
        {"L30", "Other dermatitis"},
        {"L30.9", "Dermatitis, unspecified"},
        {"M54", "Dorsalgia"},
        {"M54.5", "Low back pain"},
        {"N18", "Chronic kidney disease"},
        {"N18.5", "Chronic kidney disease, stage 5"},
        {"N39", "Other disorders of urinary system"},
        {"N39.0", "Urinary tract infection, site not specified"},
        {"N83", "Noninflammatory disorders of ovary, fallopian tube and broad ligament"},
        {"N83.2", "Other and unspecified ovarian cysts"},
        {"N92", "Excessive, frequent and irregular menstruation"},
        {"N92.0", "Excessive and frequent menstruation with regular cycle"},
        {"O03", "Spontaneous abortion"},
        {"O03.9", "Spontaneous abortion, complete or unspecified, without complication"},
        {"O14", "Gestational [pregnancy-induced] hypertension with significant proteinuria"},
        {"O14.1", "Severe pre-eclampsia"},
        {"O20", "Haemorrhage in early pregnancy"},
        {"O20.0", "Threatened abortion"},
        {"O21", "Excessive vomiting in pregnancy"},
        {"O21.0", "Mild hyperemesis gravidarum"},
        {"O80", "Single spontaneous delivery"},
        {"O80.0", "Spontaneous vertex delivery"},
        {"O82", "Single delivery by caesarean section"},
        {"O82.0", "Delivery by elective caesarean section"},
        {"P07", "Disorders related to short gestation and low birth weight, not elsewhere classified"},
        {"P07.3", "Other preterm infants"},
        {"P21", "Birth asphyxia"},
        {"P21.9", "Birth asphyxia, unspecified"},
        {"P22", "Respiratory distress of newborn"},
        {"P22.0", "Respiratory distress syndrome of newborn"},
        {"P36", "Bacterial sepsis of newborn"},
        {"P36.9", "Bacterial sepsis of newborn, unspecified"},
        {"P59", "Neonatal jaundice from other and unspecified causes"},
        {"P59.9", "Neonatal jaundice, unspecified"},
        {"R10", "Abdominal and pelvic pain"},
        {"R10.4", "Other and unspecified abdominal pain"},
        {"R50", "Fever of other and unknown origin"},
        {"R50.9", "Fever, unspecified"},
        {"S06", "Intracranial injury"},
        {"S06.0", "Concussion"},
        {"S52", "Fracture of forearm"},
        {"S52.5", "Fracture of lower end of radius"},
        {"T14", "Injury of unspecified body region"},
        {"T14.1", "Open wound of unspecified body region"},
        {"W54", "Bitten or struck by dog"},
        {"Z00", "General examination and investigation of persons without complaint and reported diagnosis"},
        {"Z00.0", "General medical examination"},
        {"Z00.1", "Routine child health examination"},
        {"Z34", "Supervision of normal pregnancy"},
        {"Z34.9", "Supervision of normal pregnancy, unspecified"},
        {"Z37", "Outcome of delivery"},
        {"Z37.0", "Single live birth"},
        {"Z37.1", "Single stillbirth"},
        {"Z37.9", "Outcome of delivery, unspecified"},
        {"Z38", "Liveborn infants according to place of birth"},
        {"Z38.0", "Singleton, born in hospital"},
        {"Z39", "Postpartum care and examination"},
        {"Z39.2", "Routine postpartum follow-up"},
    };
    return list;
}

// The first nine entries are major (category "3" or "4") and the last eight are minor ("1" or
// "2"), so the major operations form a leading block.
const std::vector<OperationEntry>& operations()
{
    // Codes are text because their exact digits matter: "53.00" would lose its trailing zeros as a
    // number.
    static const std::vector<OperationEntry> list{
        {"47.09", "Appendectomy", "3"},
        {"51.23", "Laparoscopic cholecystectomy", "4"},
        {"74.1", "Low cervical cesarean section", "3"},
        {"68.49", "Total abdominal hysterectomy", "4"},
        {"65.29", "Ovarian cystectomy", "3"},
        {"53.00", "Unilateral repair of inguinal hernia", "3"},
        {"79.32", "Open reduction with internal fixation, radius and ulna", "3"},
        {"85.41", "Unilateral simple mastectomy", "4"},
        {"38.59", "Ligation and stripping of varicose veins", "3"},
        {"13.41", "Phacoemulsification and aspiration of cataract", "2"},
        {"28.3", "Tonsillectomy with adenoidectomy", "2"},
        {"69.09", "Dilation and curettage", "2"},
        {"66.32", "Bilateral tubal ligation", "2"},
        {"86.04", "Incision with drainage of skin and subcutaneous tissue", "1"},
        {"86.59", "Suture of skin and subcutaneous tissue", "1"},
        {"86.22", "Excisional debridement of wound", "1"},
        {"64.0", "Circumcision", "1"},
    };
    return list;
}

// Items are grouped by section in the order A, H, C, B, E, F, G, which is not alphabetical. Within
// section F the item codes do not ascend. Each item code appears once across all sections.
const std::vector<LabItem>& labItems()
{
    static const std::vector<LabItem> list{
        {"A", "101", 250}, // complete blood count
        {"A", "102", 80},  // platelet count
        {"H", "201", 100}, // fasting blood sugar
        {"H", "205", 80},  // creatinine
        {"H", "210", 50},  // lipid profile
        {"C", "150", 50},  // fecalysis
        {"B", "317", 140}, // urinalysis
        {"B", "320", 20},  // pregnancy test
        {"E", "262", 30},  // blood unit transfused
        {"E", "270", 30},  // HBsAg
        {"E", "275", 30},  // dengue NS1
        {"F", "287", 20},  // surgical pathology
        {"F", "238", 2},   // autopsy
        {"F", "253", 10},  // cytology (Pap smear)
        {"G", "301", 40},  // culture and sensitivity
        {"G", "305", 20},  // Gram stain
    };
    return list;
}

// The codes beginning 106 all carry ASF groups. A group can cover several accounts: EXP10 and
// EXP15 each cover two, so a group does not identify an account. The monthly amounts add up to
// 8,055,000. writeCodeTables writes only the code, title and group.
const std::vector<GlAccount>& glAccounts()
{
    static const std::vector<GlAccount> list{
        {"5010101", "Salaries and Wages - Regular", "EXP10", 2400000},
        {"5010102", "Salaries and Wages - Contractual", "EXP07", 650000},
        {"5010201", "Personnel Economic Relief Allowance", "EXP19", 120000},
        {"5010301", "SSS, PhilHealth and Pag-IBIG Contributions", "EXP01", 210000},
        {"5010401", "Overtime and Night Pay", "EXP10", 180000},
        {"5020301", "Drugs and Medicines Expenses", "EXP13", 1500000},
        {"5020302", "Medical, Dental and Laboratory Supplies Expenses", "EXP03", 900000},
        {"5020401", "Electricity Expenses", "1", 420000},
        {"5020402", "Water Expenses", "2", 85000},
        {"5020501", "Telephone and Internet Expenses", "EXP05", 45000},
        {"5021201", "Janitorial Services", "EXP15", 160000},
        {"5021202", "Security Services", "EXP15", 140000},
        {"5021301", "Repairs and Maintenance - Machinery and Equipment", "EXP08", 110000},
        {"5029901", "Other Maintenance and Operating Expenses", "EXP20", 95000},
        {"1060401", "Buildings", "ASF10", 350000},
        {"1060402", "Building Improvements", "ASF10-01", 120000},
        {"1060511", "Medical Equipment", "ASF12", 480000},
        {"1060601", "Motor Vehicles", "ASF14", 90000},
    };
    return list;
}

// Revenue ids are unique, but the request tables are not: XR and MM share Radiology..tbXRRequest,
// and AG, NM and FL share Radiology..tbnucmaster. dohTesting is not unique either, since NM and FL
// both hold 9.
const std::vector<RadiologyRevenue>& radiologyRevenues()
{
    static const std::vector<RadiologyRevenue> list{
        {"XR", "X-RAY", "Radiology..tbXRRequest", 1},
        {"US", "ULTRASOUND", "Radiology..tbULRequest", 2},
        {"CT", "CT-SCAN", "Radiology..tbCTRequest", 3},
        {"MI", "MRI", "Radiology..tbMRIRequest", 4},
        {"MM", "MAMMOGRAPHY", "Radiology..tbXRRequest", 5},
        {"AG", "ANGIOGRAPHY", "Radiology..tbnucmaster", 6},
        {"NM", "NUCLEAR MEDICINE", "Radiology..tbnucmaster", 9},
        {"FL", "FLUOROSCOPY", "Radiology..tbnucmaster", 9},
    };
    return list;
}

namespace dx {

// Codes for medicine patients. A code can sit in several kind lists; "J18.9" is in medicine,
// pediatrics and outpatient, so the lists overlap.
const std::vector<const char*>& medicine()
{
    // Compare these with IcdEntry::code by content: equal literals need not share an address.
    static const std::vector<const char*> list{"J18.9", "I10",   "E11.9", "A09.9", "A91",   "A90",   "N39.0",
                                               "A15.0", "I50.0", "I63.9", "J45.9", "J44.9", "N18.5", "A01.0",
                                               "A27.9", "K29.7", "D64.9", "I21.9", "A41.9", "C34.9", "I61.9"};
    return list;
}

// Shares several codes with medicine and adds codes medicine lacks, such as "H66.9", "J06.9" and
// the bare category "E86".
const std::vector<const char*>& pediatrics()
{
    static const std::vector<const char*> list{"J18.9", "A09.9", "A91", "J06.9", "J45.9",
                                               "B34.9", "R50.9", "E86", "H66.9", "A90"};
    return list;
}

// None of these eight codes is in medicine or pediatrics. S06.0, S52.5 and T14.1 reappear in
// emergency.
const std::vector<const char*>& surgery()
{
    static const std::vector<const char*> list{"K35.8", "K80.2", "S06.0", "S52.5",
                                               "K40.9", "L03.9", "T14.1", "C50.9"};
    return list;
}

// Three D and N codes, none of which appears in any other dx list.
const std::vector<const char*>& gynecology()
{
    static const std::vector<const char*> list{"D25.9", "N83.2", "N92.0"};
    return list;
}

// All O codes. O80.0 and O82.0, whose descriptions are deliveries, stay in icdCodes but are left
// out here.
const std::vector<const char*>& pregnancyWithoutDelivery()
{
    static const std::vector<const char*> list{"O20.0", "O14.1", "O03.9", "O21.0"};
    return list;
}

// All P codes. The Z37 and Z38 birth-outcome entries of icdCodes are not included.
const std::vector<const char*>& newbornPathologic()
{
    static const std::vector<const char*> list{"P07.3", "P59.9", "P22.0", "P36.9", "P21.9"};
    return list;
}

// At 17 codes, this is the longest list after medicine. It alone holds the Z00 examination codes.
const std::vector<const char*>& outpatient()
{
    static const std::vector<const char*> list{"J06.9", "I10",   "E11.9", "J02.9", "M54.5", "K02.9",
                                               "H10.9", "Z00.0", "Z00.1", "B34.9", "N39.0", "A09.9",
                                               "L30.9", "J45.9", "K29.7", "J18.9", "A15.0"};
    return list;
}

// Twelve codes mixing injuries with acute illnesses. W54, a bare category, appears in no other
// list.
const std::vector<const char*>& emergency()
{
    static const std::vector<const char*> list{"S06.0", "T14.1", "W54",   "A09.9", "R50.9", "J45.9",
                                               "I10",   "R10.4", "S52.5", "A91",   "I21.9", "I63.9"};
    return list;
}

} // namespace dx

} // namespace his
