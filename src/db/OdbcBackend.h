#pragma once

#include "db/Backend.h"
#include "db/Connection.h"
#include "db/TranslatedBatch.h"

#include <QHash>
#include <QSqlDatabase>

namespace db {

// A database reached through the ODBC driver manager (QODBC over unixODBC): a hospital's SQL Server
// through FreeTDS or the site's driver, with T-SQL sent unchanged. With translation on, the other
// end is a SQLite ODBC driver: statements go through the T-SQL translation layer (the driver loads
// our SQL functions as an extension) and the hospital databases of a data folder are attached.
class OdbcBackend : public Backend, public SqliteEngine
{
public:
    explicit OdbcBackend(const OdbcSettings& settings, const QString& sqliteDataFolder = {});
    ~OdbcBackend() override;

    std::unique_ptr<RowSource> run(const QString& sql, const QVariantList& parameters) override;
    void runEach(const QString& sql, const std::function<void(RowSource&)>& each) override;
    std::vector<tsql::Step> translate(const QString& sql) override;
    QString defaultDatabase() const override { return defaultDatabase_; }
    void setDefaultDatabase(const QString& database) override;
    void setCommandTimeout(int seconds) override { timeoutSeconds_ = seconds; }
    void begin() override;
    void commit() override;
    void rollback() override;
    bool isEmbedded() const override { return false; }
    QString description() const override;

    std::unique_ptr<RowSource> runOne(const QString& sql, const QVariantList& parameters, qsizetype* offset,
                                      bool keepRows) override;
    tsql::Context translationContext() override;

private:
    std::unique_ptr<RowSource> runPlain(const QString& sql, const QVariantList& parameters, qsizetype* offset,
                                        bool keepRows);

    OdbcSettings settings_;
    QStringList secrets_; // kept out of every message
    QString connectionName_;
    QSqlDatabase database_;
    QString defaultDatabase_;
    QStringList schemas_;
    int timeoutSeconds_ = 0;
    QHash<QString, QHash<QString, QString>> columnTypes_; // "schema.table" -> column -> declared type
};

} // namespace db
