#include "db/tsql/Keywords.h"

#include <QSet>

namespace db::tsql {

namespace {

bool contains(const QSet<QString>& set, const QString& word)
{
    return set.contains(word.toUpper());
}

} // namespace

bool isReserved(const QString& word)
{
    static const QSet<QString> words = {
        QStringLiteral("ADD"),        QStringLiteral("ALL"),       QStringLiteral("ALTER"),
        QStringLiteral("AND"),        QStringLiteral("ANY"),       QStringLiteral("AS"),
        QStringLiteral("ASC"),        QStringLiteral("BEGIN"),     QStringLiteral("BETWEEN"),
        QStringLiteral("BY"),         QStringLiteral("CASE"),      QStringLiteral("CHECK"),
        QStringLiteral("COLLATE"),    QStringLiteral("COLUMN"),    QStringLiteral("CONSTRAINT"),
        QStringLiteral("CREATE"),     QStringLiteral("CROSS"),     QStringLiteral("DEFAULT"),
        QStringLiteral("DELETE"),     QStringLiteral("DESC"),      QStringLiteral("DISTINCT"),
        QStringLiteral("DROP"),       QStringLiteral("ELSE"),      QStringLiteral("END"),
        QStringLiteral("ESCAPE"),     QStringLiteral("EXCEPT"),    QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),    QStringLiteral("EXISTS"),    QStringLiteral("FOR"),
        QStringLiteral("FOREIGN"),    QStringLiteral("FROM"),      QStringLiteral("FULL"),
        QStringLiteral("GROUP"),      QStringLiteral("HAVING"),    QStringLiteral("IF"),
        QStringLiteral("IN"),         QStringLiteral("INDEX"),     QStringLiteral("INNER"),
        QStringLiteral("INSERT"),     QStringLiteral("INTERSECT"), QStringLiteral("INTO"),
        QStringLiteral("IS"),         QStringLiteral("JOIN"),      QStringLiteral("KEY"),
        QStringLiteral("LEFT"),       QStringLiteral("LIKE"),      QStringLiteral("NOT"),
        QStringLiteral("NULL"),       QStringLiteral("OF"),        QStringLiteral("ON"),
        QStringLiteral("OPTION"),     QStringLiteral("OR"),        QStringLiteral("ORDER"),
        QStringLiteral("OUTER"),      QStringLiteral("OUTPUT"),    QStringLiteral("OVER"),
        QStringLiteral("PIVOT"),      QStringLiteral("PRIMARY"),   QStringLiteral("PRINT"),
        QStringLiteral("REFERENCES"), QStringLiteral("RETURN"),    QStringLiteral("RIGHT"),
        QStringLiteral("SELECT"),     QStringLiteral("SET"),       QStringLiteral("SOME"),
        QStringLiteral("TABLE"),      QStringLiteral("THEN"),      QStringLiteral("TOP"),
        QStringLiteral("TRUNCATE"),   QStringLiteral("UNION"),     QStringLiteral("UNIQUE"),
        QStringLiteral("UNPIVOT"),    QStringLiteral("UPDATE"),    QStringLiteral("VALUES"),
        QStringLiteral("WHEN"),       QStringLiteral("WHERE"),     QStringLiteral("WHILE"),
        QStringLiteral("WITH"),       QStringLiteral("DECLARE"),   QStringLiteral("APPLY"),
        QStringLiteral("USING"),      QStringLiteral("GO"),        QStringLiteral("MERGE"),
        QStringLiteral("PARTITION"),  QStringLiteral("ROWS"),      QStringLiteral("RANGE"),
        QStringLiteral("UNBOUNDED"),  QStringLiteral("PRECEDING"), QStringLiteral("FOLLOWING"),
        QStringLiteral("CURRENT"),    QStringLiteral("ROW"),
    };
    return contains(words, word);
}

bool isSqliteOnlyKeyword(const QString& word)
{
    static const QSet<QString> words = {
        QStringLiteral("ABORT"),         QStringLiteral("ACTION"),    QStringLiteral("AFTER"),
        QStringLiteral("ALWAYS"),        QStringLiteral("ANALYZE"),   QStringLiteral("ATTACH"),
        QStringLiteral("AUTOINCREMENT"), QStringLiteral("BEFORE"),    QStringLiteral("CONFLICT"),
        QStringLiteral("DEFERRABLE"),    QStringLiteral("DEFERRED"),  QStringLiteral("DETACH"),
        QStringLiteral("EACH"),          QStringLiteral("EXCLUDE"),   QStringLiteral("EXCLUSIVE"),
        QStringLiteral("FAIL"),          QStringLiteral("FILTER"),    QStringLiteral("FIRST"),
        QStringLiteral("GENERATED"),     QStringLiteral("GLOB"),      QStringLiteral("GROUPS"),
        QStringLiteral("IGNORE"),        QStringLiteral("IMMEDIATE"), QStringLiteral("INDEXED"),
        QStringLiteral("INITIALLY"),     QStringLiteral("INSTEAD"),   QStringLiteral("ISNULL"),
        QStringLiteral("LAST"),          QStringLiteral("LIMIT"),     QStringLiteral("MATCH"),
        QStringLiteral("MATERIALIZED"),  QStringLiteral("NO"),        QStringLiteral("NOTHING"),
        QStringLiteral("NOTNULL"),       QStringLiteral("NULLS"),     QStringLiteral("OFFSET"),
        QStringLiteral("OTHERS"),        QStringLiteral("PLAN"),      QStringLiteral("PRAGMA"),
        QStringLiteral("QUERY"),         QStringLiteral("RAISE"),     QStringLiteral("RECURSIVE"),
        QStringLiteral("REGEXP"),        QStringLiteral("REINDEX"),   QStringLiteral("RELEASE"),
        QStringLiteral("RENAME"),        QStringLiteral("REPLACE"),   QStringLiteral("RETURNING"),
        QStringLiteral("SAVEPOINT"),     QStringLiteral("TEMP"),      QStringLiteral("TEMPORARY"),
        QStringLiteral("TIES"),          QStringLiteral("VACUUM"),    QStringLiteral("VIEW"),
        QStringLiteral("VIRTUAL"),       QStringLiteral("WINDOW"),    QStringLiteral("WITHOUT"),
        QStringLiteral("STORED"),        QStringLiteral("STRICT"),
    };
    return contains(words, word);
}

bool isStatementStart(const QString& word)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),   QStringLiteral("INSERT"),    QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),   QStringLiteral("CREATE"),    QStringLiteral("DROP"),
        QStringLiteral("ALTER"),    QStringLiteral("TRUNCATE"),  QStringLiteral("IF"),
        QStringLiteral("BEGIN"),    QStringLiteral("END"),       QStringLiteral("ELSE"),
        QStringLiteral("EXEC"),     QStringLiteral("EXECUTE"),   QStringLiteral("SET"),
        QStringLiteral("DECLARE"),  QStringLiteral("WHILE"),     QStringLiteral("PRINT"),
        QStringLiteral("USE"),      QStringLiteral("RETURN"),    QStringLiteral("MERGE"),
        QStringLiteral("GOTO"),     QStringLiteral("RAISERROR"), QStringLiteral("THROW"),
        QStringLiteral("BREAK"),    QStringLiteral("CONTINUE"),  QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("SAVE"),      QStringLiteral("OPEN"),
        QStringLiteral("FETCH"),    QStringLiteral("CLOSE"),     QStringLiteral("DEALLOCATE"),
        QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),    QStringLiteral("DENY"),
        QStringLiteral("WAITFOR"),  QStringLiteral("DBCC"),      QStringLiteral("BACKUP"),
        QStringLiteral("RESTORE"),  QStringLiteral("KILL"),      QStringLiteral("BULK"),
    };
    return contains(words, word);
}

bool isTableHint(const QString& word)
{
    static const QSet<QString> words = {
        QStringLiteral("NOLOCK"),
        QStringLiteral("READUNCOMMITTED"),
        QStringLiteral("READCOMMITTED"),
        QStringLiteral("ROWLOCK"),
        QStringLiteral("PAGLOCK"),
        QStringLiteral("TABLOCK"),
        QStringLiteral("TABLOCKX"),
        QStringLiteral("UPDLOCK"),
        QStringLiteral("HOLDLOCK"),
        QStringLiteral("NOWAIT"),
        QStringLiteral("READPAST"),
        QStringLiteral("XLOCK"),
        QStringLiteral("REPEATABLEREAD"),
        QStringLiteral("SERIALIZABLE"),
        QStringLiteral("INDEX"),
        QStringLiteral("FORCESEEK"),
        QStringLiteral("FORCESCAN"),
        QStringLiteral("NOEXPAND"),
        QStringLiteral("READCOMMITTEDLOCK"),
    };
    return contains(words, word);
}

} // namespace db::tsql
