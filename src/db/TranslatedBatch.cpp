/*
 * Executes translated T-SQL steps against a SqliteEngine through a Runner that carries the shared
 * parameter offset and the result being kept. Statements and IF probes go to the engine. A
 * procedure call runs the SELECT that the registered procedure returns as a nested batch. Each
 * row-returning result either replaces the kept result or goes to the caller's callback.
 */
#include "db/TranslatedBatch.h"

#include "db/Connection.h"
#include "db/Error.h"

namespace db {

namespace {

struct Runner
{
    SqliteEngine& engine;
    Connection& connection;
    const QVariantList& parameters;
    const std::function<void(RowSource&)>* each = nullptr;
    // Shared by every statement and IF probe of the batch, so each one consumes the next
    // parameters in order.
    qsizetype offset = 0;
    std::unique_ptr<RowSource> result;

    // Reads every row of a source into memory (a result that is not the batch's last step).
    static std::unique_ptr<RowSource> materialize(RowSource& rows)
    {
        QStringList names;
        for (int i = 0; i < rows.columnCount(); ++i)
            names << rows.columnName(i);
        std::vector<QVariantList> data;
        while (rows.next()) {
            QVariantList row;
            for (int i = 0; i < names.size(); ++i)
                row << rows.value(i);
            data.push_back(std::move(row));
        }
        return std::make_unique<MemoryRowSource>(names, std::move(data));
    }

    void keep(std::unique_ptr<RowSource> rows, bool last)
    {
        // Statements without columns leave the previously kept result in place, so a trailing
        // INSERT does not hide an earlier SELECT.
        if (!rows || rows->columnCount() == 0) return;
        if (each) {
            (*each)(*rows);
            return;
        }
        // Only the batch's final step keeps its source live; an earlier result is copied into
        // memory before the next step runs.
        result = last ? std::move(rows) : materialize(*rows);
    }

    void call(const tsql::ProcedureCall& call, bool last)
    {
        // An unqualified call resolves against the connection's current default database.
        const QString database = call.database.isEmpty() ? connection.defaultDatabase() : call.database;
        const Procedure* procedure = connection.procedures().find(database, call.name);
        if (!procedure) throw Error(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));
        const std::optional<QString> select = (*procedure)(connection, call.arguments);
        // A procedure that returns no SELECT produces no result set.
        if (!select) return;
        const auto steps = tsql::translate(*select, engine.translationContext());
        const QVariantList none;
        // The procedure's SELECT binds no batch parameters and starts at offset 0; its final
        // result comes back live, and keep() copies it unless the call is itself the batch's last
        // step.
        Runner inner{engine, connection, none, each, 0, {}};
        inner.run(steps, true);
        keep(std::move(inner.result), last);
    }

    void run(const std::vector<tsql::Step>& steps, bool lastLevel)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            const tsql::Step& step = steps[i];
            // Only the final step of the top-level list counts as last; a branch inherits last
            // from its IF, so an IF that ends the batch returns its branch's rows live.
            const bool last = lastLevel && i + 1 == steps.size();
            switch (step.kind) {
            case tsql::Step::Kind::Sql:
                keep(engine.runOne(step.sql, parameters, &offset, true), last);
                break;
            case tsql::Step::Kind::Call:
                call(step.call, last);
                break;
            case tsql::Step::Kind::If: {
                auto probe = engine.runOne(step.sql, parameters, &offset, true);
                // The probe advances offset like any statement and is released before the branch
                // runs. For IF NOT EXISTS over an empty probe, exists != negate gives false !=
                // true, so then runs.
                const bool exists = probe && probe->next();
                probe.reset();
                run(exists != step.negate ? step.then : step.otherwise, last);
                break;
            }
            }
        }
    }
};

} // namespace

std::unique_ptr<RowSource> runTranslated(const std::vector<tsql::Step>& steps, const QVariantList& parameters,
                                         SqliteEngine& engine, Connection& connection,
                                         const std::function<void(RowSource&)>* each)
{
    Runner runner{engine, connection, parameters, each, 0, {}};
    runner.run(steps, true);
    // When nothing returned rows, or each received every result, an empty source with no columns
    // is returned.
    if (!runner.result)
        runner.result = std::make_unique<MemoryRowSource>(QStringList{}, std::vector<QVariantList>{});
    return std::move(runner.result);
}

} // namespace db
