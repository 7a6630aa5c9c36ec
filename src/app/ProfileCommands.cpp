#include "app/ProfileCommands.h"

#include "app/CliSupport.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "profile/ClassificationLookups.h"
#include "profile/DependentChoices.h"
#include "profile/ProfileEntries.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileValidation.h"

#include <QDate>
#include <array>
#include <functional>

namespace app {

namespace {

using namespace profile;

// The profile as the screen shows it, with the rows of every classification list.
struct LoadedProfile
{
    ProfileEntries entries;
    std::array<QStringList, ProfileListCount> lookups;
};

bool loadProfile(db::Connection& connection, ConsoleUserInterface& ui, LoadedProfile& loaded)
{
    try {
        // A hospital without a saved profile starts from an empty one, which set then creates.
        const qint64 rows =
            connection.query(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbDOH_HospitalInfo"))
                .value(0)
                .toLongLong();
        if (rows == 0) {
            HospitalInfoLoad empty;
            empty.itemIds = classificationItemIds(empty.record);
            loaded.entries = entriesFromLoad(empty);
            loaded.entries.authorizedBeds.clear();
            loaded.entries.implementingBeds.clear();
            loaded.entries.additionalBeds.clear();
            err() << "No hospital profile has been saved yet (PATIENT_DATA..tbDOH_HospitalInfo has no row).\n"
                  << Qt::flush;
        } else {
            HospitalInfoLoad load;
            if (!loadDohHospitalInfo(connection, ui, load)) return false;
            loaded.entries = entriesFromLoad(load);
        }
        for (int list = 0; list < ProfileListCount; ++list)
            loaded.lookups[list] = loadLookup(connection, list);
    } catch (const db::Error& e) {
        err() << "velmar profile: " << e.description() << "\n" << Qt::flush;
        return false;
    }
    return true;
}

// The text fields a FIELD=VALUE may change.
struct TextField
{
    const char* column;
    QString ProfileEntries::*member;
};
const std::array<TextField, 5> kTextFields{{{"DOHSpecialtySpecify", &ProfileEntries::specialtySpecify},
                                            {"DOHOwnershipOthers", &ProfileEntries::ownershipOthers},
                                            {"QMDescription", &ProfileEntries::qmDescription},
                                            {"QMCertifyingBody", &ProfileEntries::qmCertifyingBody},
                                            {"DOHhfhudcode", &ProfileEntries::facilityCode}}};
struct FlagField
{
    const char* column;
    bool ProfileEntries::*member;
};
const std::array<FlagField, 3> kFlagFields{
    {{"QMISOCertified", &ProfileEntries::isoCertified},
     {"QMInternationalAccreditation", &ProfileEntries::internationalAccreditation},
     {"QMPCAHO", &ProfileEntries::pcaho}}};
struct BedField
{
    const char* column;
    QString ProfileEntries::*member;
};
const std::array<BedField, 3> kBedFields{{{"AuthorizedBeds", &ProfileEntries::authorizedBeds},
                                          {"ImplementingBeds", &ProfileEntries::implementingBeds},
                                          {"AdditionalBeds", &ProfileEntries::additionalBeds}}};

bool sameName(const char* column, const QString& field)
{
    return field.compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
}

// A date box as the command line shows it: empty for the empty mask.
QString dateText(const QString& box)
{
    return box == QLatin1String(EmptyDateMask) ? QString() : box;
}

void printProfile(const LoadedProfile& p)
{
    const ProfileEntries& e = p.entries;
    QTextStream& o = out();
    o << "DOHhfhudcode: " << e.facilityCode << "\n";
    for (int list = 0; list < ProfileListCount; ++list) {
        const int position = e.itemIds[list].toInt();
        o << listColumn(list) << ": " << position;
        if (position > 0 && position < p.lookups[list].size())
            o << " (" << p.lookups[list].at(position) << ")";
        o << "\n";
        if (list == SpecialtyList) o << "DOHSpecialtySpecify: " << e.specialtySpecify << "\n";
        if (list == PrivateList) o << "DOHOwnershipOthers: " << e.ownershipOthers << "\n";
    }
    o << "QMDescription: " << e.qmDescription << "\n"
      << "QMCertifyingBody: " << e.qmCertifyingBody << "\n";
    for (const FlagField& f : kFlagFields)
        o << f.column << ": " << (e.*f.member ? 1 : 0) << "\n";
    for (int date = 0; date < ProfileDateCount; ++date)
        o << dateColumn(date) << ": " << dateText(e.dates[date]) << "\n";
    for (const BedField& f : kBedFields)
        o << f.column << ": " << e.*f.member << "\n";
    o << Qt::flush;
}

// Applies one FIELD=VALUE as the screen would take it; the error text when it is refused.
QString applyField(LoadedProfile& p, const QString& assignment)
{
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals <= 0) return QStringLiteral("\"%1\" is not FIELD=VALUE.").arg(assignment);
    const QString field = assignment.left(equals).trimmed();
    const QString value = assignment.mid(equals + 1);
    ProfileEntries& e = p.entries;

    for (int list = 0; list < ProfileListCount; ++list) {
        if (!sameName(listColumn(list), field)) continue;
        bool ok = false;
        const int position = value.trimmed().toInt(&ok);
        const int last = int(p.lookups[list].size()) - 1;
        if (!ok || position < 0 || position > last)
            return QStringLiteral("%1 must be a list position from 0 to %2, not \"%3\".")
                .arg(QLatin1String(listColumn(list)))
                .arg(last)
                .arg(value);
        // The choice is made as on the screen: the list takes the position and loses the focus.
        e.positions[list] = position;
        listLostFocus(e, list);
        return {};
    }
    for (const TextField& f : kTextFields) {
        if (!sameName(f.column, field)) continue;
        e.*f.member = value;
        return {};
    }
    for (const FlagField& f : kFlagFields) {
        if (!sameName(f.column, field)) continue;
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return QStringLiteral("%1 must be 0 or 1, not \"%2\".").arg(QLatin1String(f.column), value);
        e.*f.member = value == QLatin1String("1");
        return {};
    }
    for (const BedField& f : kBedFields) {
        if (!sameName(f.column, field)) continue;
        bool ok = false;
        const int beds = value.trimmed().toInt(&ok);
        if (!ok || beds < 0 || beds > 32767)
            return QStringLiteral("%1 must be a whole number from 0 to 32767, not \"%2\".")
                .arg(QLatin1String(f.column), value);
        e.*f.member = QString::number(beds);
        return {};
    }
    for (int date = 0; date < ProfileDateCount; ++date) {
        if (!sameName(dateColumn(date), field)) continue;
        if (value.trimmed().isEmpty()) {
            e.dates[date] = QString::fromLatin1(EmptyDateMask);
            return {};
        }
        const QDate parsed = QDate::fromString(value.trimmed(), QStringLiteral("MM/dd/yyyy"));
        if (!parsed.isValid())
            return QStringLiteral("%1 must be a date written mm/dd/yyyy (or nothing), not \"%2\".")
                .arg(QLatin1String(dateColumn(date)), value);
        e.dates[date] = parsed.toString(QStringLiteral("MM/dd/yyyy"));
        return {};
    }
    return QStringLiteral("unknown field \"%1\" (velmar profile --help lists the fields).").arg(field);
}

void printProblems(QTextStream& stream, const QStringList& problems)
{
    for (const QString& problem : problems)
        stream << problem << "\n";
    stream << Qt::flush;
}

QString fieldHelp()
{
    QStringList lists;
    for (int list = 0; list < ProfileListCount; ++list)
        lists << QLatin1String(listColumn(list));
    QStringList dates;
    for (int date = 0; date < ProfileDateCount; ++date)
        dates << QLatin1String(dateColumn(date));
    return QStringLiteral("Fields of set (the column names of tbDOH_HospitalInfo):\n"
                          "  list positions (0 = nothing chosen; velmar profile show names them): %1\n"
                          "  texts: DOHSpecialtySpecify, DOHOwnershipOthers, QMDescription, "
                          "QMCertifyingBody, DOHhfhudcode\n"
                          "  0 or 1: QMISOCertified, QMInternationalAccreditation, QMPCAHO\n"
                          "  dates mm/dd/yyyy or empty: %2\n"
                          "  bed counts: AuthorizedBeds, ImplementingBeds, AdditionalBeds\n"
                          "A list choice clears and resets the lists that depend on it, as on the screen.")
        .arg(lists.join(QLatin1String(", ")), dates.join(QLatin1String(", ")));
}

} // namespace

int runProfileCommand(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "The hospital's DOH profile (PATIENT_DATA..tbDOH_HospitalInfo).\n"
            "  show                    print the profile\n"
            "  validate                print the problems, one per line, in the screen's order;\n"
            "                          exit status 1 when there are problems, 0 when none\n"
            "  set FIELD=VALUE ...     change fields and save, as the screen's \"Save v2 EMR\" does\n"
            "                          (the problems that remain are listed; the save goes on)\n\n") +
        fieldHelp());
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("show, validate or set"));
    parser.addPositionalArgument(QStringLiteral("assignments"), QStringLiteral("FIELD=VALUE (set)"),
                                 QStringLiteral("[FIELD=VALUE ...]"));
    int exitCode = 0;
    if (!parseCommand(parser, args, &exitCode)) return exitCode;

    const QStringList positional = parser.positionalArguments();
    const QString action = positional.value(0);
    const QStringList assignments = positional.mid(1);
    const bool known = action == QLatin1String("show") || action == QLatin1String("validate") ||
                       action == QLatin1String("set");
    if (!known || (action == QLatin1String("set")) == assignments.isEmpty()) {
        err() << "velmar profile: say show, validate or set FIELD=VALUE ... (velmar profile --help).\n"
              << Qt::flush;
        return 2;
    }

    std::unique_ptr<db::Connection> connection;
    try {
        connection = openConnection(parser);
    } catch (const db::Error& e) {
        err() << "velmar profile: " << e.description() << "\n" << Qt::flush;
        return 1;
    }
    ConsoleUserInterface ui;
    LoadedProfile profile;
    if (!loadProfile(*connection, ui, profile)) return 1;

    if (action == QLatin1String("show")) {
        printProfile(profile);
        return 0;
    }
    if (action == QLatin1String("validate")) {
        const QStringList problems = v2Problems(profile.entries);
        printProblems(out(), problems);
        return problems.isEmpty() ? 0 : 1;
    }

    for (const QString& assignment : assignments) {
        const QString refused = applyField(profile, assignment);
        if (!refused.isEmpty()) {
            err() << "velmar profile set: " << refused << " Nothing was written.\n" << Qt::flush;
            return 2;
        }
    }
    const QStringList problems = v2Problems(profile.entries);
    QString hospitalCode;
    if (!saveHospitalInfo(*connection, ui, profile.entries, hospitalCode)) return 1;
    if (!problems.isEmpty()) {
        err() << "Still to complete:\n";
        printProblems(err(), problems);
    }
    return 0;
}

} // namespace app
