#include "app/MainDohSetupFlags.h"

#include "db/Connection.h"
#include "db/Error.h"

namespace app {

bool truthValue(const QVariant& value, const QString& column)
{
    if (value.isNull()) return false;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return false;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        throw db::Error(
            QStringLiteral("Type mismatch: %1 = '%2' in Patient_Data..tbDOHSetup is not a truth value.")
                .arg(column, text));
    return number != 0.0;
}

void loadDohSetupFlags(db::Connection& connection, DohSetupFlags& flags, ReportSwitches& switches)
{
    db::Recordset rs =
        connection.query(QStringLiteral("Select * From Patient_Data..tbDOHSetup"), db::CursorType::Dynamic,
                         db::LockType::Optimistic, db::CursorLocation::Client);
    if (rs.recordCount() > 0) {
        const auto read = [&rs](const QString& column) {
            if (rs.fieldIndex(column) < 0)
                throw db::Error(QStringLiteral("Item cannot be found in the collection: column %1 of "
                                               "Patient_Data..tbDOHSetup.")
                                    .arg(column));
            return truthValue(rs.value(column), column);
        };
        flags.isAllowERCases = read(QStringLiteral("IsAllowERCases"));
        flags.isAllowConsultationCauses = read(QStringLiteral("IsAllowConsultationCauses"));
        flags.isAllowDOHVer9 = read(QStringLiteral("IsAllowDOHVer9"));
    }
    rs.close();

    switches.set(SectionTitle::GeneralInformation, true);
    switches.set(SectionTitle::AllocationOfBeds, false);
    switches.set(SectionTitle::LaboratoryServices, false);
    switches.set(SectionTitle::SummaryOfPatients, true);
    switches.set(SectionTitle::Discharges, true);
    switches.set(SectionTitle::LeadingMorbidity, true);
    switches.set(SectionTitle::Deaths, true);
    switches.set(SectionTitle::LeadingMortality, true);
    switches.set(SectionTitle::SurgicalOperations, false);
    switches.set(SectionTitle::MajorOperations, false);
    switches.set(SectionTitle::MinorOperations, false);
    switches.set(SectionTitle::EmergencyCasesOld, flags.isAllowERCases);
    switches.set(SectionTitle::ConsultationCausesOld, flags.isAllowConsultationCauses);
    flags.isAllowDOHVer9 = true;
}

} // namespace app
