#include "platform/db/ErrorCodes.h"
#include "platform/db/mysql/MySqlFunctions.h"
#include "support/OdbcTestDatabase.h"
#include "support/VbErrorOf.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::db;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

TEST(MySqlRoutines, ScriptIsCutAtTheMarkerLines) {
    const QStringList routines = mySqlRoutines(QStringLiteral(
        "-- heading\r\nCREATE FUNCTION A() RETURNS INT RETURN 1\r\n$$\n\n-- only a comment\n$$\n"
        "CREATE PROCEDURE B()\nBEGIN\n  SELECT 1;\nEND\n$$\n"));
    ASSERT_EQ(routines.size(), 2);
    EXPECT_TRUE(routines[0].endsWith(QLatin1String("RETURN 1")));
    EXPECT_TRUE(routines[1].startsWith(QLatin1String("CREATE PROCEDURE B()")));
    EXPECT_TRUE(routines[1].contains(QLatin1String("SELECT 1;")));
}

class MySqlFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        installMySqlFunctions(db->driver());
    }
    QVariant valueOf(const QString &expression) {
        return db->driver()
            .query(QStringLiteral("SELECT CAST((") + expression + QStringLiteral(") AS CHAR)"))
            .rows.at(0)
            .at(0);
    }
    std::unique_ptr<OdbcTestDatabase> db;
};

struct FunctionCase {
    const char *expression;
    const char *expected;  // nullptr: Null
};

TEST_F(MySqlFunctionsTest, GiveTheJetResults) {
    const FunctionCase cases[] = {
        {"FORMAT2(3, '0000')", "0003"},
        {"FORMAT2(12345678, '00000000')", "12345678"},
        {"FORMAT2(1234.5, '#,##0.00')", "1.234,50"},
        {"FORMAT2(-1234567.125, '#,##0.00')", "-1.234.567,13"},
        {"FORMAT2(2.5, '0')", "3"},
        {"FORMAT2(1.5, '0.##')", "1,5"},
        {"FORMAT2(2, '0.##')", "2"},
        {"FORMAT2(0.256, '0.0%')", "25,6%"},
        {"FORMAT2('1234,5', '0.00')", "1234,50"},
        {"FORMAT2('abc', '0000')", "abc"},
        {"FORMAT2(NULL, '0000')", nullptr},
        {"FORMAT2('2024-03-05 10:30:15', '%d.%m.%Y')", "05/03/2024"},
        {"FORMAT2('05/03/2024', '%d.%m.%Y')", "05/03/2024"},
        {"FORMAT2('2024-03-05 10:30:15', '%H:%i:%S')", "10:30:15"},
        {"FORMAT2('2024-03-05 10:07:00', 'hh:nn')", "10:07"},
        {"FORMAT2('2024-03-05', 'mm/yyyy')", "03/2024"},
        {"FORMAT2(DATE '2024-03-05', 'Short Date')", "05/03/2024"},
        {"FORMAT2(DATE '2024-03-05', 'mmmm yyyy')", "marzo 2024"},
        {"VAL('0003')", "3"},
        {"VAL(' 12 34abc')", "1234"},
        {"VAL('1.5e2x')", "150"},
        {"VAL('-.5')", "-0.5"},
        {"VAL('abc')", "0"},
        {"VAL('')", "0"},
        {"VAL('&HFF')", "255"},
        {"VAL(NULL)", nullptr},
        {"DATEVALUE('05/03/2024')", "2024-03-05"},
        {"DATEVALUE('2024-03-05 23:59:59')", "2024-03-05"},
        {"DATEVALUE('5-3-24')", "2024-03-05"},
        {"DATEVALUE('2024/3/5')", "2024-03-05"},
        {"DATEVALUE('1/1/30')", "1930-01-01"},
        {"DATEVALUE('05.03.1999 10:30')", "1999-03-05"},
        {"DATEVALUE('29/02/2024')", "2024-02-29"},
        {"DATEVALUE(NOW()) = CURDATE()", "1"},
        {"DATEVALUE(NULL)", nullptr},
        {"CDATE('05/03/2024 10:30:15')", "2024-03-05 10:30:15"},
        {"CDATE('10:30')", "1899-12-30 10:30:00"},
        {"CCUR('1234,56')", "1234.5600"},
        {"CCUR('1.234,56')", "1234.5600"},
        {"CCUR(12.5)", "12.5000"},
        {"CCUR('0,00015')", "0.0002"},
        {"CCUR('0,00025')", "0.0002"},
        {"CCUR('-0,00025')", "-0.0002"},
        {"CCUR(NULL)", nullptr},
        {"CLNG('2,5')", "2"},
        {"CLNG('3,5')", "4"},
        {"CLNG(-2.5)", "-2"},
        {"CLNG('1.234.567')", "1234567"},
        {"CDBL('1,25')", "1.25"},
        {"IIF(ISNULL(NULL), 0, 5)", "0"},
        {"IIF(1 > 2, 'si', 'no')", "no"},
        {"IIF(NULL, 'a', 'b')", "b"},
        {"10 - IIF(ISNULL(3.5), 0, 3.5)", "6.5"},
        {"NZ(NULL, 'x')", "x"},
        {"NZ('y', 'x')", "y"},
        {"CSTR(12)", "12"},
    };
    for (const FunctionCase &c : cases) {
        const QVariant value = valueOf(QString::fromUtf8(c.expression));
        if (c.expected == nullptr)
            EXPECT_TRUE(value.isNull()) << c.expression << " gave " << value.toString().toStdString();
        else
            EXPECT_EQ(value.toString(), QString::fromUtf8(c.expected)) << c.expression;
    }
}

TEST_F(MySqlFunctionsTest, TextsThatAreNoValueFailAsInJet) {
    const char *expressions[] = {"CCUR('abc')",
                                 "CCUR('')",
                                 "DATEVALUE('31/02/2024')",
                                 "DATEVALUE('mañana')",
                                 "CDATE('05/03/2024 25:00')",
                                 "CLNG('3000000000')"};
    for (const char *expression : expressions)
        EXPECT_EQ(vbErrorNumberOf([&] { valueOf(QString::fromUtf8(expression)); }), ErrorCode::DuplicateKey)
            << expression;
}

TEST_F(MySqlFunctionsTest, InstallingTwiceReplacesTheRoutines) {
    installMySqlFunctions(db->driver());
    EXPECT_EQ(valueOf(QStringLiteral("FORMAT2(7, '00')")).toString(), QStringLiteral("07"));
}

TEST_F(MySqlFunctionsTest, MaxNumGivesTheHighestNumberOfASeries) {
    OdbcDriver &d = db->driver();
    d.execute(
        QStringLiteral("CREATE TABLE Facturas (NroInterno INT AUTO_INCREMENT PRIMARY KEY, Tipo INT,"
                       " Letra VARCHAR(1), Boca INT, Numero INT, Empresa INT, Sucursal INT)"));
    d.execute(
        QStringLiteral("CREATE TABLE Presupuestos (NroInterno INT AUTO_INCREMENT PRIMARY KEY, Tipo INT,"
                       " Letra VARCHAR(1), Boca INT, Numero INT, Empresa INT, Sucursal INT)"));
    d.execute(
        QStringLiteral("INSERT INTO Facturas (Tipo, Letra, Boca, Numero, Empresa, Sucursal) VALUES"
                       " (1,'A',2,10,1,1), (1,'A',2,12,1,1), (1,'B',2,50,1,1), (1,'A',3,70,1,1),"
                       " (1,'A',2,90,2,1), (3,'A',2,80,1,1)"));
    d.execute(
        QStringLiteral("INSERT INTO Presupuestos (Tipo, Letra, Boca, Numero, Empresa, Sucursal) VALUES"
                       " (10,'X',1,5,1,1), (10,'',9,8,1,1), (13,'R',1,3,1,1), (13,'X',1,4,1,1)"));
    struct Case {
        const char *call;
        const char *expected;
    } cases[] = {
        {"CALL MaxNum(1,'Facturas', 'A', 2,1,1)", "12"},
        {"CALL MaxNum(1,'Facturas', 'A', 3,1,1)", "70"},
        {"CALL MaxNum(1,'Facturas', 'C', 2,1,1)", nullptr},
        {"CALL MaxNum(10,'Presupuestos', '', 1,1,1)", "8"},
        {"CALL MaxNum(13,'Presupuestos', 'R', 1,1,1)", "3"},
    };
    for (const Case &c : cases) {
        const QueryResult r = d.query(QString::fromUtf8(c.call));
        ASSERT_EQ(r.rows.size(), 1u) << c.call;
        EXPECT_EQ(r.columns.at(0).name, QStringLiteral("VNum"));
        if (c.expected == nullptr)
            EXPECT_TRUE(r.rows[0][0].isNull()) << c.call;
        else
            EXPECT_EQ(r.rows[0][0].toString(), QString::fromUtf8(c.expected)) << c.call;
    }
    EXPECT_NE(vbErrorNumberOf([&] { d.query(QStringLiteral("CALL MaxNum(1,'Clientes', 'A', 2,1,1)")); }), 0);
}

// The number comes off the series index however long the series is: the server reads a handful of
// index entries, never the vouchers of the type one by one.
TEST_F(MySqlFunctionsTest, MaxNumReadsTheSeriesIndexOnly) {
    OdbcDriver &d = db->driver();
    d.execute(
        QStringLiteral("CREATE TABLE Facturas (NroInterno INT AUTO_INCREMENT PRIMARY KEY, Tipo INT,"
                       " Letra VARCHAR(1), Boca INT, Numero INT, Empresa INT, Sucursal INT,"
                       " INDEX ix_Serie (Empresa, Sucursal, Tipo, Letra, Boca, Numero))"));
    d.execute(
        QStringLiteral("CREATE TABLE Presupuestos (NroInterno INT AUTO_INCREMENT PRIMARY KEY, Tipo INT,"
                       " Letra VARCHAR(1), Boca INT, Numero INT, Empresa INT, Sucursal INT,"
                       " INDEX ix_Serie (Empresa, Sucursal, Tipo, Numero))"));
    // 2,000 vouchers of type 1 in four letters and two points of sale; 1,000 quotations.
    d.execute(QStringLiteral(
        "INSERT INTO Facturas (Tipo, Letra, Boca, Numero, Empresa, Sucursal) WITH RECURSIVE n(i) AS"
        " (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) SELECT 1, ELT(i % 4 + 1, 'A', 'B', 'C',"
        " 'M'), 3 + k, i DIV 4 + 1, 1, 1 FROM n, (SELECT 0 AS k UNION ALL SELECT 1) m"));
    d.execute(QStringLiteral(
        "INSERT INTO Presupuestos (Tipo, Letra, Boca, Numero, Empresa, Sucursal) WITH RECURSIVE n(i) AS"
        " (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) SELECT 10, '', 1, i + 1, 1, 1 FROM n"));
    const auto lecturas = [&] {
        qlonglong total = 0;
        for (const auto &row :
             d.query(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_key',"
                                    " 'Handler_read_next', 'Handler_read_prev', 'Handler_read_rnd_next')"))
                 .rows)
            total += row.at(1).toLongLong();
        return total;
    };
    // What reading the counters costs by itself.
    const qlonglong antes = lecturas();
    const qlonglong propias = lecturas() - antes;
    struct Case {
        const char *call;
        const char *expected;
    } cases[] = {
        {"CALL MaxNum(1,'Facturas', 'A', 3,1,1)", "250"},
        {"CALL MaxNum(1,'Facturas', 'M', 4,1,1)", "250"},
        {"CALL MaxNum(1,'Facturas', 'B', 5,1,1)", nullptr},
        {"CALL MaxNum(10,'Presupuestos', '', 1,1,1)", "1000"},
    };
    for (const Case &c : cases) {
        const qlonglong desde = lecturas();
        const QueryResult r = d.query(QString::fromUtf8(c.call));
        const qlonglong leidas = lecturas() - desde - propias;
        ASSERT_EQ(r.rows.size(), 1u) << c.call;
        if (c.expected == nullptr)
            EXPECT_TRUE(r.rows[0][0].isNull()) << c.call;
        else
            EXPECT_EQ(r.rows[0][0].toString(), QString::fromUtf8(c.expected)) << c.call;
        EXPECT_LT(leidas, 10) << c.call;
    }
}
