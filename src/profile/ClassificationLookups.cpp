/*
 * Maps each profile list number to a lookup table with its code and description columns. It builds
 * an ordered select for that table and loads the results into a choice list that starts with
 * PleaseSelectItem. The local and accreditation choices are fixed in code rather than read from
 * the database.
 */
#include "profile/ClassificationLookups.h"

#include "db/Connection.h"
#include "profile/ProfileEntries.h"

namespace profile {

const LookupTable& lookupTable(int list)
{
    static const LookupTable tables[ProfileListCount] = {
        {"scCode", "scDesc", "tbDOH_ServiceCapability"},
        {"scgCode", "scgDesc", "tbDOH_ServiceCapability_General"},
        {"scsCode", "scsDesc", "tbDOH_ServiceCapability_Specialty"},
        {"tcCode", "tcDesc", "tbDOH_TraumaCapability"},
        {"noCode", "noDesc", "tbDOH_NatureOfOwnership"},
        {"nogCode", "nogDesc", "tbDOH_NatureOfOwnership_Government"},
        {"nognCode", "nognDesc", "tbDOH_NOO_Government_National"},
        {"noglCode", "noglDesc", "tbDOH_NOO_Government_Local"},
        {"nopCode", "nopDesc", "tbDOH_NatureOfOwnership_Private"},
        {"qmCode", "qmDesc", "tbDOH_QualityMgmtType"},
        {"qmpCode", "qmpDesc", "tbDOH_PhilHealthAccreditation"},
    };
    // list must lie in 0 to ProfileListCount - 1, since it indexes the array directly.
    return tables[list];
}

QString lookupQuery(int list)
{
    const LookupTable& t = lookupTable(list);
    return QStringLiteral("Select %1,%2 From Patient_Data..%3  ORDER BY %1 asc")
        .arg(QLatin1String(t.codeColumn), QLatin1String(t.descriptionColumn), QLatin1String(t.table));
}

QStringList loadLookup(db::Connection& connection, int list)
{
    // The first entry is always the placeholder, so the database rows start at index 1 of the
    // returned list.
    QStringList rows{QString::fromLatin1(PleaseSelectItem)};
    db::Recordset rs = connection.query(lookupQuery(list), db::CursorType::Dynamic, db::LockType::ReadOnly,
                                        db::CursorLocation::Client);
    // Appends field 1 of each row, in the code order set by the query's ORDER BY.
    for (; !rs.eof(); rs.moveNext())
        rows << rs.text(1);
    rs.close();
    return rows;
}

QStringList localChoices()
{
    return {QStringLiteral("Province"), QStringLiteral("City"), QStringLiteral("District"),
            QStringLiteral("Municipality")};
}

QStringList philAccreditationChoices()
{
    return {QStringLiteral("Basic Participation"), QStringLiteral("Advance Participation")};
}

} // namespace profile
