// What each engine's syntax writes runs on that engine and means what the shared layer takes it to
// mean: the Jet file always, the MySQL server when TRAMVALE_TEST_DSN names one.
#include "JetFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/ParallelReaders.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlLike.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TableCounter.h"
#include "platform/runtime/ErrorState.h"
#include "support/AvisoRegistrado.h"
#include "support/NombrePropio.h"
#include "support/OdbcTestDatabase.h"

#include <QMap>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace platform::db;

namespace {

class EngineSyntaxTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        if (mySql()) {
            if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
            server = std::make_unique<testsupport::OdbcTestDatabase>();
            own.open(server->databaseText());
            db = &own;
        } else {
            file = std::make_unique<dbtest::JetFile>();
            db = &file->connection;
        }
        db->execute(
            mySql() ? QStringLiteral("CREATE TABLE Filas (Id INT NOT NULL PRIMARY KEY, Nombre VARCHAR(50), "
                                     "Nota VARCHAR(50))")
                    : QStringLiteral("CREATE TABLE Filas (Id LONG CONSTRAINT PrimaryKey PRIMARY KEY, "
                                     "Nombre TEXT(50), Nota TEXT(50))"));
        for (int id = 1; id <= 10; ++id)
            db->execute(QStringLiteral("INSERT INTO Filas (Id, Nombre, Nota) VALUES (%1, 'n%2', %3)")
                            .arg(id)
                            .arg(id)
                            .arg(id % 2 ? QStringLiteral("NULL") : QStringLiteral("'x'")));
    }
    bool mySql() const { return QLatin1String(GetParam()) == QLatin1String("mysql"); }
    const EngineSyntax &syntax() { return db->syntax(); }
    // The first column of every row, joined with ",".
    QString column(const QString &sql) {
        Recordset rs;
        rs.open(sql, *db);
        QStringList values;
        for (; !rs.EOF_(); rs.moveNext()) values << rs.field(0).value().toString();
        return values.join(',');
    }

    // Another session on the same database.
    void openOther(Connection &other) {
        other.open(mySql() ? server->databaseText() : dbtest::JetFile::jetText(file->path));
    }
    // Each index of Filas named in the catalogue: "unique:column,column".
    QMap<QString, QString> indexesOfFilas() {
        const StoredResult read = db->driver().queryStored(syntax().indexCatalogueStatement());
        QMap<QString, QString> indexes;
        for (size_t r = 0; r < read.rows.size(); ++r) {
            if (read.rows.value(r, 0).toString().compare("Filas", Qt::CaseInsensitive) != 0) continue;
            QString &index = indexes[read.rows.value(r, 1).toString().toLower()];
            if (index.isEmpty())
                index = read.rows.value(r, 2).toString() + ":";
            else
                index += ',';
            index += read.rows.value(r, 3).toString();
        }
        return indexes;
    }

    std::unique_ptr<testsupport::OdbcTestDatabase> server;
    std::unique_ptr<dbtest::JetFile> file;
    Connection own;
    Connection *db = nullptr;
};

TEST_P(EngineSyntaxTest, WindowsOfRowsAreTheRowsAsked) {
    const QString ordered = QStringLiteral("SELECT Id FROM Filas ORDER BY Id");
    EXPECT_EQ(column(ordered + syntax().firstRows(2)), "1,2");
    EXPECT_EQ(column(ordered + syntax().window(3, 4)), "5,6,7");
    EXPECT_EQ(column(ordered + syntax().window(5, 8)), "9,10");
    EXPECT_EQ(column(ordered + syntax().firstRows(0)), "");
    // A derived table keeps every row and its order under everyRow().
    EXPECT_EQ(column("SELECT Id FROM (SELECT Id FROM Filas ORDER BY Id DESC" + syntax().everyRow() +
                     ") AS F WHERE Id > 7"),
              "10,9,8");
    // A sort term kept apart from the index still sorts.
    EXPECT_EQ(column("SELECT Id FROM Filas ORDER BY " + syntax().sortedApart("Id") + " DESC" +
                     syntax().firstRows(3)),
              "10,9,8");
}

TEST_P(EngineSyntaxTest, SameValueHoldsForTwoNullsAndForEqualValuesOnly) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {{"NULL", "NULL", true},
                 {"1", "1", true},
                 {"1", "NULL", false},
                 {"NULL", "'x'", false},
                 {"'a'", "'b'", false}};
    for (const auto &c : cases)
        EXPECT_EQ(column("SELECT CASE WHEN " + syntax().sameValue(c.a, c.b) + " THEN 1 ELSE 0 END"),
                  c.same ? "1" : "0")
            << c.a << " " << c.b;
    // Of the rows, those whose note is the same as the one of row 2 ('x') and of row 1 (null).
    EXPECT_EQ(column("SELECT A.Id FROM Filas AS A, Filas AS B WHERE B.Id = 1 AND " +
                     syntax().sameValue("A.Nota", "B.Nota") + " ORDER BY A.Id"),
              "1,3,5,7,9");
}

// A name the engine can write is read back as that very name; one it cannot is refused, never
// written half-quoted.
TEST_P(EngineSyntaxTest, AQuotedNameIsTheNameWhateverItHolds) {
    const QString names[] = {"Nombre", "Precio Lista", "Año", "Co`di`go", "[Rubro]", "Ti'po"};
    int table = 0;
    for (const QString &name : names) {
        const QString quoted = syntax().quoteName(name);
        const bool refused = !mySql() && (name.contains('`') || name.contains('['));
        EXPECT_EQ(quoted.isEmpty(), refused) << name.toStdString();
        if (quoted.isEmpty()) continue;
        const QString t = QStringLiteral("Nombres%1").arg(++table);
        db->execute("CREATE TABLE " + t + " (" + quoted + (mySql() ? " VARCHAR(20))" : " TEXT(20))"));
        db->execute("INSERT INTO " + t + " (" + quoted + ") VALUES (" + SqlQuote::text(name) + ")");
        Recordset rs;
        rs.open("SELECT " + quoted + " FROM " + t, *db);
        EXPECT_EQ(rs.field(0).name(), name);
        EXPECT_EQ(rs.field(0).value().toString(), name);
    }
    EXPECT_TRUE(syntax().quoteName(QString()).isEmpty());
}

TEST_P(EngineSyntaxTest, ALikePatternTakesItsSignsAndABackslashAsItself) {
    const char *const names[] = {R"(a\b)", "ab", R"(a\\b)", "a_b"};
    for (int i = 0; i < 4; ++i)
        db->execute(QStringLiteral("INSERT INTO Filas (Id, Nombre) VALUES (%1, ").arg(11 + i) +
                    SqlQuote::text(QString::fromUtf8(names[i])) + ")");
    const struct {
        const char *pattern;
        const char *ids;
    } cases[] = {{R"(%a\b%)", "11"}, {R"(a\\b)", "13"}, {"a_b", "11,14"}, {"a%b", "11,12,13,14"}};
    for (const auto &c : cases) {
        const QString like = syntax().likePattern(QString::fromUtf8(c.pattern));
        EXPECT_EQ(like, SqlLike::pattern(QString::fromUtf8(c.pattern), db->dialect()));
        EXPECT_EQ(column("SELECT Id FROM Filas WHERE Nombre LIKE " + like + " ORDER BY Id"), c.ids)
            << c.pattern;
    }
}

// A plan that walks the key in the order reads no sort; one that orders by a column no index holds
// sorts.
TEST_P(EngineSyntaxTest, ThePlanSaysWhetherAWindowWalksAnIndex) {
    const auto walks = [&](const QString &sql) {
        return syntax().planWalksIndex(db->driver().queryStored(syntax().planStatement(sql)));
    };
    EXPECT_TRUE(walks("SELECT Id FROM Filas ORDER BY Id" + syntax().firstRows(3)));
    EXPECT_FALSE(walks("SELECT Id, Nombre FROM Filas ORDER BY Nombre" + syntax().firstRows(3)));
}

TEST_P(EngineSyntaxTest, AServerNamesTheKeyTakesItsHintAndSparesConnectionsAFileDoesNone) {
    const QString key = syntax().keyColumnsStatement("Filas");
    const QString hint = syntax().keyIndexHint();
    const QStringList counts = syntax().connectionCountStatements();
    if (!mySql()) {
        EXPECT_TRUE(key.isEmpty());
        EXPECT_TRUE(hint.isEmpty());
        EXPECT_TRUE(counts.isEmpty());
        EXPECT_TRUE(syntax().currentDatabaseStatement().isEmpty());
        EXPECT_TRUE(syntax().quickFilter(*db) == nullptr);
        EXPECT_EQ(ParallelReaders::spareConnections(*db), 0);
        // The readers ask a file nothing: no statement goes.
        int asked = 0;
        db->setStatementHook([&](const QString &) { ++asked; });
        ParallelReaders readers(2, 1);
        EXPECT_FALSE(readers.read(*db, {"SELECT Id FROM Filas", "SELECT Id FROM Filas"}));
        EXPECT_EQ(asked, 0);
        db->setStatementHook({});
        return;
    }
    EXPECT_EQ(column(key), "Id");
    EXPECT_EQ(column("SELECT Id FROM Filas" + hint + " WHERE Id > 8 ORDER BY Id"), "9,10");
    EXPECT_TRUE(syntax().quickFilter(*db) != nullptr);
    // A server's counters are its own: the layer has no statement to start one again.
    EXPECT_THROW(restartCounter(*db, "Filas"), platform::VbError);
    // One of the statements that count connections answers, with a count of those in use.
    bool answered = false;
    for (const QString &ask : counts) try {
            const StoredResult row = db->driver().queryStored(ask);
            ASSERT_EQ(row.columns.size(), 4u);
            answered = answered || (!row.rows.empty() && row.rows.value(0, 2).toLongLong() >= 1);
        } catch (const platform::VbError &) {
            // A server without that status table: the next one answers.
        }
    EXPECT_TRUE(answered);
    // The current database, and another connection put on it by name.
    EXPECT_EQ(column(syntax().currentDatabaseStatement()), server->name());
    Connection other;
    other.open(testsupport::OdbcTestDatabase::connectionText());
    other.execute(syntax().useDatabaseStatement(server->name()));
    Recordset rs;
    rs.open("SELECT COUNT(*) FROM Filas", other);
    EXPECT_EQ(rs.field(0).value().toInt(), 10);
}

// The paged query names a column as its engine writes it: a condition on a column whose name holds
// the engine's quote finds its rows on the server, and the file, which cannot write such a name,
// names no condition on it.
TEST_P(EngineSyntaxTest, APagedQueryNamesAColumnItsEngineCanWrite) {
    const QString alias = mySql() ? QStringLiteral("`Nom``bre`") : QStringLiteral("[Nom`bre]");
    PagedQuery paged(*db, "SELECT Id, Nombre AS " + alias + " FROM Filas", "Id", 3);
    const QString name = paged.conditionName(1);
    if (!mySql()) {
        EXPECT_TRUE(name.isEmpty());
        EXPECT_EQ(paged.conditionName(0), "[Id]");
        return;
    }
    EXPECT_EQ(name, "`Nom``bre`");
    EXPECT_EQ(paged.firstRow(name + " = 'n7'", 0), 6);
    EXPECT_EQ(paged.firstHolding({name + " = 'nada'", name + " = 'n9'"}), 1);
}

// A lock by name is one session's at a time on a server, and its name is this database's own; a file
// has none, and its transaction's lock keeps the rows a transaction read.
TEST_P(EngineSyntaxTest, ALockByNameIsOneSessionsAtATimeAndAFileHasNone) {
    const QString name = testsupport::NombrePropio(QStringLiteral("Sintaxis"), 40);
    const QString lock = syntax().namedLock(name);
    if (!mySql()) {
        EXPECT_TRUE(lock.isEmpty());
        EXPECT_TRUE(syntax().takeNamedLock("x", "0").isEmpty());
        EXPECT_TRUE(syntax().releaseNamedLock("x").isEmpty());
        EXPECT_TRUE(syntax().sharedRead().isEmpty());
        return;
    }
    const QString said = column("SELECT " + lock);
    EXPECT_TRUE(said.endsWith('.' + name)) << said.toStdString();
    EXPECT_LE(said.size(), 64);
    Connection other;
    openOther(other);
    const auto take = [&](Connection &c) {
        return c.driver().query(syntax().takeNamedLock(lock, "0")).rows.front().front().toString();
    };
    const auto release = [&](Connection &c) {
        return c.driver().query(syntax().releaseNamedLock(lock)).rows.front().front().toString();
    };
    const struct {
        const char *step;
        std::function<QString()> run;
        const char *answer;
    } steps[] = {{"taken", [&] { return take(*db); }, "1"},
                 {"held by another", [&] { return take(other); }, "0"},
                 {"let go", [&] { return release(*db); }, "1"},
                 {"taken by the other", [&] { return take(other); }, "1"},
                 {"not held any more", [&] { return release(*db); }, "0"},
                 {"let go by the other", [&] { return release(other); }, "1"}};
    for (const auto &s : steps) EXPECT_EQ(s.run(), s.answer) << s.step;
}

// Rows read with the shared read inside a transaction stay as read until it ends; a plain read
// keeps nothing on a server, while on a file the transaction keeps out every other writer. Both read
// the row.
TEST_P(EngineSyntaxTest, ASharedReadKeepsTheRowsItReadUntilTheTransactionEnds) {
    const QString read = QStringLiteral("SELECT Nombre FROM Filas WHERE Id = 2");
    // Another connection's write on the file: the error's number, 0 when it went through.
    const auto otherWriteOnTheFile = [&]() -> long {
        const testsupport::EsperaAcotada wait(200);
        Connection other;
        openOther(other);
        try {
            other.execute(QStringLiteral("UPDATE Filas SET Nota = 'y' WHERE Id = 2"));
        } catch (const platform::VbError &e) {
            return e.number();
        }
        return 0;
    };
    for (const bool shared : {false, true}) {
        db->beginTrans();
        EXPECT_EQ(column(read + (shared ? syntax().sharedRead() : QString())), "n2");
        if (!mySql()) {
            EXPECT_EQ(otherWriteOnTheFile(), ErrorCode::FileLocked)
                << (shared ? "shared read" : "plain read");
        }
        if (mySql()) {
            Connection other;
            openOther(other);
            // The other session asks for the row without waiting.
            bool refused = false;
            try {
                other.driver().query(read + " FOR UPDATE NOWAIT");
            } catch (const platform::VbError &) {
                refused = true;
            }
            EXPECT_EQ(refused, shared) << (shared ? "shared read" : "plain read");
        }
        db->rollbackTrans();
        if (!mySql()) {
            EXPECT_EQ(otherWriteOnTheFile(), 0) << "after the transaction";
        }
    }
}

// What follows a savepoint is undone back to it alone; a savepoint let go keeps its rows in the
// transaction.
TEST_P(EngineSyntaxTest, ASavepointUndoesWhatFollowedItAlone) {
    db->beginTrans();
    const QString steps[] = {"INSERT INTO Filas (Id, Nombre) VALUES (11, 'a')",
                             syntax().savepoint("uno"),
                             "INSERT INTO Filas (Id, Nombre) VALUES (12, 'b')",
                             syntax().savepoint("dos"),
                             "INSERT INTO Filas (Id, Nombre) VALUES (13, 'c')",
                             syntax().rollbackToSavepoint("dos"),
                             syntax().releaseSavepoint("dos"),
                             syntax().releaseSavepoint("uno"),
                             syntax().savepoint("tres"),
                             "INSERT INTO Filas (Id, Nombre) VALUES (14, 'd')",
                             syntax().rollbackToSavepoint("tres"),
                             syntax().releaseSavepoint("tres"),
                             "INSERT INTO Filas (Id, Nombre) VALUES (15, 'e')"};
    for (const QString &step : steps) db->execute(step);
    db->commitTrans();
    EXPECT_EQ(column("SELECT Id FROM Filas WHERE Id > 10 ORDER BY Id"), "11,12,15");
}

// The catalogue names each index with its columns in the index's order, and whether it is unique;
// where the engine replaces an index in one statement, the catalogue shows the new one.
TEST_P(EngineSyntaxTest, TheIndexCatalogueNamesEachIndexWithItsColumnsInOrder) {
    db->execute("CREATE UNIQUE INDEX PorNombre ON Filas (Nombre, Id)");
    db->execute("CREATE INDEX PorNota ON Filas (Nota, Nombre)");
    const QString porNombre = syntax().indexName("Filas", "PorNombre").toLower();
    const QString porNota = syntax().indexName("Filas", "PorNota").toLower();
    QMap<QString, QString> indexes = indexesOfFilas();
    EXPECT_EQ(indexes.value(porNombre), "1:Nombre,Id");
    EXPECT_EQ(indexes.value(porNota), "0:Nota,Nombre");
    const QString replace = syntax().replaceIndexStatement("Filas", "PorNota", {"Id", "Nota"}, true, true);
    const QString add = syntax().replaceIndexStatement("Filas", "PorId", {"Id"}, false, false);
    if (!mySql()) {
        EXPECT_TRUE(replace.isEmpty());
        EXPECT_TRUE(add.isEmpty());
        return;
    }
    db->execute(replace);
    db->execute(add);
    indexes = indexesOfFilas();
    EXPECT_EQ(indexes.value(porNota), "1:Id,Nota");
    EXPECT_EQ(indexes.value("porid"), "0:Id");
    EXPECT_EQ(indexes.value(porNombre), "1:Nombre,Id");
}

// The generated key asked for is the one of the row this session inserted last, whatever another
// session inserts meanwhile.
TEST_P(EngineSyntaxTest, TheGeneratedKeyIsTheOneOfTheRowThisSessionInsertedLast) {
    db->execute(mySql() ? QStringLiteral("CREATE TABLE Claves (Id INT AUTO_INCREMENT PRIMARY KEY, Nombre "
                                         "VARCHAR(10))")
                        : QStringLiteral("CREATE TABLE Claves (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, "
                                         "Nombre TEXT(10))"));
    Connection other;
    openOther(other);
    const auto key = [this](Connection &c) {
        return c.driver().query(syntax().generatedKeyStatement()).rows.front().front().toLongLong();
    };
    for (int i = 1; i <= 3; ++i) db->execute("INSERT INTO Claves (Nombre) VALUES ('a')");
    EXPECT_EQ(key(*db), 3);
    other.execute("INSERT INTO Claves (Nombre) VALUES ('b')");
    EXPECT_EQ(key(other), 4);
    EXPECT_EQ(key(*db), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineSyntaxTest, ::testing::Values("jet", "mysql"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
