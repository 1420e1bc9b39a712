#include "platform/db/Driver.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/mysql/MySqlNames.h"
#include "platform/db/mysql/MySqlQuickFilter.h"

#include <cassert>

namespace platform::db {

namespace {

class MySqlSyntax final : public EngineSyntax {
public:
    QString quoteName(const QString &name) const override {
        return name.isEmpty() ? QString() : mysql::quoteName(name);
    }
    QString indexName(const QString &, const QString &index) const override { return index; }
    QString sameValue(const QString &a, const QString &b) const override { return a + " <=> " + b; }
    // LIKE takes the backslash for its escape whatever the session's mode: doubled, it stands for itself.
    QString likePattern(const QString &pattern) const override {
        return SqlQuote::text(QString(pattern).replace(QLatin1Char('\\'), QLatin1String("\\\\")));
    }

    QString firstRows(long count) const override { return QStringLiteral(" LIMIT %1").arg(count); }
    QString window(long count, long first) const override {
        return QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(first);
    }
    // The server has no LIMIT without a count: the largest it takes.
    QString everyRow() const override { return QStringLiteral(" LIMIT 18446744073709551615"); }
    // Rows that tie, or a statement without an order, may come in another order for another LIMIT.
    bool readsInStoredOrder() const override { return false; }
    // A derived table is materialised, then read in no set order.
    bool streamsDerivedTables() const override { return false; }

    QString keyIndexHint() const override { return QStringLiteral(" FORCE INDEX (PRIMARY)"); }
    QString keyColumnsStatement(const QString &table) const override {
        return "SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
               "AND TABLE_NAME = " +
               SqlQuote::text(table) + " AND INDEX_NAME = 'PRIMARY'";
    }
    QString sortedApart(const QString &term) const override { return term; }
    QString planStatement(const QString &statement) const override { return "EXPLAIN " + statement; }
    // The server reads each row it passes unless it says it tests the condition in the index.
    bool planWalksIndex(const StoredResult &plan) const override {
        const int at = planColumn(plan, QLatin1String("Extra"));
        if (at < 0 || plan.rows.empty()) return false;
        for (size_t r = 0; r < plan.rows.size(); ++r) {
            const QString said = plan.rows.value(r, size_t(at)).toString();
            if (said.contains(QLatin1String("filesort"), Qt::CaseInsensitive) ||
                !said.contains(QLatin1String("Using index"), Qt::CaseInsensitive))
                return false;
        }
        return true;
    }
    bool planReadsOutOfPlace(const StoredResult &plan) const override {
        const int type = planColumn(plan, QLatin1String("type")),
                  key = planColumn(plan, QLatin1String("key")),
                  extra = planColumn(plan, QLatin1String("Extra"));
        if (type < 0 || key < 0 || extra < 0) return false;
        for (size_t r = 0; r < plan.rows.size(); ++r) {
            const QString used = plan.rows.value(r, size_t(key)).toString();
            const QStringList said = plan.rows.value(r, size_t(extra)).toString().split(QStringLiteral("; "));
            // An index that holds every column read ("Using index") is read in place.
            if (!used.isEmpty() && used.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) != 0 &&
                !said.contains(QLatin1String("Using index")) &&
                plan.rows.value(r, size_t(type)).toString() != QLatin1String("const"))
                return true;
        }
        return false;
    }
    QString restartCounterStatement(const QString &) const override { return {}; }

    std::unique_ptr<QuickFilter> quickFilter(Connection &connection) const override {
        return std::make_unique<MySqlQuickFilter>(connection);
    }

    // Where servers keep the count of connections in use: MySQL 5.7 and later in performance_schema
    // (MySQL 8 nowhere else), MariaDB in information_schema (its performance_schema table stays empty
    // unless that schema is switched on). The account's limit, when it has one, counts the
    // connections of its user name on the server.
    QStringList connectionCountStatements() const override {
        QStringList statements;
        for (const char *table : {"performance_schema.global_status", "information_schema.GLOBAL_STATUS"})
            statements << QStringLiteral(
                              "SELECT @@GLOBAL.max_connections, @@SESSION.max_user_connections, "
                              "(SELECT VARIABLE_VALUE FROM ") +
                              QLatin1String(table) +
                              QStringLiteral(
                                  " WHERE VARIABLE_NAME = 'THREADS_CONNECTED'), "
                                  "(SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = "
                                  "SUBSTRING_INDEX(CURRENT_USER(), '@', 1))");
        return statements;
    }
    QString currentDatabaseStatement() const override { return QStringLiteral("SELECT DATABASE()"); }
    QString useDatabaseStatement(const QString &database) const override {
        return "USE " + mysql::quoteName(database);
    }

    // The server's lock names are shared by all its databases, so the database comes first; the
    // server refuses a name over 64 characters, and a database's name may have 64 by itself, so it
    // goes in as a digest of fixed length: the first 16 hexadecimal digits of SHA-256.
    QString namedLock(const QString &name) const override {
        assert(name.size() <= LockNameLength - LockDigestLength - 1);
        return QStringLiteral("CONCAT(LEFT(SHA2(DATABASE(), 256), ") + QString::number(LockDigestLength) +
               QStringLiteral("), '.', ") + SqlQuote::text(name) + QStringLiteral(")");
    }
    QString takeNamedLock(const QString &lock, const QString &seconds) const override {
        return QStringLiteral("SELECT GET_LOCK(") + lock + QStringLiteral(", ") + seconds +
               QStringLiteral(")");
    }
    QString releaseNamedLock(const QString &lock) const override {
        return QStringLiteral("SELECT RELEASE_LOCK(") + lock + QStringLiteral(")");
    }
    QString sharedRead() const override { return QStringLiteral(" LOCK IN SHARE MODE"); }
    QString indexCatalogueStatement() const override {
        return QStringLiteral(
            "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE = 0, COLUMN_NAME FROM "
            "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
            "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX");
    }
    // The server's DDL is one step, made whole or left undone, and the drop and the add go in one.
    QString replaceIndexStatement(const QString &table, const QString &index, const QStringList &columns,
                                  bool unique, bool dropFirst) const override {
        QStringList quoted;
        for (const QString &c : columns) quoted << mysql::quoteName(c);
        const QString name = mysql::quoteName(index);
        return "ALTER TABLE " + mysql::quoteName(table) +
               (dropFirst ? " DROP INDEX " + name + "," : QString()) + " ADD " +
               (unique ? QStringLiteral("UNIQUE INDEX ") : QStringLiteral("INDEX ")) + name + " (" +
               quoted.join(QStringLiteral(", ")) + ")";
    }
    QString generatedKeyStatement() const override { return QStringLiteral("SELECT LAST_INSERT_ID()"); }

private:
    static constexpr int LockNameLength = 64;
    static constexpr int LockDigestLength = 16;
};

}  // namespace

const EngineSyntax &mySqlSyntax() {
    static const MySqlSyntax kSyntax;
    return kSyntax;
}

}  // namespace platform::db
