// Statements in the Jet dialect, as the system writes them, run on the SQLite stand-in.
#include "JetFile.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::db;

namespace {

// Runs queries in the Jet dialect against a small Facturas table and checks both the value and the
// type that come back. The suite builds one database, which the tests share and only read, so they
// can run in any order. One test walks a table of queries with their expected results, another
// sends awkward text through string literals, and the last looks at the field metadata a Recordset
// reports. The expected results lean on the exact seed rows, so changing a row means rechecking
// the queries that reach it.
class JetDialectTest : public ::testing::Test {
protected:
    // Called by GoogleTest once before the first test of the suite, so the table is created and
    // filled a single time instead of per test.
    static void SetUpTestSuite() {
        file = new dbtest::JetFile();
        // The inserts are part of what is tested. Row 1 writes its date as #03/05/2024#, month
        // first, which is 5 March, while row 2 goes through DateValue('15/01/2024'), day first.
        // CCur takes a decimal comma, so '1.234,56' is 1234.56. Obs is Null in row 1 and left out
        // of rows 2 and 3, and row 3 also leaves out Anulada and Pagada.
        file->run({
            "CREATE TABLE Facturas (NroInterno LONG CONSTRAINT PrimaryKey PRIMARY KEY, Letra TEXT(1), Boca "
            "LONG, "
            "Numero LONG, Fecha DATETIME, Cliente TEXT(50), Importe CURRENCY, Anulada TEXT(1), Obs MEMO, "
            "Pagada BIT)",
            "INSERT INTO Facturas VALUES (1, 'A', 3, 1234, #03/05/2024#, 'Ñandú SA', CCur('1.234,56'), 'N', "
            "Null, True)",
            "INSERT INTO Facturas (NroInterno, Letra, Boca, Numero, Fecha, Cliente, Importe, Anulada, "
            "Pagada) "
            "VALUES (2, 'X', 1, 7, DateValue('15/01/2024'), 'o''brien', CCur('10,5'), 'S', False)",
            "INSERT INTO [Facturas] ([NroInterno], Letra, Boca, Numero, Fecha, Cliente, Importe) "
            "VALUES (3, 'B', 2, 99, #2024-02-29 10:30:00#, 'Perez', 0)",
        });
    }
    // Runs after the last test of the suite; the shared database must outlive every test that
    // queries it.
    static void TearDownTestSuite() {
        delete file;
        file = nullptr;
    }
    // A clock fixed by one test would otherwise stay fixed for whatever runs next in the same
    // process. GoogleTest calls this even when the test body stopped at a failed assertion.
    void TearDown() override { Clock::reset(); }

    static dbtest::JetFile *file;
};
dbtest::JetFile *JetDialectTest::file = nullptr;

// The C++ type of the expected value matters as much as the number: 3 makes an int QVariant and
// 0.0 a double one, and expectSame tells them apart.
struct Case {
    const char *sql;
    QVariant expected;
};

// The statement is put in the trace because every case fails on the same lines here, and only the
// SQL says which one it was.
void expectSame(const QVariant &actual, const QVariant &expected, const char *sql) {
    SCOPED_TRACE(sql);
    // Doubles get a tolerance since sums and currency values need not be bit-identical; everything
    // else must match exactly.
    if (expected.userType() == QMetaType::Double) {
        // A failed ASSERT returns from this helper only, so the caller's loop still goes on to the
        // next case.
        ASSERT_EQ(actual.userType(), QMetaType::Double) << actual.typeName();
        EXPECT_NEAR(actual.toDouble(), expected.toDouble(), 1e-9);
    } else {
        // Types are compared separately because QVariant can call an int and a double equal, which
        // would hide a column that came back with the wrong type.
        EXPECT_EQ(actual.userType(), expected.userType())
            << actual.typeName() << " " << actual.toString().toStdString();
        EXPECT_EQ(actual, expected) << actual.toString().toStdString();
    }
}

TEST_F(JetDialectTest, QueriesGiveTheJetResults) {
    const QDateTime fixed(QDate(2024, 6, 7), QTime(8, 9, 10));
    // Must come before the queries: Now() is expected to equal this instant to the second, and
    // Date() the same day at midnight.
    Clock::setFixed(fixed);
    // Some results are easy to misread. CLng rounds halves to even, so CLng(2.5) * 10 + CLng(3.5)
    // is 2 * 10 + 4 = 24, yet Format(2.345, '0.00') rounds up to 2,35. Clients sort without regard
    // to case and with Ñ after P: o'brien, Perez, Ñandú SA. DateAdd moves 31 January to 29
    // February, the last day of that month in 2024. IIf with a Null condition takes the false
    // branch, so Obs = 'x' on row 1 gives 5.
    const Case cases[] = {
        {"SELECT [Cliente] FROM [Facturas] WHERE NroInterno = 1", QString("Ñandú SA")},
        {"SELECT Letra & ' ' & FORMAT(Boca, '0000') & '-' & FORMAT(Numero, '00000000') FROM Facturas WHERE "
         "NroInterno = 1",
         QString("A 0003-00001234")},
        {"SELECT (Letra & ' ' & Format(Boca + 1, '0000')) AS T FROM Facturas WHERE NroInterno = 1",
         QString("A 0004")},
        {"SELECT Obs & 'x' FROM Facturas WHERE NroInterno = 1", QString("x")},
        {"SELECT TOP 1 NroInterno FROM Facturas ORDER BY NroInterno DESC", 3},
        {"SELECT DISTINCT TOP 1 Letra FROM Facturas ORDER BY Letra DESC", QString("X")},
        {"SELECT Numero FROM Facturas WHERE NroInterno IN (SELECT TOP 1 NroInterno FROM Facturas ORDER BY "
         "Fecha) "
         "ORDER BY Numero",
         7},
        {"SELECT COUNT(*) FROM (SELECT TOP 2 NroInterno FROM Facturas ORDER BY NroInterno)", 2},
        {"SELECT NroInterno FROM Facturas WHERE Fecha = #03/05/2024#", 1},
        {"SELECT NroInterno FROM Facturas WHERE Fecha BETWEEN DateValue('01/01/2024') AND "
         "DateValue('31/01/2024')",
         2},
        {"SELECT NroInterno FROM Facturas WHERE Cliente = 'ÑANDÚ sa'", 1},
        {"SELECT NroInterno FROM Facturas WHERE UCase(Trim(Cliente)) = 'o''BRIEN'", 2},
        {"SELECT NroInterno FROM Facturas WHERE Cliente LIKE 'ñan*'", 1},
        {"SELECT NroInterno FROM Facturas WHERE Cliente LIKE '%BRIEN'", 2},
        {"SELECT NroInterno FROM Facturas WHERE Cliente LIKE 'P?rez'", 3},
        {"SELECT NroInterno FROM Facturas WHERE LCase(Cliente) LIKE lcase('%PER%')", 3},
        {"SELECT NroInterno FROM Facturas WHERE Cliente LIKE '%ÑANDÚ%'", 1},
        {"SELECT NroInterno FROM Facturas WHERE Numero LIKE '%23%'", 1},
        {"SELECT COUNT(*) FROM Facturas WHERE Obs LIKE '%a%'", 0},
        {"SELECT TOP 1 Cliente FROM Facturas ORDER BY Cliente DESC", QString("Ñandú SA")},
        {"SELECT TOP 1 Cliente FROM Facturas ORDER BY Cliente", QString("o'brien")},
        {"SELECT Importe FROM Facturas WHERE NroInterno = 1", 1234.56},
        {"SELECT CCur('1.234,56789') FROM Facturas WHERE NroInterno = 1", 1234.5679},
        {"SELECT IIf(IsNull(Obs), 'sin', 'con') FROM Facturas WHERE NroInterno = 1", QString("sin")},
        {"SELECT iif(NOT IsNull(Obs), 1, 0) FROM Facturas WHERE NroInterno = 1", 0},
        {"SELECT Nz(Obs, 'vacío') FROM Facturas WHERE NroInterno = 1", QString("vacío")},
        {"SELECT Val('12.5abc')", 12.5},
        {"SELECT VAL('abc')", 0.0},
        {"SELECT Mid('Tramvale', 3, 3)", QString("amv")},
        {"SELECT Left('Tramvale', 4) & Right('Tramvale', 2)", QString("Tramle")},
        {"SELECT Len('Ñandú')", 5},
        {"SELECT InStr('Tramvale', 'VALE')", 5},
        {"SELECT Year(Fecha) * 10000 + Month(Fecha) * 100 + Day(Fecha) FROM Facturas WHERE NroInterno = 3",
         20240229},
        {"SELECT CLng(2.5) * 10 + CLng(3.5)", 24},
        {"SELECT CInt('7,5')", 8},
        {"SELECT Format(Fecha, 'dd/mm/yyyy') FROM Facturas WHERE NroInterno = 1", QString("05/03/2024")},
        {"SELECT Format(Fecha, 'yyyymmdd') FROM Facturas WHERE NroInterno = 1", QString("20240305")},
        {"SELECT Format(Fecha, 'hh:mm:ss') FROM Facturas WHERE NroInterno = 3", QString("10:30:00")},
        {"SELECT Format(1521.28, '####,##0.00')", QString("1.521,28")},
        {"SELECT Format(Importe, '0.00') FROM Facturas WHERE NroInterno = 2", QString("10,50")},
        {"SELECT Format(-0.004, '0.00')", QString("0,00")},
        {"SELECT Format(2.345, '0.00')", QString("2,35")},
        {"SELECT Format(-5, '0.00;(0.00)')", QString("(5,00)")},
        {"SELECT Format(0, '0.00;(0.00);\"cero\"')", QString("cero")},
        {"SELECT Format(0.125, 'Percent')", QString("12,50%")},
        {"SELECT Format(Importe, 'Standard') FROM Facturas WHERE NroInterno = 1", QString("1.234,56")},
        {"SELECT Format(Fecha, 'd \\de mmmm') FROM Facturas WHERE NroInterno = 1", QString("5 de marzo")},
        {"SELECT Format(Fecha, 'mmmm') FROM Facturas WHERE NroInterno = 2", QString("enero")},
        {"SELECT Format(Fecha, 'Short Date') FROM Facturas WHERE NroInterno = 3", QString("29/02/2024")},
        {"SELECT Format(Numero, '@@@@@') FROM Facturas WHERE NroInterno = 2", QString("    7")},
        {"SELECT Format(Cliente, '>') FROM Facturas WHERE NroInterno = 2", QString("O'BRIEN")},
        {"SELECT Format(Pagada, 'Yes/No') FROM Facturas WHERE NroInterno = 1", QString("Sí")},
        {"SELECT Format('1.521,28', '0.0')", QString("1521,3")},
        {"SELECT CStr(2.5)", QString("2,5")},
        {"SELECT CStr(Fecha) FROM Facturas WHERE NroInterno = 1", QString("05/03/2024")},
        {"SELECT NroInterno FROM Facturas WHERE Pagada = True", 1},
        {"SELECT NroInterno FROM Facturas WHERE Pagada = False", 2},
        {"SELECT COUNT(*) FROM (SELECT 1 AS Si) WHERE Si = True", 1},
        {"SELECT COUNT(*) FROM (SELECT 1 AS Si) WHERE Si <> True", 0},
        {"SELECT IIf(Obs = 'x', CLng(Obs), 5) FROM Facturas WHERE NroInterno = 1", 5},
        {"SELECT Now()", fixed},
        {"SELECT NOW", fixed},
        {"SELECT Date()", QDateTime(fixed.date(), QTime(0, 0))},
        {"SELECT DateValue('15/01/2024')", QDateTime(QDate(2024, 1, 15), QTime(0, 0))},
        {"SELECT CDate('05/03/2024 10:20:30')", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
        {"SELECT DateAdd('m', 1, #01/31/2024#)", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"SELECT DateDiff('d', DateValue('28/02/2024'), DateValue('01/03/2024'))", 2},
        {"SELECT DateSerial(2024, 13, 1)", QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
        {"SELECT Weekday(DateValue('07/06/2024'))", 6},
        {"SELECT Int(-2.5)", -3.0},
        {"SELECT Round(2.5) + Round(3.5)", 6.0},
        {"SELECT 7 Mod 3", 1},
        {"SELECT 7 / 2", 3.5},
        {"SELECT DISTINCT Letra FROM Facturas WHERE Letra = 'x'", QString("X")},
        {"SELECT COUNT(*) FROM Facturas WHERE Letra IN ('a', 'B')", 2},
        {"SELECT NroInterno FROM Facturas WHERE Letra = \"a\"", 1},
        {"SELECT Sum(Importe) FROM Facturas WHERE Anulada <> 'S'", 1234.56},
        {"SELECT NroInterno FROM Facturas WHERE Fecha > #2/1/2024# AND Fecha < #3/1/2024#", 3},
    };
    for (const Case &c : cases) {
        QVariant actual;
        try {
            // The literals hold Ñ and accented vowels, so they are decoded as UTF-8 explicitly.
            actual = file->scalar(QString::fromUtf8(c.sql));
        } catch (const VbError &e) {
            ADD_FAILURE() << c.sql << ": " << e.description().toStdString();
            // Without a result there is nothing to compare; going on to expectSame would report
            // the same case twice.
            continue;
        }
        expectSame(actual, c.expected, c.sql);
    }
}

TEST_F(JetDialectTest, QuotedValuesAreNeverRewritten) {
    // Each value holds something that means more outside quotes: brackets, an ampersand, a date
    // literal, TOP, Now, True, Mod or double quotes. Inside a literal it must come back unchanged.
    const QString values[] = {
        "[x] & y",
        "#01/02/2024#",
        "SELECT TOP 5 Now",
        "True or False",
        "a \"b\" c",
        "Mod IN 'C:\\Datos'",
        "[ Lista de Precios Principal ]",
    };
    for (const QString &v : values) {
        QString quoted = v;
        // Doubling keeps an apostrophe from ending the literal: 'C:\Datos' inside the value is
        // sent as ''C:\Datos'' and read back with single ones.
        quoted.replace('\'', "''");
        const QVariant read =
            file->scalar("SELECT '" + quoted + "' AS Valor FROM Facturas WHERE NroInterno = 1");
        EXPECT_EQ(read.toString(), v);
    }
}

TEST_F(JetDialectTest, ExpressionColumnsGetTypesFromTheirValues) {
    Recordset rs;
    // Ordering by NroInterno puts invoice 1 on the current row, which the value checks at the end
    // of the test rely on.
    rs.open(
        "SELECT NroInterno, Cliente, Importe, Fecha, Pagada, Obs, Cliente & '' AS Texto, "
        "DateValue('01/02/2024') AS Dia, "
        "Importe * 2 AS Doble FROM Facturas ORDER BY NroInterno",
        file->connection);
    // Obs is Null on the first row and must still report its memo type. Texto, Dia and Doble have
    // no declared column behind them; Importe * 2 is expected as Double although Importe itself is
    // Currency.
    const std::pair<const char *, int> types[] = {
        {"NroInterno", AdoType::Integer}, {"Cliente", AdoType::VarWChar}, {"Importe", AdoType::Currency},
        {"Fecha", AdoType::Date},         {"Pagada", AdoType::Boolean},   {"Obs", AdoType::LongVarWChar},
        {"Texto", AdoType::VarWChar},     {"Dia", AdoType::Date},         {"Doble", AdoType::Double},
    };
    for (const auto &[name, type] : types) EXPECT_EQ(rs.field(name).type(), type) << name;
    EXPECT_EQ(rs.field("Cliente").definedSize(), 50);
    Recordset unnamed;
    unnamed.open(
        "SELECT Count(*), [Cliente], Sum(Importe) AS Total, Max(Boca) FROM Facturas GROUP BY Cliente",
        file->connection);
    // The number in a made-up name counts the unnamed columns, not positions: Max(Boca) is the
    // fourth column but the second without a name, hence Expr1001.
    const char *names[] = {"Expr1000", "Cliente", "Total", "Expr1001"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(unnamed.field(i).name(), names[i]);
    // Cliente & '' does not inherit the 50 of Cliente; a computed text column reports 255.
    EXPECT_EQ(rs.field("Texto").definedSize(), 255);
    EXPECT_EQ(rs.field("Pagada").value(), QVariant(true));
    EXPECT_EQ(rs.field("Fecha").value(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
}

}  // namespace
