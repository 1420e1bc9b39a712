// What the connection to the server spares: the columns of a read that gives no row, and the
// release of a savepoint that the end of its transaction makes needless; each with the results
// and failures it would have had sent as written.
#include "platform/db/DriverFactory.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/NombrePropio.h"
#include "support/OdbcTestDatabase.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace platform::db;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

namespace {

QStringList namesOf(const QueryResult &result) {
    QStringList names;
    for (const ColumnInfo &c : result.columns) names << c.name;
    return names;
}

class OdbcRoundTrips : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        driver().execute(QStringLiteral("CREATE TABLE odbct_filas (Id INT PRIMARY KEY, Nombre VARCHAR(20))"));
    }
    OdbcDriver &driver() { return db->driver(); }
    // A status counter of this session.
    qlonglong counter(const char *name) {
        const QueryResult r = driver().query(
            QStringLiteral("SHOW SESSION STATUS WHERE Variable_name = '%1'").arg(QLatin1String(name)));
        return r.rows.empty() ? -1 : r.rows.front().at(1).toLongLong();
    }
    // The statements the work sends (or what else the counter counts), without those that read it.
    qlonglong statementsOf(const std::function<void()> &work, const char *name = "Questions") {
        const qlonglong first = counter(name), second = counter(name);
        work();
        return counter(name) - second - (second - first);
    }
    qlonglong rows() {
        return driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_filas")).rows[0][0].toLongLong();
    }
    void add(int id) { driver().execute(QStringLiteral("INSERT INTO odbct_filas (Id) VALUES (%1)").arg(id)); }
    // A transaction of one row, as a run's voucher.
    void voucher(int id) {
        driver().begin();
        add(id);
        driver().commit();
    }
    // The first row added asks for the table's counter column; the count starts after it.
    void forgetFirstAdd() {
        add(0);
        driver().execute(QStringLiteral("DELETE FROM odbct_filas"));
    }
    std::unique_ptr<OdbcTestDatabase> db;
};

TEST_F(OdbcRoundTrips, AReadThatGivesNoRowAsksTheServerOnce) {
    const QString sql = QStringLiteral("SELECT * FROM odbct_filas WHERE 1=2");
    add(1);
    EXPECT_EQ(statementsOf([&] {
                  for (int i = 0; i < 3; ++i) {
                      const QueryResult r = driver().query(sql);
                      EXPECT_EQ(namesOf(r), (QStringList{"Id", "Nombre"}));
                      EXPECT_TRUE(r.rows.empty());
                  }
              }),
              1);
    // A condition that holds, or one on a column, is read each time.
    const struct {
        const char *sql;
        size_t rowsAfterAdding;
    } others[] = {{"SELECT * FROM odbct_filas WHERE 2=2", 2}, {"SELECT * FROM odbct_filas WHERE Id=1", 1}};
    for (const auto &o : others) {
        const QString read = QString::fromLatin1(o.sql);
        EXPECT_EQ(statementsOf([&] {
                      for (int i = 0; i < 2; ++i) EXPECT_EQ(driver().query(read).rows.size(), 1u) << o.sql;
                  }),
                  2)
            << o.sql;
        add(2);
        EXPECT_EQ(driver().query(read).rows.size(), o.rowsAfterAdding) << o.sql;
        driver().execute(QStringLiteral("DELETE FROM odbct_filas WHERE Id = 2"));
    }
}

TEST_F(OdbcRoundTrips, TheColumnsFollowWhatThisConnectionChanges) {
    const QString sql = QStringLiteral("SELECT * FROM odbct_filas where 1 = 0");
    EXPECT_EQ(namesOf(driver().query(sql)), (QStringList{"Id", "Nombre"}));
    driver().execute(QStringLiteral("ALTER TABLE odbct_filas ADD COLUMN Monto DECIMAL(19,4)"));
    EXPECT_EQ(namesOf(driver().query(sql)), (QStringList{"Id", "Nombre", "Monto"}));
    // Another copy changes the table: the first statement that fails on it makes the columns
    // read again.
    auto other = openOdbcDriver(db->databaseText());
    other->execute(QStringLiteral("ALTER TABLE odbct_filas DROP COLUMN Monto, ADD COLUMN Alta DATETIME"));
    EXPECT_NE(vbErrorNumberOf([&] {
                  driver().insertRow(QStringLiteral("odbct_filas"),
                                     {QStringLiteral("Id"), QStringLiteral("Monto")}, {1, 2.5});
              }),
              0);
    EXPECT_EQ(namesOf(driver().query(sql)), (QStringList{"Id", "Nombre", "Alta"}));
    // A read kept from before gives the places of the columns by name with it, as the first did.
    for (int i = 0; i < 2; ++i) {
        const StoredResult kept = driver().queryStored(sql);
        EXPECT_EQ(kept.names.value(QStringLiteral("nombre"), -1), 1);
        EXPECT_EQ(kept.names.value(QStringLiteral("alta"), -1), 2);
        EXPECT_FALSE(kept.names.contains(QStringLiteral("monto")));
    }
}

// A run begins and ends a transaction for every voucher: the three words are prepared once per
// session, each is one request, and what they do is what the words sent as written do.
TEST_F(OdbcRoundTrips, ATransactionsWordsArePreparedOnceAndKeepTheirEffect) {
    auto other = openOdbcDriver(db->databaseText());
    const auto seenByOther = [&] {
        return other->query(QStringLiteral("SELECT COUNT(*) FROM odbct_filas")).rows[0][0].toLongLong();
    };
    driver().begin();
    add(100);
    driver().rollback();
    driver().begin();
    add(101);
    driver().commit();
    for (int i = 1; i <= 3; ++i) {
        const auto voucher = [&] {
            driver().begin();
            add(i);
            add(10 + i);
            if (i == 2)
                driver().rollback();
            else
                driver().commit();
        };
        EXPECT_EQ(statementsOf(voucher, "Com_stmt_prepare"), 0) << i;
        EXPECT_EQ(seenByOther(), i == 1 ? 3 : i == 2 ? 3 : 5) << i;
    }
    EXPECT_EQ(statementsOf([&] {
                  driver().begin();
                  driver().commit();
              }),
              2);
    // Inside the transaction, another session does not see the row until the commit.
    driver().begin();
    add(20);
    EXPECT_EQ(seenByOther(), 5);
    driver().commit();
    EXPECT_EQ(seenByOther(), 6);
}

// Transactions one right after the other, as a run writes its vouchers: from the third on, the
// commit of one begins the next, whose begin costs nothing. Each is still a transaction of its own
// to the server and to other sessions; a statement outside any transaction commits by itself.
TEST_F(OdbcRoundTrips, ATransactionRightAfterAnotherIsBegunByItsCommit) {
    OdbcDriver other(db->databaseText());
    other.setLockWait(1000);
    const auto seenByOther = [&] {
        return other.query(QStringLiteral("SELECT COUNT(*) FROM odbct_filas")).rows[0][0].toLongLong();
    };
    const QString update = QStringLiteral("UPDATE odbct_filas SET Nombre = '%1' WHERE Id = 1");
    forgetFirstAdd();
    const qlonglong first = counter("Questions"), second = counter("Questions");
    voucher(1);
    voucher(2);
    // The third, begun by the second's commit, holds its locks until its own commit.
    driver().begin();
    EXPECT_TRUE(driver().transactionOpen());
    driver().execute(QStringLiteral("SAVEPOINT tramvale_unidad_1"));
    driver().execute(update.arg(QStringLiteral("a")));
    add(3);
    // Its commit, which begins the next, releases the savepoint too: the release is not sent.
    driver().execute(QStringLiteral("RELEASE SAVEPOINT tramvale_unidad_1"));
    EXPECT_NE(vbErrorNumberOf([&] { other.execute(update.arg(QStringLiteral("b"))); }), 0);
    EXPECT_EQ(seenByOther(), 2);
    driver().commit();
    EXPECT_EQ(seenByOther(), 3);
    EXPECT_EQ(other.execute(update.arg(QStringLiteral("b"))), 1);
    voucher(4);
    voucher(5);
    // START TRANSACTION for the first two, the statements and a commit of each, and a rollback of
    // the one left waiting before the statement that reads the counter.
    EXPECT_EQ(counter("Questions") - second - (second - first), 2 + 5 + 2 + 5 + 1);

    voucher(6);
    voucher(7);
    EXPECT_FALSE(driver().transactionOpen());
    // Outside a transaction a write is seen at once, as before.
    add(8);
    EXPECT_EQ(seenByOther(), 8);

    // The rollback of one begun by a commit undoes it; the next one is begun as ever.
    voucher(9);
    driver().begin();
    add(10);
    driver().rollback();
    EXPECT_EQ(seenByOther(), 9);
    voucher(11);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(seenByOther(), 10);
}

// A run takes and lets go its series lock between its batches: those calls read no table and
// leave the transaction the last commit began for the next one, which they do the same in.
TEST_F(OdbcRoundTrips, NamedLocksBetweenTransactionsLeaveTheNextOneBegun) {
    OdbcDriver other(db->databaseText());
    // Named locks are the server's, not the database's: the name is this test's own.
    const QString serie =
        QLatin1Char('\'') + testsupport::NombrePropio(QStringLiteral("odbct_serie")) + QLatin1Char('\'');
    const auto lockFree = [&] {
        return other.query(QStringLiteral("SELECT IS_FREE_LOCK(%1)").arg(serie)).rows[0][0].toInt();
    };
    forgetFirstAdd();
    const qlonglong first = counter("Questions"), second = counter("Questions");
    voucher(1);
    voucher(2);
    for (int id = 3; id <= 5; ++id) {
        EXPECT_EQ(driver().query(QStringLiteral("SELECT GET_LOCK(%1, 1)").arg(serie)).rows[0][0].toInt(), 1);
        EXPECT_EQ(lockFree(), 0);
        voucher(id);
        EXPECT_EQ(driver().query(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(serie)).rows[0][0].toInt(), 1);
        EXPECT_EQ(lockFree(), 1);
    }
    // Two START TRANSACTION, a commit for each, the locks, and the rollback of the one left waiting.
    EXPECT_EQ(counter("Questions") - second - (second - first), 2 + 5 + 5 + 6 + 1);
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*) FROM odbct_filas")).rows[0][0].toInt(), 5);
}

// A transaction begun by a commit is one as START TRANSACTION begins: a statement that would commit
// it by itself is refused before it is sent, and its rollback undoes the whole of it.
TEST_F(OdbcRoundTrips, ATransactionBegunByACommitRefusesWhatCommitsByItselfAsAnyOther) {
    OdbcDriver other(db->databaseText());
    for (int id = 1; id <= 3; ++id) {
        driver().begin();
        add(id);
        driver().commit();
    }
    driver().begin();
    add(4);
    EXPECT_NE(vbErrorNumberOf([&] { driver().execute(QStringLiteral("CREATE TABLE odbct_otra (Id INT)")); }),
              0);
    EXPECT_TRUE(driver().transactionOpen());
    add(5);
    EXPECT_EQ(other.query(QStringLiteral("SELECT COUNT(*) FROM odbct_filas")).rows[0][0].toInt(), 3);
    driver().rollback();
    EXPECT_EQ(rows(), 3);
}

TEST_F(OdbcRoundTrips, AReleaseBeforeTheCommitIsNotSent) {
    const qlonglong before = counter("Com_release_savepoint");
    for (const char *end : {"COMMIT", "ROLLBACK"}) {
        driver().begin();
        driver().execute(QStringLiteral("SAVEPOINT tramvale_unidad_1"));
        add(end[0] == 'C' ? 1 : 2);
        driver().execute(QStringLiteral("RELEASE SAVEPOINT tramvale_unidad_1"));
        add(end[0] == 'C' ? 3 : 4);
        QString(QLatin1String(end)) == QLatin1String("COMMIT") ? driver().commit() : driver().rollback();
    }
    EXPECT_EQ(counter("Com_release_savepoint"), before);
    EXPECT_EQ(rows(), 2);
    // Sent as statements, as the system does on a data source.
    driver().execute(QStringLiteral("BEGIN"));
    driver().execute(QStringLiteral("SAVEPOINT a"));
    add(5);
    driver().execute(QStringLiteral("release savepoint `A`"));
    driver().execute(QStringLiteral("COMMIT"));
    EXPECT_EQ(counter("Com_release_savepoint"), before);
    EXPECT_EQ(rows(), 3);
    // One that something after it needs is sent.
    driver().begin();
    driver().execute(QStringLiteral("SAVEPOINT a"));
    driver().execute(QStringLiteral("RELEASE SAVEPOINT a"));
    driver().execute(QStringLiteral("SAVEPOINT b"));
    driver().commit();
    EXPECT_EQ(counter("Com_release_savepoint"), before + 1);
}

// The connection follows the transactions it begins and ends, and those sent as statements: the
// server is asked only when a failure, or a statement that may commit by itself, left it in doubt.
TEST_F(OdbcRoundTrips, TheServerIsAskedForItsTransactionOnlyWhenInDoubt) {
    driver().transactionOpen();  // the table made at the start left it in doubt
    const struct {
        const char *what;
        std::function<void()> work;
        bool open;
        qlonglong asked;
    } steps[] = {
        {"begun", [&] { driver().begin(); }, true, 0},
        {"a row written", [&] { add(1); }, true, 0},
        // Asked with the failure itself: a deadlock would have ended it, and nothing may follow.
        {"a failed statement", [&] { EXPECT_NE(vbErrorNumberOf([&] { add(1); }), 0); }, true, 0},
        {"committed", [&] { driver().commit(); }, false, 0},
        {"a BEGIN statement", [&] { driver().execute(QStringLiteral("BEGIN")); }, true, 0},
        // Refused before it is sent: it would commit the transaction by itself.
        {"a table made inside it",
         [&] {
             EXPECT_NE(vbErrorNumberOf(
                           [&] { driver().execute(QStringLiteral("CREATE TABLE odbct_otra (Id INT)")); }),
                       0);
         },
         true, 0},
        {"a COMMIT statement", [&] { driver().execute(QStringLiteral("COMMIT")); }, false, 0},
        {"a table made, which commits",
         [&] { driver().execute(QStringLiteral("CREATE TABLE odbct_otra (Id INT)")); }, false, 1},
        {"started and rolled back as statements",
         [&] {
             driver().execute(QStringLiteral("START TRANSACTION"));
             driver().execute(QStringLiteral("ROLLBACK"));
         },
         false, 0},
        {"a procedure called inside one",
         [&] {
             driver().begin();
             driver().query(QStringLiteral("CALL odbct_cuenta(1)"));
         },
         true, 0},
    };
    driver().execute(
        QStringLiteral("CREATE PROCEDURE odbct_cuenta(IN desde INT) SELECT COUNT(*) AS n FROM "
                       "odbct_filas WHERE Id >= desde"));
    driver().transactionOpen();
    for (const auto &step : steps) {
        step.work();
        bool open = !step.open;
        EXPECT_EQ(statementsOf([&] { open = driver().transactionOpen(); }), step.asked) << step.what;
        EXPECT_EQ(open, step.open) << step.what;
    }
    driver().rollback();
}

// A row whose counter the server generates brings it back with the insert's own answer.
TEST_F(OdbcRoundTrips, AnInsertBringsBackTheCounterTheServerGave) {
    driver().execute(QStringLiteral(
        "CREATE TABLE odbct_contadas (Id INT AUTO_INCREMENT PRIMARY KEY, Nombre VARCHAR(20))"));
    const QString insert = QStringLiteral("INSERT INTO odbct_contadas (Nombre) VALUES ('x')");
    driver().execute(insert);  // the table's counter column is learned once
    for (int i = 0; i < 2; ++i) {
        std::optional<std::int64_t> key;
        EXPECT_EQ(statementsOf([&] {
                      driver().execute(insert);
                      key = driver().generatedKey();
                  }),
                  1);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, driver().query(QStringLiteral("SELECT LAST_INSERT_ID()")).rows[0][0].toLongLong());
        EXPECT_FALSE(driver().generatedKey().has_value()) << "a later statement";
    }
    EXPECT_EQ(driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_contadas")).rows[0][0].toInt(), 3);
    // The counter given by the statement, or a table without one: the server generated nothing.
    for (const char *sql : {"INSERT INTO odbct_contadas (Id, Nombre) VALUES (100, 'y')",
                            "INSERT INTO odbct_contadas (`id`, Nombre) VALUES (101, 'y')",
                            "INSERT INTO odbct_filas (Id, Nombre) VALUES (7, 'z')"}) {
        driver().execute(QString::fromLatin1(sql));
        EXPECT_FALSE(driver().generatedKey().has_value()) << sql;
    }
    EXPECT_EQ(driver().query(QStringLiteral("SELECT COUNT(*) FROM odbct_contadas")).rows[0][0].toInt(), 5);
}

// A procedure called again with the same text runs as one request, and reads afresh each time.
TEST_F(OdbcRoundTrips, AProcedureCalledAgainIsOneRequest) {
    driver().execute(
        QStringLiteral("CREATE PROCEDURE odbct_cuenta(IN desde INT) SELECT COUNT(*) AS n FROM "
                       "odbct_filas WHERE Id >= desde"));
    const QString call = QStringLiteral("CALL odbct_cuenta(2)");
    add(1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(driver().query(call).rows.at(0).at(0).toInt(), 0);
    for (int i = 2; i < 5; ++i) {
        add(i);
        QueryResult r;
        EXPECT_EQ(statementsOf([&] { r = driver().query(call); }), 1);
        EXPECT_EQ(statementsOf([&] { driver().query(call); }, "Com_stmt_prepare"), 0);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toInt(), i - 1);
        EXPECT_EQ(namesOf(r), QStringList{"n"});
    }
}

TEST_F(OdbcRoundTrips, ALookupSentAgainGoesAsWrittenOnceItsValuesAreNoLongerBound) {
    add(1);
    const QString lookup = QStringLiteral("SELECT Id FROM odbct_filas WHERE Id = 1");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(driver().query(lookup).rows.size(), 1u);
    // Its shape is kept prepared: run again, nothing is prepared.
    EXPECT_EQ(statementsOf([&] { driver().query(lookup); }, "Com_stmt_prepare"), 0);
    driver().bindQueryValues(false);
    QueryResult r;
    EXPECT_EQ(statementsOf([&] { r = driver().query(lookup); }, "Com_stmt_prepare"), 1);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
}

// Whatever follows a release that waits finds the savepoints as the release left them.
TEST_F(OdbcRoundTrips, AHeldReleaseLeavesTheSavepointsAsSendingItWould) {
    struct Case {
        const char *what;
        std::vector<const char *> statements;  // inside one transaction, then rolled back to nothing
        long failures;                         // statements that fail
        qlonglong rowsAfterCommit;
    } cases[] = {
        {"rolled back to after its release",
         {"SAVEPOINT a", "INSERT INTO odbct_filas (Id) VALUES (1)", "RELEASE SAVEPOINT a",
          "ROLLBACK TO SAVEPOINT a"},
         1,
         1},
        {"released twice", {"SAVEPOINT a", "RELEASE SAVEPOINT a", "RELEASE SAVEPOINT a"}, 1, 0},
        {"a later one released, an earlier one rolled back to",
         {"SAVEPOINT a", "INSERT INTO odbct_filas (Id) VALUES (1)", "SAVEPOINT b",
          "INSERT INTO odbct_filas (Id) VALUES (2)", "RELEASE SAVEPOINT b", "ROLLBACK TO SAVEPOINT a",
          "ROLLBACK TO SAVEPOINT b"},
         1,
         0},
        {"an earlier one released takes the later one",
         {"SAVEPOINT a", "SAVEPOINT b", "INSERT INTO odbct_filas (Id) VALUES (1)", "RELEASE SAVEPOINT a",
          "ROLLBACK TO SAVEPOINT b"},
         1,
         1},
        {"a failed statement after the release",
         {"INSERT INTO odbct_filas (Id) VALUES (1)", "SAVEPOINT a", "RELEASE SAVEPOINT a",
          "INSERT INTO odbct_filas (Id) VALUES (1)", "ROLLBACK TO SAVEPOINT a"},
         2,
         1},
        {"set again after its release",
         {"SAVEPOINT a", "RELEASE SAVEPOINT a", "INSERT INTO odbct_filas (Id) VALUES (1)", "SAVEPOINT a",
          "INSERT INTO odbct_filas (Id) VALUES (2)", "ROLLBACK TO SAVEPOINT a", "RELEASE SAVEPOINT a"},
         0,
         1},
    };
    for (const Case &c : cases) {
        driver().execute(QStringLiteral("DELETE FROM odbct_filas"));
        driver().begin();
        long failures = 0;
        for (const char *sql : c.statements) {
            QString description;
            if (vbErrorNumberOf([&] { driver().execute(QString::fromLatin1(sql)); }, &description) != 0) {
                ++failures;
                if (QByteArray(sql).contains("SAVEPOINT")) {
                    EXPECT_TRUE(description.contains(QLatin1String("does not exist")))
                        << c.what << ": " << sql;
                }
            }
        }
        driver().commit();
        EXPECT_EQ(failures, c.failures) << c.what;
        EXPECT_EQ(rows(), c.rowsAfterCommit) << c.what;
    }
}

}  // namespace

// Rows written again and again with values that stay the same go by a text with those values
// written in, prepared once; a value that then changes is stored as it is.
TEST_F(OdbcRoundTrips, ValuesThatStayTheSameAreWrittenInAndAChangeIsStoredAsItIs) {
    driver().execute(
        QStringLiteral("CREATE TABLE odbct_lineas (Id INT PRIMARY KEY, Tipo VARCHAR(5), Cantidad DOUBLE, "
                       "Nota VARCHAR(10))"));
    const QStringList columns{"Id", "Tipo", "Cantidad", "Nota"};
    const auto write = [&](int first, const QString &tipo, const QVariant &nota) {
        driver().insertRows(QStringLiteral("odbct_lineas"), columns,
                            {{first, tipo, 2.0, nota}, {first + 1, tipo, 2.0, nota}});
    };
    for (int i = 0; i < 4; ++i) write(i * 2, QStringLiteral("G"), QVariant());
    EXPECT_EQ(statementsOf([&] { write(8, QStringLiteral("G"), QVariant()); }, "Com_stmt_prepare"), 0);
    write(10, QStringLiteral("E"), QStringLiteral("n"));
    write(12, QStringLiteral("G"), QVariant());
    // The same for an INSERT with its values in its text.
    const auto name = [&](int id, const char *nombre) {
        driver().execute(
            QStringLiteral("INSERT INTO odbct_filas (Id, Nombre) VALUES (%1, '%2')").arg(id).arg(nombre));
    };
    for (int i = 0; i < 5; ++i) name(100 + i, "uno");
    name(200, "otro");
    const QueryResult rows =
        driver().query(QStringLiteral("SELECT Id, Tipo, Cantidad, Nota FROM odbct_lineas ORDER BY Id"));
    ASSERT_EQ(rows.rows.size(), 14u);
    for (const auto &row : rows.rows) {
        const int id = row[0].toInt();
        const bool changed = id == 10 || id == 11;
        EXPECT_EQ(row[1].toString(), changed ? QStringLiteral("E") : QStringLiteral("G")) << id;
        EXPECT_EQ(row[2].toDouble(), 2.0) << id;
        EXPECT_EQ(row[3].isNull(), !changed) << id;
        if (changed) {
            EXPECT_EQ(row[3].toString(), QStringLiteral("n"));
        }
    }
    const QueryResult named =
        driver().query(QStringLiteral("SELECT Id, Nombre FROM odbct_filas ORDER BY Id"));
    ASSERT_EQ(named.rows.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(named.rows[i][1].toString(), QStringLiteral("uno"));
    EXPECT_EQ(named.rows[5][0].toInt(), 200);
    EXPECT_EQ(named.rows[5][1].toString(), QStringLiteral("otro"));
}
