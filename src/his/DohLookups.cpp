/*
 * Writes the fixed DOH classification lists into Patient_Data. Each list becomes one table, whose
 * rows number the descriptions from 1 in list order. The lists are built once, on first use, and
 * kept for the life of the program.
 */
#include "his/DohLookups.h"

#include "his/TableWriter.h"

#include <utility>
#include <vector>

namespace his {

namespace {

struct Lookup
{
    const char* table;
    std::vector<const char*> descriptions; // code k + 1 at index k
};

// The order within each list is the code order. Moving an entry changes the codes that stored
// profiles use as positions in these lists.
const std::vector<Lookup>& lookups()
{
    static const std::vector<Lookup> lists{
        {"tbDOH_ServiceCapability", {"General", "Specialty", "Infirmary"}},
        {"tbDOH_ServiceCapability_General", {"Level 1 Hospital", "Level 2 Hospital", "Level 3 Hospital"}},
        {"tbDOH_ServiceCapability_Specialty",
         {"Treats a particular disease", "Treats a particular organ", "Treats a particular class of patients",
          "Others"}},
        {"tbDOH_TraumaCapability", {"Trauma Capable", "Trauma Receiving", "Not Applicable"}},
        {"tbDOH_NatureOfOwnership", {"Government", "Private"}},
        {"tbDOH_NatureOfOwnership_Government", {"National", "Local", "State Universities and Colleges"}},
        {"tbDOH_NOO_Government_National", {"DOH Retained/Renationalized", "DILG-PNP", "DND-AFP", "DOJ"}},
        {"tbDOH_NOO_Government_Local", {"Province", "City", "Municipality", "District"}},
        {"tbDOH_NatureOfOwnership_Private",
         {"Single Proprietorship", "Partnership", "Corporation", "Religious", "Civic Organization",
          "Foundation", "Cooperative"}},
        {"tbDOH_QualityMgmtType",
         {"ISO Certified", "International Accreditation", "PhilHealth Accreditation", "PCAHO"}},
        {"tbDOH_PhilHealthAccreditation", {"Basic Participation", "Advanced Participation"}},
    };
    return lists;
}

} // namespace

void writeDohLookups(db::Connection& connection)
{
    for (const Lookup& lookup : lookups()) {
        // A new writer for each list, living only while that list's rows are added; the table
        // keeps the list's own name.
        TableWriter writer(connection, QStringLiteral("Patient_Data"), QLatin1String(lookup.table));
        // Pre-incremented below, so the first description gets code 1: in the service capability
        // list, "General" is 1 and "Infirmary" is 3.
        int code = 0;
        for (const char* description : lookup.descriptions)
            writer.add({++code, QLatin1String(description)});
    }
}

} // namespace his
