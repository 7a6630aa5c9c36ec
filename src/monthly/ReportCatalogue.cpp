/*
 * Holds the fixed list of form sections and builds the statement text that the generation and its
 * log send to the database. reportCatalogue owns the entries, and findCatalogueEntry and
 * offeredTitles walk them in the same order. getSectionCode turns a title into the log key. The
 * call builders only join text: every value passes through db::quoted, and none of them executes
 * anything.
 */
#include "monthly/ReportCatalogue.h"

#include "db/Quote.h"

namespace monthly {

namespace {
using P = ReportParameters;
using O = Offering;
} // namespace

const std::vector<CatalogueEntry>& reportCatalogue()
{
    // The list is built once, on the first call, as a function-local static. findCatalogueEntry
    // hands out pointers into it, and those pointers stay valid for the rest of the run. Only the
    // first entry has no procedure, so generation logs that section but uploads nothing for it.
    static const std::vector<CatalogueEntry> entries{
        {"I. Hospital General Information", nullptr, false, "rptNewDOHHospitalGeneralInformation.rpt",
         P::Year, false, O::Always},
        {"I.3.4 Allocation of Beds", "sp_DOH_Upload_SectionI34", false, "rptNewDOHBedOccupancyRate.rpt",
         P::Dates, true, O::Never},
        {"I.9 Laboratory Services", "sp_DOH_Upload_SectionI9", true, "rptNewDOHLaboratoryServices.rpt",
         P::HospitalAndDates, false, O::Never},
        {"II. Hospital Operations. A.Summary of Patients in the Hospital", "sp_DOH_Upload_SectionII1", false,
         "rptNewDOHSummaryOfPatientsInHospital.rpt", P::Dates, true, O::Always},
        {"II. Hospital Operations. B. Discharges", "sp_DOH_Upload_SectionII21", false,
         "rptNewDOHInpatientDischargesByService.rpt", P::Dates, true, O::Always},
        {"II. B.1. Average Length of Stay (ALOS)", "sp_DOH_Upload_SectionII22", false,
         "rptNewDOHALOSAndMorbidity.rpt", P::Dates, true, O::Always},
        {"II. B.2. Top 10 Leading Causes of Morbidity", "sp_DOH_Upload_SectionII3", false,
         "rptNewDOHLeadingCausesOfMorbidity.rpt", P::Dates, true, O::Always},
        {"II. B.3 Total Number of Deliveries and B.4 Outpatient Visits",
         "sp_DOH_Upload_DeliveriesAndOutpatientVisits", false, "rptDeliveriesAndOutpatientVisits.rpt",
         P::Dates, true, O::Always},
        {"II. B.4 Emergency Visits, Testing, Other Services and Diseases Seen",
         "sp_DOH_Upload_ERTestingAndOthers", false, "rptERTestingAndOthers.rpt", P::Dates, true, O::Always},
        {"II. C. Deaths", "sp_DOH_Upload_SectionIII", false, "rptNewDOHDeathsNew.rpt", P::Dates, true,
         O::Always},
        {"II. C. Deaths 3.Top 10 Leading Causes of Mortality", "sp_DOH_Upload_SectionII7", false,
         "rptNewDOHLeadingCausesOfMortality.rpt", P::Dates, true, O::Always},
        {"II.8 Surgical Operations", "sp_DOH_Upload_SectionII8", true,
         "rptNewDOHSurgicalOperationsByMedicareType.rpt", P::Dates, true, O::Never},
        {"II.9.1 10 Leading Major Operations", "sp_DOH_Upload_SectionII91", false,
         "rptNewDOHTop10LeadingMajorOperation.rpt", P::Dates, true, O::Never},
        {"II.9.2 10 Leading Minor Operations", "sp_DOH_Upload_SectionII92", false,
         "rptNewDOHTop10LeadingMinorOperation.rpt", P::Dates, true, O::Never},
        // The layout's name is spelled so, "rtp".
        {"II. D. Health Associated Infections", "sp_DOH_Upload_HealthAssociatedInf", false,
         "rtpHealthAssociatedInf.rpt", P::Dates, true, O::Always},
        {"II. E. Surgical Operations", "sp_DOH_Upload_SurgicalProcedure", false, "rptSurgicalProcedure.rpt",
         P::Dates, true, O::Always},
        {"III.11.4 Leading Causes of Consultation (OPD)(OLD)", "sp_DOH_Upload_SectionIII114", true,
         "rptNewDOHLeadingCausesOfOPDConsultations.rpt", P::Dates, true, O::WhenConsultationCauses},
        {"II.9.3 10 Leading Causes of Emergency Cases(OLD)", "sp_DOH_Upload_SectionII103", true,
         "rptNewDOHLeadingCausesOfERCases.rpt", P::Dates, true, O::WhenERCases},
    };
    return entries;
}

const CatalogueEntry* findCatalogueEntry(const QString& title)
{
    // The comparison is exact and case-sensitive, so a title with extra blanks or different letter
    // case finds nothing and gets nullptr.
    for (const CatalogueEntry& entry : reportCatalogue())
        if (title == QLatin1String(entry.title)) return &entry;
    return nullptr;
}

QString getSectionCode(const QString& title)
{
    // A title without a blank is returned whole, and a title starting with a blank gives an empty
    // code. "II. C. Deaths" gives "II.", as do many other II titles, while "II.8 Surgical
    // Operations" gives "II.8".
    const qsizetype blank = title.indexOf(QLatin1Char(' '));
    return blank < 0 ? title : title.left(blank);
}

QStringList offeredTitles(const std::function<bool(const QString& title)>& isShown)
{
    QStringList titles;
    // isShown is called once per entry with the title as a QString. The result keeps catalogue
    // order whatever the filter decides.
    for (const CatalogueEntry& entry : reportCatalogue())
        if (isShown(entry.titleText())) titles << entry.titleText();
    return titles;
}

QString logUpdateCall(const QString& code, const QString& start, const QString& end)
{
    // The code and the two dates are joined with commas after the procedure name. The generation
    // passes the code from getSectionCode and the dates from getPeriodStartDate and
    // getPeriodEndDate.
    return QStringLiteral("Patient_Data..sp_DOH_Update_tbMedNewDOHReportLog ") + db::quoted(code) +
           QLatin1Char(',') + db::quoted(start) + QLatin1Char(',') + db::quoted(end);
}

QString logSearchCall(const QString& start, const QString& end)
{
    return QStringLiteral("Patient_Data..sp_DOH_Search_tbMedNewDOHReportLog ") + db::quoted(start) +
           QLatin1Char(',') + db::quoted(end);
}

QString setupSearchCall()
{
    return QStringLiteral("Patient_Data..sp_DOH_Search_tbMedNewDOHReportSetup");
}

QString uploadCall(const CatalogueEntry& entry, const QString& start, const QString& end, int uploadVersion)
{
    // For an entry without a procedure, procedureName is empty, leaving only the prefix and a
    // blank before the dates. generateMonthlyData never calls this for such an entry.
    QString call = QStringLiteral("Patient_Data..") + entry.procedureName() + QLatin1Char(' ') +
                   db::quoted(start) + QLatin1Char(',') + db::quoted(end);
    // For "I.9 Laboratory Services", whose entry takes the version, the default request version 2
    // appends ",2" after the quoted end date. Entries without the flag ignore uploadVersion.
    if (entry.uploadVersion) call += QLatin1Char(',') + QString::number(uploadVersion);
    return call;
}

} // namespace monthly
