#pragma once

#include "db/Backend.h"
#include "db/TranslatedBatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The embedded engine: one SQLite file per hospital database in a data folder, all attached to
// one connection opened through QSQLITE, reached through the SQLite C API on that handle. T-SQL is
// translated; translations and prepared statements are cached.
class EmbeddedBackend : public Backend, public SqliteEngine
{
public:
    EmbeddedBackend(const QString& dataFolder, bool create);
    ~EmbeddedBackend() override;

    std::unique_ptr<RowSource> run(const QString& sql, const QVariantList& parameters) override;
    void runEach(const QString& sql, const std::function<void(RowSource&)>& each) override;
    std::vector<tsql::Step> translate(const QString& sql) override;
    QString defaultDatabase() const override { return defaultDatabase_; }
    void setDefaultDatabase(const QString& database) override;
    void setCommandTimeout(int seconds) override { timeoutSeconds_ = seconds; }
    void begin() override;
    void commit() override;
    void rollback() override;
    QVariant storageValue(const QString& table, const QString& column, const QVariant& value) override;
    bool isEmbedded() const override { return true; }
    QString dataFolder() const override { return folder_; }
    QString description() const override;

    std::unique_ptr<RowSource> runOne(const QString& sql, const QVariantList& parameters, qsizetype* offset,
                                      bool keepRows) override;
    tsql::Context translationContext() override;

    // Statement handles go back to the cache when their rows are done.
    void release(sqlite3_stmt* statement);
    bool timedOut() const;
    sqlite3* handle() const { return handle_; }

private:
    void exec(const char* sql);
    sqlite3_stmt* prepare(const QString& sql);
    bool tableExists(const QString& schema, const QString& table);
    QString columnType(const QString& table, const QString& column);
    // The declared type of schema.table's column (upper case), empty when there is none.
    QString declaredType(const QString& schema, const QString& table, const QString& column);
    QString schemaOf(const QString& database) const;
    std::unique_ptr<RowSource> runBatch(const QString& sql, const QVariantList& parameters,
                                        const std::function<void(RowSource&)>* each);

    QString folder_;
    QString connectionName_;
    QSqlDatabase database_;
    sqlite3* handle_ = nullptr;
    QString defaultDatabase_;
    QStringList schemas_;
    int timeoutSeconds_ = 0;
    QElapsedTimer clock_;
    bool timing_ = false;

    QHash<QString, std::shared_ptr<const std::vector<tsql::Step>>> translations_;
    QMultiHash<QString, sqlite3_stmt*> idle_;
    std::set<sqlite3_stmt*> live_;
    QHash<QString, QHash<QString, QString>> columnTypes_; // "schema.table" -> column -> declared type
    QHash<QString, bool> tables_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    friend class SqliteRows;
};

} // namespace db
