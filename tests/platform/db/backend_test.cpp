// The cases every database backend must answer alike: the SQLite file of the Jet set-up always,
// and the MySQL data source when TRAMVALE_TEST_DSN names one.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ForwardQuery.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <vector>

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

// Rows enough for several of the blocks a forward read takes at a time, with Nulls, accents,
// quotes, amounts and dates.
void llenarParaLeerHaciaAdelante(Connection &db, const QString &table, int filas) {
    const QString fecha = db.dialect() == Dialect::Jet ? QStringLiteral("#11/29/2026 10:30:00#")
                                                       : QStringLiteral("'2026-11-29 10:30:00'");
    db.beginTrans();
    for (int id = 1; id <= filas; ++id)
        db.execute(
            QStringLiteral("INSERT INTO %1 (Id, Nombre, Importe, Alta) VALUES (%2, %3, %4, %5)")
                .arg(table)
                .arg(id)
                .arg(id % 7 == 0 ? QStringLiteral("NULL")
                                 : SqlQuote::text(QStringLiteral("Ñandú 'n' %1").arg(id)))
                .arg(id % 5 == 0 ? QStringLiteral("NULL") : QString::number(id) + QStringLiteral(".2345"))
                .arg(id % 3 == 0 ? QStringLiteral("NULL") : fecha));
    db.commitTrans();
}

// Each row once, in order, each value of the type and value a recordset over the same statement
// gives, an expression's too; then the connection goes on as usual.
TEST_P(BackendTest, AForwardQueryHandsOverEveryRowOnceAsARecordsetReadsIt) {
    constexpr int filas = 700;
    llenarParaLeerHaciaAdelante(db(), table, filas);
    const QString sql = "SELECT Id, Nombre, Importe, Alta, Id * 2 AS Doble FROM " + table + " ORDER BY Id";
    Recordset rs;
    rs.open(sql, db());
    ForwardQuery q(db(), sql);
    ASSERT_EQ(q.columns().size(), 5u);
    EXPECT_EQ(q.value(0), QVariant()) << "before the first row";
    int leidas = 0;
    for (; !rs.EOF_(); rs.moveNext(), ++leidas) {
        ASSERT_TRUE(q.next()) << leidas;
        // Where the engine holds the row, read in place it is the same row.
        const std::span<const QVariant> enSuLugar = q.heldRow();
        ASSERT_TRUE(enSuLugar.empty() || enSuLugar.size() == size_t(rs.fieldCount())) << leidas;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant guardado = rs.field(c).value(), adelante = q.value(c);
            ASSERT_EQ(adelante.userType(), guardado.userType()) << "fila " << leidas << " columna " << c;
            ASSERT_EQ(adelante, guardado) << "fila " << leidas << " columna " << c;
            if (!enSuLugar.empty()) {
                ASSERT_EQ(enSuLugar[size_t(c)].userType(), guardado.userType()) << leidas << " " << c;
                ASSERT_EQ(enSuLugar[size_t(c)], guardado) << "fila " << leidas << " columna " << c;
            }
        }
        EXPECT_EQ(q.value("NOMBRE"), rs.field("Nombre").value());
    }
    EXPECT_EQ(leidas, filas);
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.next()) << "stays past the last row";
    EXPECT_EQ(q.rowsRead(), filas);
    EXPECT_EQ(q.value("Id"), QVariant());
    try {
        q.column("NoExiste");
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::ItemNotFound);
    }
    insert(filas + 1, "'después'");
    EXPECT_EQ(db().execute("UPDATE " + table + " SET Nombre = 'x' WHERE Id = 1"), 1);
}

// Several statements read as one result, each in turn: an empty one is passed over, names come
// from the first, and the connection is free once the last has ended. One that cannot run fails
// the read where it comes, after the rows before it.
TEST_P(BackendTest, AForwardQueryOverSeveralStatementsReadsThemInTurn) {
    llenarParaLeerHaciaAdelante(db(), table, 30);
    const QString sql = "SELECT Id, Nombre FROM " + table + " WHERE %1 ORDER BY Id";
    ForwardQuery q(db(), QStringList{sql.arg("Id < 11"), sql.arg("Id < 0"), sql.arg("Id >= 11 AND Id < 21"),
                                     sql.arg("Id >= 21")});
    ASSERT_EQ(q.columns().size(), 2u);
    std::vector<int> ids;
    while (q.next()) ids.push_back(q.value("ID").toInt());
    std::vector<int> esperados;
    for (int id = 1; id <= 30; ++id) esperados.push_back(id);
    EXPECT_EQ(ids, esperados);
    EXPECT_EQ(q.rowsRead(), 30);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(db().execute("UPDATE " + table + " SET Nombre = 'x' WHERE Id = 1"), 1);

    ForwardQuery rota(db(), QStringList{sql.arg("Id <= 2"), "SELECT Id, Nombre FROM NoExiste_" + table});
    ASSERT_TRUE(rota.next());
    ASSERT_TRUE(rota.next());
    EXPECT_THROW(rota.next(), VbError);
    EXPECT_FALSE(rota.next()) << "nothing is read after the failure";
    EXPECT_EQ(rota.rowsRead(), 2);
    EXPECT_EQ(db().execute("UPDATE " + table + " SET Nombre = 'y' WHERE Id = 1"), 1);
}

// A read let go half way leaves nothing open: the table takes writes and a new read starts over.
TEST_P(BackendTest, AForwardQueryLetGoHalfWayLeavesTheConnectionFree) {
    llenarParaLeerHaciaAdelante(db(), table, 600);
    const QString sql = "SELECT Id FROM " + table + " ORDER BY Id";
    {
        ForwardQuery q(db(), sql);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value("Id").toInt(), 10);
    }
    db().beginTrans();
    insert(601, "'nueva'");
    db().commitTrans();
    ForwardQuery otra(db(), sql);
    ASSERT_TRUE(otra.next());
    EXPECT_EQ(otra.value(0).toInt(), 1);
    int n = 1;
    while (otra.next()) ++n;
    EXPECT_EQ(n, 601);

    ForwardQuery vacia(db(), "SELECT Id, Nombre FROM " + table + " WHERE Id = -1");
    EXPECT_EQ(vacia.columns().size(), 2u);
    EXPECT_FALSE(vacia.next());
    EXPECT_EQ(vacia.rowsRead(), 0);
}

// A value that cannot be read part way through the result: the rows before it come once each, in
// order, none after it, and the failure comes with its cause in Spanish.
TEST_P(BackendTest, AForwardQueryThatFailsOnTheWayTellsWhyInSpanish) {
    constexpr int fallida = 300;
    llenarParaLeerHaciaAdelante(db(), table, 600);
    QString sql;
    QString causa;
    if (db().dialect() == Dialect::Jet) {
        db().execute("UPDATE " + table + " SET Importe = 1 WHERE Importe IS NULL");
        db().execute("UPDATE " + table + " SET Importe = NULL WHERE Id = " + QString::number(fallida));
        sql = "SELECT Id, CLng(Importe) AS Entero FROM " + table + " ORDER BY Id";
        causa = QStringLiteral("Uso no válido de Null");
    } else {
        const QString funcion = table + "_falla";
        db().execute("DROP FUNCTION IF EXISTS " + funcion);
        db().execute("CREATE FUNCTION " + funcion +
                     "(x INT) RETURNS INT DETERMINISTIC BEGIN IF x = " + QString::number(fallida) +
                     " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'La fila no se puede leer'; END IF; "
                     "RETURN x; END");
        sql = "SELECT Id, " + funcion + "(Id) AS Entero FROM " + table + " ORDER BY Id";
        causa = QStringLiteral("La fila no se puede leer");
    }
    int leidas = 0;
    try {
        ForwardQuery q(db(), sql);
        while (q.next()) {
            ++leidas;
            ASSERT_EQ(q.value("Id").toInt(), leidas);
        }
        ADD_FAILURE() << "no error after " << leidas << " rows";
    } catch (const VbError &e) {
        EXPECT_TRUE(e.description().contains(causa)) << e.description().toStdString();
    }
    // The Jet file hands over the rows it read before the failure; the data source's client reads
    // the whole result before the first row, and so fails before it.
    EXPECT_EQ(leidas, db().dialect() == Dialect::Jet ? fallida - 1 : 0);
    if (db().dialect() == Dialect::MySql) db().execute("DROP FUNCTION IF EXISTS " + table + "_falla");
    insert(601, "'sigue'");
}

// Lists of values far past what either engine binds (SQLite 32,766 markers, the server's 65,535),
// in reads and writes, numbers and texts, sent again and again as a run sends its statements: each
// runs, with the rows of its lists.
TEST_P(BackendTest, AStatementOfSeventyThousandValuesRunsEveryTime) {
    constexpr int Valores = 70000;
    for (int id : {1, 2, 3, 35000, Valores}) insert(id, SqlQuote::text(QStringLiteral("n%1").arg(id)));
    insert(Valores + 1, "'fuera'");
    QStringList numeros, textos;
    for (int i = 1; i <= Valores; ++i) {
        numeros << QString::number(i);
        textos << SqlQuote::text(QStringLiteral("n%1").arg(i));
    }
    const QString lista = numeros.join(','), listaTextos = textos.join(',');
    // Two lists of 20,000: fewer markers than the server's cap, more than its driver binds.
    const QString veinteMil = numeros.mid(0, 20000).join(','),
                  otrosVeinteMil = numeros.mid(20000, 20000).join(',');
    struct Caso {
        const char *nombre;
        QString sql;
        int filas;
    };
    const Caso casos[] = {
        {"lectura", "SELECT COUNT(*) FROM " + table + " WHERE Id IN (" + lista + ")", 5},
        {"dos listas",
         "SELECT COUNT(*) FROM " + table + " WHERE Id IN (" + lista + ") AND Nombre IN (" + listaTextos + ")",
         5},
        {"dos listas de veinte mil",
         "SELECT COUNT(*) FROM " + table + " WHERE Id IN (" + veinteMil + ") OR Id IN (" + otrosVeinteMil +
             ")",
         4},
        {"escritura", "UPDATE " + table + " SET Importe = 7 WHERE Id IN (" + lista + ")", 5},
        {"borrado", "DELETE FROM " + table + " WHERE Id IN (" + lista + ") AND Nombre = 'nadie'", 0},
    };
    for (int vez = 1; vez <= 3; ++vez)
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " vez " + std::to_string(vez));
            try {
                if (c.sql.startsWith("SELECT")) {
                    Recordset rs;
                    rs.open(c.sql, db());
                    EXPECT_EQ(rs.field(0).value().toInt(), c.filas);
                } else {
                    EXPECT_EQ(db().execute(c.sql), c.filas);
                }
            } catch (const VbError &e) {
                ADD_FAILURE() << e.description().toStdString();
            }
        }
    Recordset rs;
    rs.open("SELECT COUNT(*) FROM " + table + " WHERE Importe = 7", db());
    EXPECT_EQ(rs.field(0).value().toInt(), 5);
}

// A statement the engine refuses for a cause of its own that the layer has no number for: the
// user reads the engine's cause, never a bare "application-defined" error, and the connection
// goes on.
TEST_P(BackendTest, AStatementTheEngineRefusesForItsOwnCauseTellsThatCause) {
    insert(1, "'Ana'");
    QString sql, causa, enCastellano;
    if (db().dialect() == Dialect::Jet) {
        // Deeper than SQLite parses an expression.
        QStringList sumandos(1200, QStringLiteral("Id"));
        sql = "SELECT " + sumandos.join(" + ") + " FROM " + table;
        causa = QStringLiteral("Expression tree is too large");
        enCastellano = QStringLiteral("demasiado compleja");
    } else {
        // Strict mode refuses a division by zero where a row is written.
        sql = "UPDATE " + table + " SET Importe = 1 / 0 WHERE Id = 1";
        causa = QStringLiteral("Division by 0");
        enCastellano = QStringLiteral("División por cero");
    }
    try {
        db().execute(sql);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_TRUE(e.description().contains(causa)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(enCastellano)) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("definido por la aplicación")));
    }
    insert(2, "'sigue'");
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
