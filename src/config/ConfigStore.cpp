/*
 * Reads the configuration table into a HospitalConfig, and rewrites or recreates that table.
 * Loading turns each row's Section text into a number and stores Config and Data under it, or
 * records and shows the first failure as the load problem. The writers share writeCatalogueRows,
 * recreateTable and showNotChanged. They run inside a db::Connection::Transaction, so a thrown
 * error or an early return before commit leaves the table as it was.
 */
#include "config/ConfigStore.h"

#include "common/UserInterface.h"
#include "config/DefaultCatalogue.h"
#include "config/HospitalConfig.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <cmath>

namespace config {

namespace {

// The Section text as a configuration number, converted the way the table has always been read:
// blanks around it are ignored and a fraction is rounded; anything else is a type mismatch.
int sectionNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int whole = trimmed.toInt(&ok);
    if (ok) return whole;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) throw db::Error(QStringLiteral("Type mismatch"));
    // nearbyint rounds in the current rounding mode, which by default sends halves to the even
    // neighbour: "12.5" gives 12 and "13.5" gives 14.
    const double rounded = std::nearbyint(value);
    // The bound keeps the conversion to int defined. -1 stands in the exception because the value
    // cannot be held. Numbers inside the bound but outside the table's range are refused later, by
    // HospitalConfig::set.
    if (rounded < -1e9 || rounded > 1e9) throw SectionOutOfRange(-1);
    return int(rounded);
}

// recreateTable runs these in this order, and only the first one, the DROP, may fail without
// aborting. The last index is unique over the Section column, which is what makes the database
// refuse a second row with the same Section.
const QString resetStatements[] = {
    QStringLiteral("DROP TABLE Reports.[dbo].[tbHospitalConfig] "),
    QStringLiteral("    CREATE TABLE Reports.[dbo].[tbHospitalConfig](") +
        QStringLiteral("        [ID] [bigint] IDENTITY(1,1) NOT NULL,") +
        QStringLiteral("        [Name] [varchar](250) NULL,") +
        QStringLiteral("        [Section] [varchar](50) NULL,") +
        QStringLiteral("        [Config] [varchar](250) NULL,") +
        QStringLiteral("        [Data] [varchar](255) NULL") + QStringLiteral("    ) ON [PRIMARY]"),
    QStringLiteral("    CREATE UNIQUE NONCLUSTERED INDEX [by_ID] ON  Reports.[dbo].[tbHospitalConfig]") +
        QStringLiteral("    (") + QStringLiteral("        [ID] Asc") + QStringLiteral("    )"),
    QStringLiteral("    CREATE UNIQUE NONCLUSTERED INDEX [by_Config] ON  Reports.[dbo].[tbHospitalConfig]") +
        QStringLiteral("    (") + QStringLiteral("        [SECTION]") + QStringLiteral("    )"),
};

} // namespace

bool loadHospitalConfig(db::Connection& connection, HospitalConfig& hospitalConfig, common::UserInterface& ui)
{
    // Cleared first, so a load that stops at a bad row keeps exactly the rows read before it.
    hospitalConfig.clear();
    QString problem;
    QString where = QStringLiteral(" (") + QLatin1String(ConfigTable) + QLatin1Char(')');
    try {
        db::Recordset rows =
            connection.query(QStringLiteral("SELECT * FROM Reports..tbHospitalConfig WITH (NOLOCK)  "),
                             db::CursorType::Dynamic, db::LockType::ReadOnly);
        int count = 0;
        for (; !rows.eof(); rows.moveNext(), ++count) {
            const QString section = rows.text(QStringLiteral("Section"));
            // The row a failure names: its ID and the Section text as stored.
            where = QStringLiteral(" (%1, row ID %2, Section \"%3\")")
                        .arg(QLatin1String(ConfigTable), rows.text(QStringLiteral("ID")), section);
            // Anything thrown here is reported with the where text just built, so the message
            // names this row's ID and Section.
            hospitalConfig.set(sectionNumber(section), rows.text(QStringLiteral("Config")),
                               rows.text(QStringLiteral("Data")));
        }
        // An empty table is reported as a failure too, so the caller never goes on with an empty
        // configuration and no message.
        if (count == 0) problem = QLatin1String(ConfigTable) + QStringLiteral(" has no rows.");
    } catch (const db::Error& error) {
        problem = error.description() + where + QLatin1Char('.');
    } catch (const SectionOutOfRange& error) {
        problem = error.description() + where + QLatin1Char('.');
    }
    if (problem.isEmpty()) {
        hospitalConfig.setLoadProblem({});
        return true;
    }
    problem += QLatin1String(LoadRepairHint);
    hospitalConfig.setLoadProblem(problem);
    ui.message(problem, {}, common::Icon::Critical);
    return false;
}

bool addConfigRow(db::Connection& connection, common::UserInterface& ui, const QString& section,
                  const QString& config, const QString& data, const QString& name)
{
    try {
        db::UpdateCursor cursor = connection.openUpdate(QLatin1String(ConfigTable));
        cursor.addNew();
        // A catalogue row with an empty name is therefore stored under its short title: 12011 gets
        // the Name "X-Ray Request Table".
        cursor.setValue(QStringLiteral("Name"), name.isEmpty() ? config : name);
        cursor.setValue(QStringLiteral("Section"), section);
        cursor.setValue(QStringLiteral("Config"), config);
        cursor.setValue(QStringLiteral("Data"), data);
        cursor.update();
        cursor.close();
        return true;
    } catch (const db::Error& error) {
        ui.message(error.description(), {}, common::Icon::Critical);
        return false;
    }
}

namespace {

// The catalogue rows, inside the caller's transaction. Every refused row is shown; false when one
// was.
bool writeCatalogueRows(db::Connection& connection, common::UserInterface& ui)
{
    bool allWritten = true;
    for (const CatalogueRow& row : defaultCatalogue()) {
        // The non-short-circuit &= still calls addConfigRow after a refusal, so every refused row
        // is shown, not only the first one.
        allWritten &=
            addConfigRow(connection, ui, QString::number(row.section), QString::fromUtf8(row.config),
                         QString::fromUtf8(row.data), QString::fromUtf8(row.name));
    }
    return allWritten;
}

// The four reset statements, inside the caller's transaction. A failing DROP (a missing table) is
// logged and counted; any later statement that fails throws, so that the caller rolls back.
int recreateTable(db::Connection& connection, common::Log& log)
{
    int failures = 0;
    for (const QString& statement : resetStatements) {
        try {
            connection.execute(statement);
        } catch (const db::Error& error) {
            log.add(error.description());
            // Comparing addresses picks out the DROP, the first element. Rethrowing any other
            // failure ends the loop and, through the caller's catch, the transaction, so the
            // returned count is 0 or 1.
            if (&statement != &resetStatements[0]) throw;
            ++failures;
        }
    }
    return failures;
}

void showNotChanged(common::UserInterface& ui, common::Log* log, const QString& description)
{
    const QString text = description + QStringLiteral(" ") + QLatin1String(NotChangedText);
    if (log) log->add(text);
    ui.message(text, {}, common::Icon::Critical);
}

} // namespace

bool writeDefaultConfig(db::Connection& connection, common::UserInterface& ui)
{
    try {
        db::Connection::Transaction transaction(connection);
        // Runs inside the transaction, so when an insert fails the deleted rows come back on
        // rollback.
        connection.execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig"));
        if (!writeCatalogueRows(connection, ui)) {
            ui.message(QLatin1String(NotChangedText), {}, common::Icon::Critical);
            return false; // the transaction rolls back: the previous rows stay
        }
        transaction.commit();
        return true;
    } catch (const db::Error& error) {
        showNotChanged(ui, nullptr, error.description());
        return false;
    }
}

int resetConfigTable(db::Connection& connection, common::UserInterface& ui, common::Log& log)
{
    int failures = 0;
    try {
        db::Connection::Transaction transaction(connection);
        // The count of failed DROPs becomes the return value. The recreated table exists for
        // others only after commit.
        failures = recreateTable(connection, log);
        transaction.commit();
    } catch (const db::Error& error) {
        showNotChanged(ui, &log, error.description());
        return -1;
    }
    // Reached only after commit; the failure path has already returned -1 without this message.
    ui.message(QStringLiteral("Done."));
    return failures;
}

bool resetConfigWithDefaults(db::Connection& connection, common::UserInterface& ui, common::Log& log)
{
    try {
        db::Connection::Transaction transaction(connection);
        // The failure count is ignored here: a missing table before the reset does not stop Reset
        // DB.
        recreateTable(connection, log);
        if (!writeCatalogueRows(connection, ui)) {
            showNotChanged(ui, &log, QStringLiteral("A default row was refused."));
            return false;
        }
        transaction.commit();
    } catch (const db::Error& error) {
        showNotChanged(ui, &log, error.description());
        return false;
    }
    ui.message(QStringLiteral("Done."));
    return true;
}

} // namespace config
