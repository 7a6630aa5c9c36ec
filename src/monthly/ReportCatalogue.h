#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace monthly {

// The values a section's printed report takes, in field order.
enum class ReportParameters {
    Year,             // the selected year
    Dates,            // start and end date
    HospitalAndDates, // hospital name, address lines 1 and 2, start and end date
};

// Whether the builder lists a section by default; the process-wide report switches decide.
enum class Offering { Always, Never, WhenConsultationCauses, WhenERCases };

// One section of the monthly DOH form (ReportCatalogue).
struct CatalogueEntry
{
    const char* title;      // exact, case-sensitive
    const char* procedure;  // the upload procedure of Patient_Data; nullptr when none
    bool uploadVersion;     // the upload call carries UploadVersion after the two dates
    const char* reportFile; // the report layout, in the program folder
    ReportParameters parameters;
    bool header; // the layout has the KorvalReportHeader.rpt subreport
    Offering offering;

    QString titleText() const { return QLatin1String(title); }
    QString procedureName() const { return procedure ? QLatin1String(procedure) : QString(); }
};

// The eighteen sections in builder order.
const std::vector<CatalogueEntry>& reportCatalogue();

// The entry with exactly this title, or nullptr.
const CatalogueEntry* findCatalogueEntry(const QString& title);

// GetSectionCode: the title's text before its first blank ("I.3.4 Allocation of Beds" gives
// "I.3.4"); the key of the generation log. Several titles share "II.".
QString getSectionCode(const QString& title);

// The titles the builder lists, in catalogue order: those the switches show (isShown(title)).
QStringList offeredTitles(const std::function<bool(const QString& title)>& isShown);

// The statements of the generation and its log, exactly as the hospital database receives them.
QString logUpdateCall(const QString& code, const QString& start, const QString& end);
QString logSearchCall(const QString& start, const QString& end);
QString setupSearchCall();
// The upload call of an entry with a procedure: "Patient_Data..<procedure> '<start>','<end>'",
// followed by "," and uploadVersion for the entries that take it.
QString uploadCall(const CatalogueEntry& entry, const QString& start, const QString& end, int uploadVersion);

// The report header subreport's file.
inline const QString ReportHeaderFile = QStringLiteral("KorvalReportHeader.rpt");

} // namespace monthly
