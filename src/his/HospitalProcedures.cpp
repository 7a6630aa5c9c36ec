/*
 * Emulates a handful of the hospital system's SQL Server stored procedures on the embedded engine.
 * registerProcedures binds each procedure name, under its database, to a handler that receives the
 * connection and the call's arguments. Every handler first checks the argument count, failing with
 * SQL Server's own error text, and converts its arguments the way SQL Server would. The handlers
 * that write change their tables inside a transaction of their own and return nothing; the others
 * return the text of a SELECT.
 */
#include "common/SqlDate.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "db/RowSource.h"
#include "his/DemoHospital.h"

#include <QDateTime>

namespace his {

namespace {

// SQL Server's answers to a call with the wrong number of arguments.
void requireArguments(const QString& procedure, const QVariantList& args, int count)
{
    // Too many arguments is tested first. Too few names the first missing parameter by its
    // position, so two arguments given where three are needed gives '@p3'.
    if (args.size() > count)
        throw db::Error(
            QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(procedure));
    if (args.size() < count) {
        throw db::Error(
            QStringLiteral("Procedure or function '%1' expects parameter '@p%2', which was not supplied.")
                .arg(procedure)
                .arg(args.size() + 1));
    }
}

// A date argument ('03/01/2024') in the stored form; an argument that is no date fails as the
// conversion to datetime fails in SQL Server.
QString dateArgument(const QVariant& value)
{
    // Any form the shared date parser accepts is turned into the stored form, so the dates that
    // are written and the dates that are compared match as text.
    const QString text = db::valueText(value);
    const std::optional<QDateTime> date = common::sqldate::parse(text);
    if (!date) {
        throw db::Error(
            QStringLiteral("Conversion failed when converting date and/or time from character string: '%1'.")
                .arg(text));
    }
    return common::sqldate::toIso(*date);
}

// A whole-number argument: a bare number, or text converted as SQL Server converts varchar to
// int (blanks around it allowed, an empty text is 0, anything else fails).
qlonglong integerArgument(const QVariant& value)
{
    // Null, empty or blank values all give 0. " 42 " gives 42, while "4x", or a number outside
    // qlonglong's range, throws.
    if (value.isNull()) return 0;
    const QString text = db::valueText(value).trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok) {
        throw db::Error(
            QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                .arg(text));
    }
    return number;
}

// The Section I information in the order of sp_DOH_Upload_SectionI's arguments; true for the
// columns that hold numbers.
struct SectionIColumn
{
    const char* name;
    // True sends the argument through integerArgument; false stores it as text.
    bool number;
};

// The position of each entry is its argument position: the i-th argument fills this column, and
// the size of the list is the required argument count.
const std::vector<SectionIColumn>& uploadOrder()
{
    static const std::vector<SectionIColumn> columns{
        {"Region", false},
        {"ContactNo", false},
        {"FaxNo", false},
        {"EmailAddress", false},
        {"IsBirthingHome", true},
        {"IsInfirmary", true},
        {"IsAcuteChronic", true},
        {"IsCustodialPsychiatric", true},
        {"IsFirstLevel", true},
        {"IsSecondLevel", true},
        {"IsThirdLevel", true},
        {"IsSpecial", true},
        {"SpecialSpecify", false},
        {"NatureOfOwnership", true},
        {"OtherAgencySpecify", false},
        {"IsCertifiedISO", true},
        {"CertifiedISOSpecify", false},
        {"IsPCAHO", true},
        {"IsOtherCertifying", true},
        {"OtherCertifyingSpecify", false},
        {"CertifiedISOValidity", false},
        {"PCAHOValidity", false},
        {"OtherCertifyingValidity", false},
        {"AuthorizedBed", true},
        {"ActualBed", true},
        {"AdditionalBed", true},
        {"HealthFacilityName", false},
        {"CompleteAddress", false},
        {"StreetAddress", false},
        {"Municipality", false},
        {"Province", false},
    };
    return columns;
}

// The result columns of sp_DOH_Report_Section1, in order; the Is... flags come back as "X" or
// an empty text.
const QStringList& reportColumns()
{
    // This order, not uploadOrder's, decides the result columns. The two lists differ only in that
    // HealthFacilityName and CompleteAddress come first here.
    static const QStringList columns{QStringLiteral("HealthFacilityName"),
                                     QStringLiteral("CompleteAddress"),
                                     QStringLiteral("Region"),
                                     QStringLiteral("ContactNo"),
                                     QStringLiteral("FaxNo"),
                                     QStringLiteral("EmailAddress"),
                                     QStringLiteral("IsBirthingHome"),
                                     QStringLiteral("IsInfirmary"),
                                     QStringLiteral("IsAcuteChronic"),
                                     QStringLiteral("IsCustodialPsychiatric"),
                                     QStringLiteral("IsFirstLevel"),
                                     QStringLiteral("IsSecondLevel"),
                                     QStringLiteral("IsThirdLevel"),
                                     QStringLiteral("IsSpecial"),
                                     QStringLiteral("SpecialSpecify"),
                                     QStringLiteral("NatureOfOwnership"),
                                     QStringLiteral("OtherAgencySpecify"),
                                     QStringLiteral("IsCertifiedISO"),
                                     QStringLiteral("CertifiedISOSpecify"),
                                     QStringLiteral("IsPCAHO"),
                                     QStringLiteral("IsOtherCertifying"),
                                     QStringLiteral("OtherCertifyingSpecify"),
                                     QStringLiteral("CertifiedISOValidity"),
                                     QStringLiteral("PCAHOValidity"),
                                     QStringLiteral("OtherCertifyingValidity"),
                                     QStringLiteral("AuthorizedBed"),
                                     QStringLiteral("ActualBed"),
                                     QStringLiteral("AdditionalBed"),
                                     QStringLiteral("StreetAddress"),
                                     QStringLiteral("Municipality"),
                                     QStringLiteral("Province")};
    return columns;
}

// Replaces the log row of one report and period. It deletes any row with the same ReportID and
// dates, then inserts one stamped with the current local time, both in one transaction, so a
// failure keeps the old row. Calling it twice still leaves a single row.
std::optional<QString> updateReportLog(db::Connection& connection, const QVariantList& args)
{
    requireArguments(QStringLiteral("sp_DOH_Update_tbMedNewDOHReportLog"), args, 3);
    const QString code = db::valueText(args[0]);
    const QString start = dateArgument(args[1]);
    const QString end = dateArgument(args[2]);
    QDateTime now = QDateTime::currentDateTime();
    now = now.addMSecs(-now.time().msec()); // stored to the second
    db::Connection::Transaction transaction(connection);
    connection.run(
        QStringLiteral("DELETE FROM Patient_Data..tbMedNewDOHReportLog WHERE ReportID = ? AND StartDate = ? "
                       "AND EndDate = ?"),
        {code, start, end});
    connection.run(
        QStringLiteral("INSERT INTO Patient_Data..tbMedNewDOHReportLog (ReportID, StartDate, EndDate, "
                       "LastUpdatedDate) VALUES (?, ?, ?, ?)"),
        {code, start, end, common::sqldate::toIso(now)});
    transaction.commit();
    return std::nullopt;
}

std::optional<QString> searchReportLog(db::Connection&, const QVariantList& args)
{
    // Both dates are normalized and quoted into the statement; a date that cannot be parsed throws
    // before any SQL is built.
    requireArguments(QStringLiteral("sp_DOH_Search_tbMedNewDOHReportLog"), args, 2);
    return QStringLiteral("SELECT ReportID, LastUpdatedDate FROM Patient_Data..tbMedNewDOHReportLog "
                          "WHERE StartDate = %1 AND EndDate = %2 ORDER BY ReportID")
        .arg(db::quoted(dateArgument(args[0])), db::quoted(dateArgument(args[1])));
}

std::optional<QString> searchReportSetup(db::Connection&, const QVariantList& args)
{
    // Takes no arguments and returns the setup rows as they are stored.
    requireArguments(QStringLiteral("sp_DOH_Search_tbMedNewDOHReportSetup"), args, 0);
    return QStringLiteral(
        "SELECT PediaAge, NewbornCode, SurgeryCode FROM Patient_Data..tbMedNewDOHReportSetup");
}

std::optional<QString> reportSectionI(db::Connection&, const QVariantList& args)
{
    requireArguments(QStringLiteral("sp_DOH_Report_Section1"), args, 0);
    QStringList select;
    // Flag columns are recognized by their Is prefix and show 'X' for 1 and an empty text for
    // anything else, null included. IsSecondLevel 1 gives 'X'; 0 gives ''.
    for (const QString& column : reportColumns()) {
        if (column.startsWith(QLatin1String("Is")))
            select << QStringLiteral("CASE WHEN %1 = 1 THEN 'X' ELSE '' END AS %1").arg(column);
        else
            select << column;
    }
    // TOP 1 fits a table that uploadSectionI empties before each insert.
    return QStringLiteral("SELECT TOP 1 %1 FROM Patient_Data..tbDOH_SectionI")
        .arg(select.join(QLatin1String(", ")));
}

std::optional<QString> uploadSectionI(db::Connection& connection, const QVariantList& args)
{
    const auto& columns = uploadOrder();
    requireArguments(QStringLiteral("sp_DOH_Upload_SectionI"), args, int(columns.size()));
    QVariantList values;
    QStringList names;
    QStringList marks;
    // Builds the column names, one ? per column and the converted values together, so each column
    // and its value share a position.
    for (size_t i = 0; i < columns.size(); ++i) {
        names << QLatin1String(columns[i].name);
        marks << QStringLiteral("?");
        const QVariant& arg = args[qsizetype(i)];
        // A value that is not a number, given for a number column, throws here, before the
        // transaction starts, so the stored row is left as it was.
        values << (columns[i].number ? QVariant(integerArgument(arg)) : QVariant(db::valueText(arg)));
    }
    db::Connection::Transaction transaction(connection);
    // The table holds a single row: an upload replaces whatever was there.
    connection.run(QStringLiteral("DELETE FROM Patient_Data..tbDOH_SectionI"));
    connection.run(QStringLiteral("INSERT INTO Patient_Data..tbDOH_SectionI (%1) VALUES (%2)")
                       .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                   values);
    transaction.commit();
    return std::nullopt;
}

std::optional<QString> loadService(db::Connection&, const QVariantList& args)
{
    requireArguments(QStringLiteral("sp_Bui_Common_Load_tbCoService"), args, 1);
    // The argument is compared as quoted text, whatever its type.
    return QStringLiteral("SELECT ServiceID, Service FROM Build_File..tbCoService WHERE ServiceID = %1")
        .arg(db::quoted(db::valueText(args[0])));
}

} // namespace

void registerProcedures(db::Connection& connection)
{
    // Each handler is registered under the database that holds its procedure: five under
    // Patient_Data and one under Build_File.
    db::ProcedureRegistry& procedures = connection.procedures();
    const QString patientData = QStringLiteral("Patient_Data");
    procedures.add(patientData, QStringLiteral("sp_DOH_Update_tbMedNewDOHReportLog"), updateReportLog);
    procedures.add(patientData, QStringLiteral("sp_DOH_Search_tbMedNewDOHReportLog"), searchReportLog);
    procedures.add(patientData, QStringLiteral("sp_DOH_Search_tbMedNewDOHReportSetup"), searchReportSetup);
    procedures.add(patientData, QStringLiteral("sp_DOH_Report_Section1"), reportSectionI);
    procedures.add(patientData, QStringLiteral("sp_DOH_Upload_SectionI"), uploadSectionI);
    procedures.add(QStringLiteral("Build_File"), QStringLiteral("sp_Bui_Common_Load_tbCoService"),
                   loadService);
}

} // namespace his
