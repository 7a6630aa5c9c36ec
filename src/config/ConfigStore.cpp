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
    const double rounded = std::nearbyint(value);
    if (rounded < -1e9 || rounded > 1e9) throw SectionOutOfRange(-1);
    return int(rounded);
}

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
    hospitalConfig.clear();
    try {
        db::Recordset rows =
            connection.query(QStringLiteral("SELECT * FROM Reports..tbHospitalConfig WITH (NOLOCK)  "),
                             db::CursorType::Dynamic, db::LockType::ReadOnly);
        for (; !rows.eof(); rows.moveNext()) {
            const int section = sectionNumber(rows.text(QStringLiteral("Section")));
            hospitalConfig.set(section, rows.text(QStringLiteral("Config")),
                               rows.text(QStringLiteral("Data")));
        }
        return true;
    } catch (const db::Error& error) {
        ui.message(error.description() + QLatin1String(LoadRepairHint), {}, common::Icon::Critical);
    } catch (const SectionOutOfRange& error) {
        ui.message(error.description() + QLatin1String(LoadRepairHint), {}, common::Icon::Critical);
    }
    return false;
}

bool addConfigRow(db::Connection& connection, common::UserInterface& ui, const QString& section,
                  const QString& config, const QString& data, const QString& name)
{
    try {
        db::UpdateCursor cursor = connection.openUpdate(QLatin1String(ConfigTable));
        cursor.addNew();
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

bool writeDefaultConfig(db::Connection& connection, common::UserInterface& ui)
{
    try {
        db::Connection::Transaction transaction(connection);
        connection.execute(QStringLiteral("DELETE FROM Reports..tbHospitalConfig"));
        bool allWritten = true;
        for (const CatalogueRow& row : defaultCatalogue()) {
            allWritten &=
                addConfigRow(connection, ui, QString::number(row.section), QString::fromUtf8(row.config),
                             QString::fromUtf8(row.data), QString::fromUtf8(row.name));
        }
        transaction.commit();
        return allWritten;
    } catch (const db::Error& error) {
        ui.message(error.description(), {}, common::Icon::Critical);
        return false;
    }
}

int resetConfigTable(db::Connection& connection, common::UserInterface& ui, common::Log& log)
{
    int failures = 0;
    for (const QString& statement : resetStatements) {
        try {
            connection.execute(statement);
        } catch (const db::Error& error) {
            log.add(error.description());
            ++failures;
        }
    }
    ui.message(QStringLiteral("Done."));
    return failures;
}

} // namespace config
