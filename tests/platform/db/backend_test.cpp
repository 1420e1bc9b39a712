// The cases every database backend must answer alike: the SQLite file of the Jet set-up always,
// and the MySQL data source when TRAMVALE_TEST_DSN names one.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <memory>

using namespace platform;
using namespace platform::db;

namespace {

// What differs between the backends: how to connect and the DDL of the test table.
struct Backend {
    virtual ~Backend() = default;
    virtual bool available() const = 0;
    virtual Connection &connection() = 0;
    virtual QString createTable(const QString &name) const = 0;
    virtual void dropTable(const QString &name) = 0;
};

struct SqliteBackend : Backend {
    std::unique_ptr<dbtest::JetFile> file = std::make_unique<dbtest::JetFile>();
    bool available() const override { return true; }
    Connection &connection() override { return file->connection; }
    QString createTable(const QString &name) const override {
        return QStringLiteral(
                   "CREATE TABLE %1 (Id LONG CONSTRAINT PrimaryKey PRIMARY KEY, Nombre TEXT(50), "
                   "Importe CURRENCY, Alta DATETIME)")
            .arg(name);
    }
    void dropTable(const QString &) override {}
};

struct OdbcBackend : Backend {
    QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
    Connection conn;
    bool available() const override { return !dsn.isEmpty(); }
    Connection &connection() override {
        if (!conn.isOpen()) conn.open(QStringLiteral("DSN=%1;UID=tramvale;PWD=tramvale").arg(dsn));
        return conn;
    }
    QString createTable(const QString &name) const override {
        return QStringLiteral(
                   "CREATE TABLE %1 (Id INT NOT NULL PRIMARY KEY, Nombre VARCHAR(50), "
                   "Importe DECIMAL(16,4), Alta DATETIME)")
            .arg(name);
    }
    void dropTable(const QString &name) override { connection().execute("DROP TABLE IF EXISTS " + name); }
};

class BackendTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        if (QString(GetParam()) == "sqlite")
            backend = std::make_unique<SqliteBackend>();
        else
            backend = std::make_unique<OdbcBackend>();
        if (!backend->available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        table = QStringLiteral("dbsq_%1").arg(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .section('/', 0, 0));
        backend->dropTable(table);
        db().execute(backend->createTable(table));
        ready = true;
    }
    void TearDown() override {
        if (ready) backend->dropTable(table);
    }
    Connection &db() { return backend->connection(); }
    void insert(int id, const QString &nombreSql) {
        db().execute(QStringLiteral("INSERT INTO %1 (Id, Nombre, Importe) VALUES (%2, %3, 12.5)")
                         .arg(table)
                         .arg(id)
                         .arg(nombreSql));
    }

    std::unique_ptr<Backend> backend;
    QString table;
    bool ready = false;
};

TEST_P(BackendTest, FieldsReadByNameWithoutCaseAndByIndexWithNull) {
    insert(1, SqlQuote::text("Ana"));
    Recordset rs;
    rs.open("SELECT Id, Nombre, Importe, Alta FROM " + table, db());
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.field("id").value().toInt(), 1);
    EXPECT_EQ(rs.field("NOMBRE").value().toString(), "Ana");
    EXPECT_EQ(rs.field(1).name(), "Nombre");
    EXPECT_DOUBLE_EQ(rs.field(2).value().toDouble(), 12.5);
    EXPECT_TRUE(rs.field("Alta").isNull());
    EXPECT_EQ(rs.fieldCount(), 4);
}

TEST_P(BackendTest, UnknownFieldAndReadingAtEofGiveTheAdoNumbers) {
    insert(1, "'Ana'");
    Recordset rs;
    rs.open("SELECT * FROM " + table, db());
    try {
        rs.field("NoExiste");
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::ItemNotFound);
    }
    rs.moveNext();
    ASSERT_TRUE(rs.EOF_());
    try {
        rs.field("Nombre").value();
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::NoCurrentRecord);
    }
}

TEST_P(BackendTest, NavigationBofEofAndCount) {
    for (int id = 1; id <= 3; ++id) insert(id, SqlQuote::text(QString("N%1").arg(id)));
    Recordset rs;
    rs.open("SELECT Id FROM " + table + " ORDER BY Id", db());
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.field("Id").value().toInt(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.absolutePosition(), -1);
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_EQ(rs.field("Id").value().toInt(), 2);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_THROW(rs.movePrevious(), VbError);

    Recordset empty;
    empty.open("SELECT Id FROM " + table + " WHERE Id = 99", db());
    EXPECT_TRUE(empty.BOF());
    EXPECT_TRUE(empty.EOF_());
    EXPECT_EQ(empty.recordCount(), 0);
}

TEST_P(BackendTest, RollbackForgetsAndCommitKeeps) {
    db().beginTrans();
    insert(1, "'uno'");
    EXPECT_TRUE(db().inTransaction());
    db().rollbackTrans();
    EXPECT_FALSE(db().inTransaction());
    db().beginTrans();
    insert(2, "'dos'");
    db().commitTrans();
    Recordset rs;
    rs.open("SELECT Id FROM " + table, db());
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("Id").value().toInt(), 2);
}

TEST_P(BackendTest, DuplicateKeyGivesTheProviderFailureNumber) {
    insert(1, "'uno'");
    try {
        insert(1, "'otra vez'");
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::DuplicateKey);
        EXPECT_TRUE(ErrorCode::isDuplicateKey(e.number(), e.description())) << e.description().toStdString();
    }
    // Other failures, some under the same number (MySQL's missing key value), are not duplicates.
    for (const char *values : {"(Id, Nombre) VALUES (NULL, 'x')", "(Id, Nombre) VALUES (2, 'x', 'y')"}) {
        try {
            db().execute("INSERT INTO " + table + " " + values);
        } catch (const VbError &e) {
            EXPECT_FALSE(ErrorCode::isDuplicateKey(e.number(), e.description())) << values;
        }
    }
}

TEST_P(BackendTest, QuotedTextComesBackUnchanged) {
    const QString name = QStringLiteral("O'Brien Ñandú");
    insert(1, SqlQuote::text(name));
    Recordset rs;
    rs.open("SELECT Nombre FROM " + table + " WHERE Nombre = " + SqlQuote::text(name), db());
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.field("Nombre").value().toString(), name);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
