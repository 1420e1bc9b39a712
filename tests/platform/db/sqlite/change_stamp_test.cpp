// Whether a table may have changed since its stamp was taken: what a connection's caller keeps of
// the table stays valid exactly while the stamp stays.
#include "platform/db/JetFile.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace platform::db;

namespace {

const QStringList Watched = {QStringLiteral("t")};  // T, as any caller spells it

struct StampFile : dbtest::JetFile {
    StampFile() {
        run({"CREATE TABLE T (Id LONG, V LONG)", "CREATE TABLE U (Id LONG, V LONG)",
             "INSERT INTO T (Id, V) VALUES (1, 10)", "INSERT INTO T (Id, V) VALUES (2, 20)",
             "INSERT INTO U (Id, V) VALUES (1, 100)"});
    }
    std::optional<std::uint64_t> stamp() { return connection.changeStamp(Watched); }
    SqliteDriver &driver() { return dynamic_cast<SqliteDriver &>(connection.driver()); }
};

struct Change {
    const char *name;
    QStringList before;  // run before the stamp is taken
    std::function<void(StampFile &)> change;
    bool moves;
};

std::function<void(StampFile &)> statements(QStringList sql) {
    return [sql](StampFile &f) { f.run(sql); };
}

// A change made through a recordset open on `sql` for editing.
std::function<void(StampFile &)> throughRecordset(const char *sql, std::function<void(Recordset &)> change) {
    return [sql, change](StampFile &f) {
        Recordset rs;
        rs.open(QString::fromUtf8(sql), f.connection, CursorType::Keyset, LockType::Optimistic);
        change(rs);
    };
}

TEST(ChangeStamp, MovesWithEveryWayOfWritingTheTableAndOnlyThen) {
    const Change changes[] = {
        {"an insert", {}, statements({"INSERT INTO T (Id, V) VALUES (3, 30)"}), true},
        {"an update of some rows", {}, statements({"UPDATE T SET V = 11 WHERE Id = 1"}), true},
        {"an update of every row", {}, statements({"UPDATE T SET V = V + 1"}), true},
        {"a delete of some rows", {}, statements({"DELETE FROM T WHERE Id = 1"}), true},
        // SQLite empties the table without visiting its rows, and tells no update hook.
        {"a delete of every row", {}, statements({"DELETE FROM T"}), true},
        {"an insert of another table's rows", {}, statements({"INSERT INTO T SELECT * FROM U"}), true},
        {"an update through a join",
         {},
         statements({"UPDATE T INNER JOIN U ON T.Id = U.Id SET T.V = U.V"}),
         true},
        {"the table dropped and made again",
         {},
         statements({"DROP TABLE T", "CREATE TABLE T (Id LONG, V LONG)"}),
         true},
        {"a column added", {}, statements({"ALTER TABLE T ADD COLUMN W LONG"}), true},
        {"a table made from a query", {}, statements({"SELECT * INTO T2 FROM U"}), false},
        // The statement prepared once is run again from the connection's cache.
        {"the same update again",
         {"UPDATE T SET V = V + 1 WHERE Id = 2"},
         statements({"UPDATE T SET V = V + 1 WHERE Id = 2"}),
         true},
        {"a recordset's new row",
         {},
         throughRecordset("SELECT * FROM T",
                          [](Recordset &rs) {
                              rs.addNew();
                              rs.field("Id") = 9;
                              rs.update();
                          }),
         true},
        {"a recordset's edit",
         {},
         throughRecordset("SELECT * FROM T WHERE Id = 1",
                          [](Recordset &rs) {
                              rs.field("V") = 12;
                              rs.update();
                          }),
         true},
        {"a recordset's delete",
         {},
         throughRecordset("SELECT * FROM T WHERE Id = 1", [](Recordset &rs) { rs.deleteCurrent(); }),
         true},
        {"a bound insert",
         {},
         [](StampFile &f) {
             f.driver().insertRow("T", {"Id", "V"}, {4, 40});
         },
         true},
        {"a bound update",
         {},
         [](StampFile &f) { f.driver().updateRows("T", {"V"}, {41}, {"Id"}, {1}); },
         true},
        {"a bound delete", {}, [](StampFile &f) { f.driver().deleteRows("t", {"Id"}, {1}); }, true},
        {"a rolled back transaction",
         {},
         [](StampFile &f) {
             f.connection.beginTrans();
             f.run({"INSERT INTO U (Id, V) VALUES (2, 200)"});
             f.connection.rollbackTrans();
         },
         true},
        {"a nested transaction rolled back",
         {},
         [](StampFile &f) {
             f.connection.beginTrans();
             f.connection.beginTrans();
             f.connection.rollbackTrans();
             f.connection.commitTrans();
         },
         true},
        {"a commit of another connection, even of another table",
         {},
         [](StampFile &f) {
             Connection other;
             other.open(f.path);
             other.execute("INSERT INTO U (Id, V) VALUES (3, 300)");
         },
         true},
        // Nothing the table holds changed.
        {"a read", {}, statements({"SELECT * FROM T WHERE Id = 1"}), false},
        {"a write of another table", {}, statements({"INSERT INTO U (Id, V) VALUES (4, 400)"}), false},
        {"an update of another table", {}, statements({"UPDATE U SET V = 1"}), false},
        {"a committed transaction of another table",
         {},
         [](StampFile &f) {
             f.connection.beginTrans();
             f.run({"DELETE FROM U"});
             f.connection.commitTrans();
         },
         false},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        StampFile f;
        f.run(c.before);
        const auto before = f.stamp();
        ASSERT_TRUE(before.has_value());
        EXPECT_EQ(f.stamp(), before) << "a stamp taken again without a change";
        c.change(f);
        const auto after = f.stamp();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(*after != *before, c.moves);
        EXPECT_EQ(f.stamp(), after);
    }
}

// A statement kept prepared that wrote only another table writes the watched one once a trigger
// makes it: SQLite prepares it again inside the step, and the stamp sees that too.
TEST(ChangeStamp, MovesWithAStatementThatATriggerAddedLaterMakesWriteTheTable) {
    StampFile f;
    f.run({"UPDATE U SET V = V + 1 WHERE Id = 1"});
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(f.path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER u_to_t AFTER UPDATE ON U BEGIN UPDATE T SET V = NEW.V WHERE Id = "
                           "NEW.Id; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    const auto before = f.stamp();  // the other connection's commit is seen here
    ASSERT_TRUE(before.has_value());
    f.run({"UPDATE U SET V = V + 1 WHERE Id = 1"});
    EXPECT_EQ(f.scalar("SELECT V FROM T WHERE Id = 1"), QVariant(102));
    const auto after = f.stamp();
    EXPECT_NE(after, before);
    // And every run of it after.
    f.run({"UPDATE U SET V = V + 1 WHERE Id = 1"});
    EXPECT_NE(f.stamp(), after);
}

// A trigger's RAISE(ROLLBACK) takes back the whole transaction, the write of the table before it
// included, without any ROLLBACK statement.
TEST(ChangeStamp, MovesWhenSQLiteRollsBackATransactionItself) {
    StampFile f;
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(f.path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other,
                     "CREATE TRIGGER u_refused BEFORE DELETE ON U BEGIN SELECT RAISE(ROLLBACK, 'no'); END",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);
    f.connection.beginTrans();
    f.run({"UPDATE T SET V = 99 WHERE Id = 1"});
    const auto written = f.stamp();
    ASSERT_TRUE(written.has_value());
    EXPECT_THROW(f.run({"DELETE FROM U"}), platform::VbError);
    // The caller's transaction stands undone until the caller ends it.
    EXPECT_TRUE(f.connection.inTransaction());
    f.connection.rollbackTrans();
    EXPECT_FALSE(f.connection.inTransaction());
    EXPECT_EQ(f.scalar("SELECT V FROM T WHERE Id = 1"), QVariant(10));
    EXPECT_NE(f.stamp(), written);
}

TEST(ChangeStamp, NoTwoConnectionsNorAConnectionOpenedAgainShareOne) {
    StampFile f;
    const auto first = f.stamp();
    Connection other;
    other.open(f.path);
    EXPECT_NE(other.changeStamp(Watched), first);
    f.connection.close();
    f.connection.open(f.path);
    EXPECT_NE(f.stamp(), first);
    f.connection.close();
    EXPECT_EQ(f.stamp(), std::nullopt);
}

// A write compiled through the raw handle is none the connection follows: from then on it cannot
// tell, and says so.
TEST(ChangeStamp, IsUnknownOnceTheRawHandleWrote) {
    StampFile f;
    ASSERT_TRUE(f.stamp().has_value());
    ASSERT_EQ(sqlite3_exec(f.driver().handle(), "DELETE FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(f.stamp(), std::nullopt);
}

TEST(ChangeStamp, IsUnknownWhileAFileIsAttached) {
    StampFile f;
    dbtest::JetFile other(QStringLiteral("Otro.mdb"));
    other.run({"CREATE TABLE X (Id LONG)"});
    ASSERT_TRUE(f.stamp().has_value());
    f.run({QStringLiteral("INSERT INTO U (Id) SELECT Id FROM X IN '%1'").arg(other.path)});
    EXPECT_EQ(f.stamp(), std::nullopt);
}

}  // namespace
