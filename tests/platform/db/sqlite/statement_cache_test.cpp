// What stays prepared on a connection: the statements it runs again, not the ones it ran once.
#include "platform/db/JetFile.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::db;

namespace {

// The text of every statement still prepared on the connection.
QStringList prepared(Connection &connection) {
    sqlite3 *db = dynamic_cast<SqliteDriver &>(connection.driver()).handle();
    QStringList out;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        out << QString::fromUtf8(sqlite3_sql(st));
    return out;
}

qsizetype inserts(const QStringList &statements) {
    return std::count_if(statements.begin(), statements.end(),
                         [](const QString &sql) { return sql.startsWith(QLatin1String("INSERT")); });
}

TEST(StatementCache, TheBusyStatementStaysPreparedAfterManyRunOnce) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG, Nota TEXT(20))"});
    for (int i = 0; i < 200; ++i) f.scalar(QStringLiteral("SELECT COUNT(*) + %1 FROM T").arg(i));
    for (int i = 0; i < 3; ++i) f.connection.execute(QStringLiteral("INSERT INTO T VALUES (%1, 'a')").arg(i));
    const QStringList kept = prepared(f.connection);
    EXPECT_EQ(inserts(kept), 1) << kept.join('\n').toStdString();
    EXPECT_LE(kept.size(), SqliteDriver::kStatementCacheSize);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T"), QVariant(3));
}

// Dates, CCur and DateValue of texts are values of the row like any other: one statement for all.
TEST(StatementCache, InsertsWithDatesAndConvertedTextsShareOneStatement) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG, Alta DATETIME, Baja DATETIME, Monto CURRENCY)"});
    for (int i = 1; i <= 40; ++i)
        f.connection.execute(QStringLiteral("INSERT INTO T (Id, Alta, Baja, Monto) VALUES (%1, #01/%1/2024#, "
                                            "DateValue('%1/02/2024'), CCur('%1,5'))")
                                 .arg(i % 28 + 1));
    EXPECT_EQ(inserts(prepared(f.connection)), 1);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T WHERE Day(Alta) = Id AND Day(Baja) = Id AND Monto = Id + 0.5"),
              QVariant(40));
}

// Lookups, updates and deletes by key, their values written in, run on one statement each.
TEST(StatementCache, StatementsThatDifferOnlyInTheirValuesShareOneStatement) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG, Nota TEXT(20), Alta DATETIME)"});
    for (int i = 1; i <= 40; ++i) {
        f.connection.execute(
            QStringLiteral("INSERT INTO T VALUES (%1, 'n%1', #01/%2/2024#)").arg(i).arg(i % 28 + 1));
        f.connection.execute(QStringLiteral("UPDATE T SET Nota = 'm%1' WHERE Id = %1").arg(i));
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Nota FROM T WHERE Id = %1 AND Alta = #01/%2/2024#")
                               .arg(i)
                               .arg(i % 28 + 1)),
                  QVariant(QStringLiteral("m%1").arg(i)));
    }
    for (int i = 1; i <= 40; i += 2)
        f.connection.execute(QStringLiteral("DELETE FROM T WHERE Id = %1").arg(i));
    const QStringList kept = prepared(f.connection);
    for (const char *verb : {"UPDATE", "SELECT Nota", "DELETE"})
        EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                                [verb](const QString &sql) { return sql.startsWith(QLatin1String(verb)); }),
                  1)
            << verb << '\n'
            << kept.join('\n').toStdString();
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM T"), QVariant(20));
}

}  // namespace

namespace {

// The cache on a plain SQLite handle; SQLite itself counts the statements still alive.
struct CacheOnHandle {
    explicit CacheOnHandle(qsizetype capacity) : cache(capacity) { sqlite3_open(":memory:", &db); }
    ~CacheOnHandle() {
        cache.clear();
        sqlite3_close_v2(db);
    }
    sqlite3_stmt *prepare(const QString &sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        return st;
    }
    // Whether the statement kept for `sql` is `st`, which is then given back.
    bool takesAndKeeps(const QString &sql, sqlite3_stmt *st) {
        sqlite3_stmt *taken = cache.take(sql);
        if (taken) cache.keep(sql, taken);
        return taken == st;
    }
    int alive() const {
        int n = 0;
        for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) ++n;
        return n;
    }
    sqlite3 *db = nullptr;
    SqliteStatementCache cache;
};

// A statement is the caller's from take to keep: asked for again meanwhile (a statement run while
// the same one steps), the cache has none to give, and the copy prepared for it goes when kept.
TEST(StatementCache, ATakenStatementIsNeverHandedOutTwice) {
    CacheOnHandle c(4);
    sqlite3_stmt *first = c.prepare("SELECT 1");
    c.cache.keep("SELECT 1", first);
    ASSERT_EQ(c.cache.take("SELECT 1"), first);
    EXPECT_EQ(c.cache.take("SELECT 1"), nullptr);
    sqlite3_stmt *second = c.prepare("SELECT 1");
    c.cache.keep("SELECT 1", second);
    EXPECT_EQ(c.alive(), 1);
    c.cache.keep("SELECT 1", first);
    EXPECT_TRUE(c.takesAndKeeps("SELECT 1", first));
    EXPECT_EQ(c.cache.size(), 1);
}

// When the cache is full the least recently used statement goes, unless its caller still holds
// it: then the next one does, and the one held stays valid.
TEST(StatementCache, AFullCachePassesOverATakenStatement) {
    CacheOnHandle c(2);
    sqlite3_stmt *a = c.prepare("SELECT 'a'");
    sqlite3_stmt *b = c.prepare("SELECT 'b'");
    c.cache.keep("SELECT 'a'", a);
    c.cache.keep("SELECT 'b'", b);
    ASSERT_EQ(c.cache.take("SELECT 'a'"), a);
    ASSERT_EQ(c.cache.take("SELECT 'b'"), b);
    c.cache.keep("SELECT 'b'", b);  // 'a', still taken, is now the least recently used
    c.cache.keep("SELECT 'c'", c.prepare("SELECT 'c'"));
    EXPECT_EQ(c.cache.take("SELECT 'b'"), nullptr);
    EXPECT_EQ(c.alive(), 2);
    ASSERT_EQ(sqlite3_step(a), SQLITE_ROW);
    sqlite3_reset(a);
    c.cache.keep("SELECT 'a'", a);
    EXPECT_TRUE(c.takesAndKeeps("SELECT 'a'", a));
    EXPECT_LE(c.cache.size(), 2);
}

// Closing the connection clears the cache while a statement may still be running: that one is
// left to its caller, who finalizes it once.
TEST(StatementCache, ClearingLeavesATakenStatementToItsCaller) {
    CacheOnHandle c(4);
    sqlite3_stmt *held = c.prepare("SELECT 1");
    c.cache.keep("SELECT 1", held);
    c.cache.keep("SELECT 2", c.prepare("SELECT 2"));
    ASSERT_EQ(c.cache.take("SELECT 1"), held);
    c.cache.clear();
    EXPECT_EQ(c.alive(), 1);
    EXPECT_EQ(c.cache.size(), 0);
    EXPECT_EQ(sqlite3_finalize(held), SQLITE_OK);
    EXPECT_EQ(c.alive(), 0);
}

}  // namespace
