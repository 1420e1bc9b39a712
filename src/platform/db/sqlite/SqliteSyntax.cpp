#include "platform/db/Driver.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/jet/JetDialect.h"

namespace platform::db {

namespace {

class SqliteSyntax final : public EngineSyntax {
public:
    // Jet's brackets hold any name but one with a bracket; a backquote is left out as well.
    QString quoteName(const QString &name) const override {
        if (name.isEmpty() || name.contains('[') || name.contains(']') || name.contains('`')) return {};
        return '[' + name + ']';
    }
    QString indexName(const QString &table, const QString &index) const override {
        return jet::indexName(table, index);
    }
    QString sameValue(const QString &a, const QString &b) const override { return a + " IS " + b; }
    // The file's LIKE has no escape: a backslash is itself.
    QString likePattern(const QString &pattern) const override { return SqlQuote::text(pattern); }

    QString firstRows(long count) const override { return QStringLiteral(" LIMIT %1").arg(count); }
    QString window(long count, long first) const override {
        return QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(first);
    }
    QString everyRow() const override { return QStringLiteral(" LIMIT -1 OFFSET 0"); }
    // A statement without an order reads the rows in the order they are kept, the same for every LIMIT.
    bool readsInStoredOrder() const override { return true; }
    // SQLite hands the rows of a derived table on in its order as it reads them.
    bool streamsDerivedTables() const override { return true; }

    QString keyIndexHint() const override { return {}; }
    QString keyColumnsStatement(const QString &) const override { return {}; }
    // The unary plus keeps SQLite from walking an index (and reading every row) for the term.
    QString sortedApart(const QString &term) const override { return '+' + term; }
    QString planStatement(const QString &statement) const override {
        return "EXPLAIN QUERY PLAN " + statement;
    }
    // SQLite sorts within runs of the index's keys ("RIGHT PART OF ORDER BY") as it walks, and tests a
    // condition on the index's own columns before it reads the row: only a sort of its own is none.
    bool planWalksIndex(const StoredResult &plan) const override {
        const int at = planColumn(plan, QLatin1String("detail"));
        if (at < 0 || plan.rows.empty()) return false;
        for (size_t r = 0; r < plan.rows.size(); ++r)
            if (plan.rows.value(r, size_t(at)).toString() == QLatin1String("USE TEMP B-TREE FOR ORDER BY"))
                return false;
        return true;
    }
    // No hint to give: the plan is the file's own.
    bool planReadsOutOfPlace(const StoredResult &) const override { return false; }
    // The file keeps the last number each counter gave in this table; without its row the next number
    // is the highest in the table plus one.
    QString restartCounterStatement(const QString &table) const override {
        return "DELETE FROM sqlite_sequence WHERE name = " + SqlQuote::text(table);
    }

    // The file compares in process as the grid does: nothing need go before.
    std::unique_ptr<QuickFilter> quickFilter(Connection &) const override { return nullptr; }

    QStringList connectionCountStatements() const override { return {}; }
    QString currentDatabaseStatement() const override { return {}; }
    QString useDatabaseStatement(const QString &) const override { return {}; }

    // A file has no locks by name: the writer's transaction holds the file's write lock, and it
    // already keeps what a transaction read from other writers.
    QString namedLock(const QString &) const override { return {}; }
    QString takeNamedLock(const QString &, const QString &) const override { return {}; }
    QString releaseNamedLock(const QString &) const override { return {}; }
    QString sharedRead() const override { return {}; }
    // The file names an index under its table's name and its own (indexName()).
    QString indexCatalogueStatement() const override {
        return QStringLiteral(
            "SELECT m.name, l.name, l.[unique], i.name FROM sqlite_master AS m, "
            "pragma_index_list(m.name) AS l, pragma_index_info(l.name) AS i "
            "WHERE m.type = 'table' ORDER BY m.name, l.name, i.seqno");
    }
    // The file's DDL is transactional: a drop and a create in one transaction do it.
    QString replaceIndexStatement(const QString &, const QString &, const QStringList &, bool,
                                  bool) const override {
        return {};
    }
    QString generatedKeyStatement() const override { return QStringLiteral("SELECT last_insert_rowid()"); }
};

}  // namespace

const EngineSyntax &sqliteSyntax() {
    static const SqliteSyntax kSyntax;
    return kSyntax;
}

}  // namespace platform::db
