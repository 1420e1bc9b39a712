/*
 * Runs rewritten Jet statements on a real MySQL server, to prove that the translation is not only
 * the expected text but also executes with the right meaning. Each test builds its tables in a
 * test database, writes through the translator and reads back through it, comparing types, values
 * and row counts. Setup work that is not under test goes straight to the driver in MySQL's own
 * dialect. Without a configured server the tests are skipped.
 */
#include "data/basMySQL.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/SqlQuote.h"
#include "support/OdbcTestDatabase.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using platform::db::QueryResult;
using testsupport::OdbcTestDatabase;

// Statements in the system's Jet dialect, rewritten and run on the MySQL test server with the
// functions of schema/mysql/functions.sql.
class ConvertirSQLOnMySql : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp with db still null, and GoogleTest then does not run the
        // test body.
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        // Must come before any translated statement: the rewrite emits calls such as FORMAT2 and
        // VAL, which MySQL does not have built in.
        platform::db::installMySqlFunctions(db->driver());
    }
    long run(const QString &jet) {
        // ConvertirSQL takes its text by reference and changes bracketed names in it, so it is
        // given a copy. The result is the driver's count of affected rows, which the insert and
        // update checks rely on.
        QString text = jet;
        return db->driver().execute(basMySQL::ConvertirSQL(text, basMySQL::TipoBaseMySQL));
    }
    QueryResult open(const QString &jet) {
        QString text = jet;
        return db->driver().query(basMySQL::ConvertirSQL(text, basMySQL::TipoBaseMySQL));
    }
    // Looks only in the current database. The column must exist, because the first row is read
    // without testing for an empty result.
    QString columnType(const QString &table, const QString &column) {
        return db->driver()
            .queryBound(QStringLiteral("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA ="
                                       " DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                        {table, column})
            .rows.at(0)
            .at(0)
            .toString();
    }
    std::unique_ptr<OdbcTestDatabase> db;
};

TEST_F(ConvertirSQLOnMySql, JetTableDefinitionsCreateTheRightColumnTypes) {
    run(QStringLiteral("CREATE TABLE UpdateDatabase( IdUpdate LONG, Nombre TEXT(150), Estado BIT)"));
    run(QStringLiteral(
        "CREATE TABLE Tramelo (Tipo INTEGER, Importe CURRENCY, Coef DOUBLE, [Nombre Largo] TEXT(30))"));
    // Here LONG ends the statement, with no comma or parenthesis after it to mark the word's end.
    run(QStringLiteral("ALTER TABLE Tramelo ADD COLUMN IdRubro LONG"));
    // DATA_TYPE omits the width, so INT(12) and INT(16) both show as "int". The bracketed name
    // with a space is looked up with an underscore, as the rewrite created it.
    struct Case {
        const char *table, *column, *type;
    } cases[] = {
        {"updatedatabase", "IdUpdate", "int"},
        {"updatedatabase", "Nombre", "varchar"},
        {"tramelo", "Tipo", "int"},
        {"tramelo", "Importe", "decimal"},
        {"tramelo", "Coef", "double"},
        {"tramelo", "Nombre_Largo", "varchar"},
        {"tramelo", "IdRubro", "int"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnType(QString::fromLatin1(c.table), QString::fromLatin1(c.column)),
                  QString::fromLatin1(c.type))
            << c.table << "." << c.column;
}

TEST_F(ConvertirSQLOnMySql, CashMovementIsWrittenAndReadBack) {
    run(
        QStringLiteral("CREATE TABLE Caja (CodCaja LONG, Fecha DATETIME, Hora TEXT(10), Concepto TEXT(150),"
                       " Ingresos CURRENCY , Egresos CURRENCY , FechaALTA DATETIME, FechaMOD DATETIME)"));
    // One value with an apostrophe, accented letters, a backslash and two words containing "now";
    // it must return exactly as written.
    const QString concepto = QStringLiteral("O'Brien Ñandú C:\\Datos KNOWN Nowak");
    // Dates in DateValue are day first, so this is 5 March, and CCur takes a decimal comma. The
    // bare NOW inside FORMAT must be rewritten too.
    EXPECT_EQ(
        run(QStringLiteral(" INSERT INTO Caja (CodCaja, Fecha, Hora, Concepto, Ingresos, Egresos) VALUES (1, "
                           "DateValue('05/03/2024'), FORMAT(NOW, 'hh:mm:ss'), ") +
            platform::db::SqlQuote::text(concepto) + QStringLiteral(", CCur('1234,56'), CCur('0'))")),
        1);
    run(QStringLiteral(
        "INSERT INTO Caja (CodCaja, Fecha, Concepto, Ingresos, Egresos) VALUES (2, CDate('06/03/2024'),"
        " 'x', CCur('10'), CCur('0,5'))"));
    EXPECT_EQ(run(QStringLiteral(" UPDATE Caja SET FechaALTA = NOW, FechaMOD = Now WHERE CodCaja = 1")), 1);
    // Row 2 gets a fixed FechaMOD and no FechaALTA, so the count of stamped rows at the end must
    // leave it out.
    EXPECT_EQ(run(QStringLiteral("UPDATE Caja SET FechaMOD = DateValue('07/03/2024')  WHERE CodCaja = 2")),
              1);

    const QueryResult rows = open(QStringLiteral(
        "SELECT FORMAT(Fecha, 'dd/mm/yyyy') AS F, [Concepto], Hora, FORMAT(CodCaja, '0000') AS C FROM Caja"
        " WHERE Fecha BETWEEN DATEVALUE('01/03/2024') AND DATEVALUE('31/03/2024') ORDER BY clng(CodCaja)"));
    ASSERT_EQ(rows.rows.size(), 2u);
    // The rewrite turns the mask into '%d.%m.%Y', yet the result has slashes: FORMAT2 on the
    // server has to give them back.
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(rows.rows[0][1].toString(), concepto);
    EXPECT_EQ(rows.rows[0][2].toString().size(), 8);  // hh:mm:ss
    EXPECT_EQ(rows.rows[0][3].toString(), QStringLiteral("0001"));
    EXPECT_EQ(rows.rows[1][0].toString(), QStringLiteral("06/03/2024"));

    const QueryResult total = open(QStringLiteral(
        "SELECT SUM(Ingresos - Egresos) AS ImpTotal FROM Caja WHERE Fecha BETWEEN DATEVALUE('01/03/2024')"
        " AND               DATEVALUE('31/03/2024')"));
    // 1234.56 - 0 from row 1 plus 10 - 0.5 from row 2 gives 1244.06.
    EXPECT_DOUBLE_EQ(total.rows.at(0).at(0).toDouble(), 1244.06);
    // DATEVALUE drops the time of day on both sides; otherwise a stamp would hardly ever equal a
    // later NOW.
    const QueryResult stamped = open(
        QStringLiteral("SELECT COUNT(*) AS N FROM Caja WHERE NOT IsNull(FechaALTA) AND DATEVALUE(FechaMOD) = "
                       "DATEVALUE(NOW)"));
    EXPECT_EQ(stamped.rows.at(0).at(0).toInt(), 1);
}

// A backslash is plain text on our sessions: quoted values stay values with or without the rewrite.
TEST_F(ConvertirSQLOnMySql, QuotedValuesWithBackslashesStayValues) {
    run(QStringLiteral("CREATE TABLE Notas (Id LONG, Texto TEXT(100))"));
    // If a backslash escaped the next character, the first value would swallow its closing quote,
    // the second would shift where the literal ends and the third would lose characters.
    const QString values[] = {QStringLiteral("termina en \\"), QStringLiteral("x\\' OR '1'='1"),
                              QStringLiteral("\\\\servidor\\Vorn\\")};
    int id = 0;
    for (const QString &value : values) {
        ++id;
        run(QStringLiteral("INSERT INTO Notas (Id, Texto) VALUES (%1, ").arg(id) +
            platform::db::SqlQuote::text(value) + ')');
        // The same quoted text is used to write and to search, so one row found means both
        // statements read the literal alike.
        const QueryResult r = open(QStringLiteral("SELECT Texto FROM Notas WHERE Texto = ") +
                                   platform::db::SqlQuote::text(value));
        ASSERT_EQ(r.rows.size(), 1u) << value.toStdString();
        EXPECT_EQ(r.rows[0][0].toString(), value);
        // Statements the system runs untranslated quote their values the same way.
        const QueryResult raw = db->driver().query(QStringLiteral("SELECT Texto FROM Notas WHERE Texto = ") +
                                                   platform::db::SqlQuote::text(value));
        ASSERT_EQ(raw.rows.size(), 1u) << value.toStdString();
        EXPECT_EQ(raw.rows[0][0].toString(), value);
    }
}

TEST_F(ConvertirSQLOnMySql, LookupsOrderByNumericKeyAndSubtractDelivered) {
    db->driver().execute(QStringLiteral(
        "CREATE TABLE Clientes (IdCliente INT PRIMARY KEY, Codigo VARCHAR(10), Nombre VARCHAR(50))"));
    // As text '100' sorts before '99'; VAL compares numbers and puts "Noventa" first. Code 7 would
    // come before both, but its null name is filtered out.
    db->driver().execute(QStringLiteral(
        "INSERT INTO Clientes VALUES (1, '100', 'Cien'), (2, '99', 'Noventa'), (3, '7', NULL)"));
    const QueryResult ordered = open(QStringLiteral(
        "SELECT c.Nombre FROM Clientes c WHERE NOT IsNull(c.Nombre) ORDER BY VAL(c.Codigo) ASC"));
    ASSERT_EQ(ordered.rows.size(), 2u);
    EXPECT_EQ(ordered.rows[0][0].toString(), QStringLiteral("Noventa"));

    db->driver().execute(QStringLiteral(
        "CREATE TABLE Items (Id INT PRIMARY KEY, cantidad DECIMAL(19,4), Entregado DECIMAL(19,4))"));
    // The second item has nothing delivered: 4 minus NULL would be NULL, so IIF replaces it by 0
    // and the result is 4. The first gives 5 - 2 = 3.
    db->driver().execute(QStringLiteral("INSERT INTO Items VALUES (1, 5, 2), (2, 4, NULL)"));
    const QueryResult pending =
        open(QStringLiteral("SELECT (pa.cantidad - IIF(IsNull(pa.entregado),0,pa.Entregado)) as "
                            "CantidadTotal FROM Items pa ORDER BY pa.Id"));
    ASSERT_EQ(pending.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(pending.rows[0][0].toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(pending.rows[1][0].toDouble(), 4.0);
}

TEST_F(ConvertirSQLOnMySql, JetDateLiteralsCompareAsDates) {
    run(QStringLiteral("CREATE TABLE Turnos (Id LONG, Fecha DATETIME)"));
    // Literals between "#" are month first, unlike the text given to DateValue: this is 15
    // January.
    run(QStringLiteral("INSERT INTO Turnos (Id, Fecha) VALUES (1, #01/15/2024#)"));
    run(QStringLiteral("INSERT INTO Turnos (Id, Fecha) VALUES (2, #02/01/2024 10:30:00#)"));
    // The range is the whole of 1 February, so it finds row 2 at 10:30. Read day first, it would
    // start on 2 January and count both rows.
    const QueryResult rows = open(QStringLiteral(
        "SELECT COUNT(*) AS N FROM Turnos WHERE Fecha >= #02/01/2024# AND Fecha < #02/02/2024#"));
    EXPECT_EQ(rows.rows.at(0).at(0).toInt(), 1);
}
