// Whole statements of the Jet dialect that SQLite has no direct form for.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::db;

namespace {

// Runs whole Jet statements against a file made for each test, then reads back rows, column types,
// counts of changed rows or error numbers. Most tests build their tables with run, which raises an
// error if a statement fails, and query them through scalar or a Recordset. Refused statements
// mostly go through this helper, which turns a VbError into its number so that it can be compared
// with an ErrorCode. It returns 0 when nothing was raised, and an exception of another type passes
// through and fails the test.
long errorOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const VbError &e) {
        return e.number();
    }
    return 0;
}

TEST(JetStatements, CounterContinuesAfterDeleteAndRestartsAfterDropAndCreate) {
    dbtest::JetFile f;
    const QString create =
        "CREATE TABLE GrillaDespachos1 (Descripcion TEXT(255), Cant CURRENCY, IdDespacho LONG, CONTADOR "
        "COUNTER, "
        "EnFactura LONG)";
    // The counter gives 1 and 2 to the first two rows. Deleting them must not free those numbers,
    // so 'c' gets 3, and as it is the only row left the query needs no WHERE.
    f.run({create, "INSERT INTO GrillaDespachos1 (Descripcion) VALUES ('a')",
           "INSERT INTO GrillaDespachos1 (Descripcion) VALUES ('b')", "DELETE FROM GrillaDespachos1",
           "INSERT INTO GrillaDespachos1 (Descripcion) VALUES ('c')"});
    EXPECT_EQ(f.scalar("SELECT CONTADOR FROM GrillaDespachos1"), QVariant(3));
    // Dropping the table must also forget its counter. If the old count outlived the table, 'd'
    // would get 4 instead of 1.
    f.run({"DROP TABLE GrillaDespachos1", create, "INSERT INTO GrillaDespachos1 (Descripcion) VALUES ('d')"});
    EXPECT_EQ(f.scalar("SELECT CONTADOR FROM GrillaDespachos1"), QVariant(1));
}

TEST(JetStatements, MoneyIsStoredWithFourDecimalsWhateverWritesIt) {
    dbtest::JetFile f;
    // Currency is written here by an INSERT, by an UPDATE with a calculation and into a column
    // added later, since each way must round. The division must also be a real one: whole-number
    // division would store 0 for 1 / 3.
    f.run({"CREATE TABLE Precios (Id LONG, Precio CURRENCY, Factor DOUBLE)",
           "INSERT INTO Precios VALUES (1, 1.234567, 1.234567)", "INSERT INTO Precios VALUES (2, 10, 1)",
           "UPDATE Precios SET Precio = Precio * 1.21 WHERE Id = 2",
           "ALTER TABLE Precios ADD COLUMN Costo CURRENCY", "UPDATE Precios SET Costo = 1 / 3"});
    // The same 1.234567 becomes 1.2346 in the currency column and stays whole in the double one.
    // Multiplying by 1 reads a calculation instead of the bare column, so the stored value itself
    // is what gets compared.
    const std::pair<const char *, double> cases[] = {
        {"SELECT Precio * 1 FROM Precios WHERE Id = 1", 1.2346},
        {"SELECT Factor * 1 FROM Precios WHERE Id = 1", 1.234567},
        {"SELECT Precio * 1 FROM Precios WHERE Id = 2", 12.1},
        {"SELECT Costo * 1 FROM Precios WHERE Id = 2", 0.3333},
    };
    // The tolerance only absorbs binary floating-point noise. It is far below the 0.000033 between
    // the rounded and unrounded price, so a missing rounding still fails.
    for (const auto &[sql, expected] : cases) EXPECT_NEAR(f.scalar(sql).toDouble(), expected, 1e-12) << sql;
}

TEST(JetStatements, DatesAndYesNoWrittenAnyWayAreKeptAsJetKeepsThem) {
    dbtest::JetFile f;
    // The dates come day first, in ISO order and with a time, and must all end up in one stored
    // form. Otherwise the comparison with DateValue would miss a row that holds the same day.
    f.run({"CREATE TABLE Turnos (Id LONG, Fecha DATETIME, Cerrado BIT)",
           "INSERT INTO Turnos VALUES (1, '15/01/2024', 1)",
           "INSERT INTO Turnos VALUES (2, '2024-01-16 00:00:00', 0)",
           "UPDATE Turnos SET Fecha = '17/01/2024 10:30' WHERE Id = 2"});
    // Row 1 was written with 1 in the yes/no column and is found with -1, Jet's value for True, so
    // the stored value has to be converted on the way in.
    EXPECT_EQ(f.scalar("SELECT Id FROM Turnos WHERE Fecha = DateValue('15/01/2024') AND Cerrado = -1"),
              QVariant(1));
    EXPECT_EQ(f.scalar("SELECT Fecha FROM Turnos WHERE Id = 2"),
              QVariant(QDateTime(QDate(2024, 1, 17), QTime(10, 30))));
    // The failure line is reached only if the insert is accepted. A text that is no date must
    // raise a type mismatch instead of being stored as it is.
    try {
        f.run({"INSERT INTO Turnos VALUES (3, 'mañana', 0)"});
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::TypeMismatch);
    }
}

TEST(JetStatements, SelectIntoMakesATableWithTheSourceTypes) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Clientes (IdCliente LONG PRIMARY KEY, Nombre TEXT(40), Saldo CURRENCY)",
           "INSERT INTO Clientes VALUES (1, 'Ana', 10)", "INSERT INTO Clientes VALUES (2, 'Beto', 20)",
           "SELECT IdCliente, Nombre, Saldo INTO Copia FROM Clientes WHERE Saldo > 15"});
    Recordset rs;
    // Searching for 'BETO' finds "Beto", so the copied column must also compare without regard to
    // case. Only that row was copied, because Ana's 10 is not above 15.
    rs.open("SELECT * FROM Copia WHERE Nombre = 'BETO'", f.connection);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("Nombre").type(), AdoType::VarWChar);
    EXPECT_EQ(rs.field("Nombre").definedSize(), 40);
    EXPECT_EQ(rs.field("Saldo").type(), AdoType::Currency);
    // The table is already there from the first copy, and a second SELECT INTO must fail instead
    // of replacing or extending it.
    EXPECT_EQ(errorOf([&] { f.connection.execute("SELECT * INTO Copia FROM Clientes"); }),
              ErrorCode::CannotPrepare);
}

TEST(JetStatements, InsertSelectMatchesColumnsByName) {
    dbtest::JetFile f;
    // The two tables list their columns in different orders, so matching by position would put
    // values in the wrong columns. The first INSERT also relies on the alias Cantidad and on
    // "idproducto" matching without regard to case.
    f.run({"CREATE TABLE Tramelo (Id COUNTER, Detalle TEXT(50), Cantidad CURRENCY, IdProducto LONG)",
           "CREATE TABLE Tramelo2 (IdProducto LONG, Detalle TEXT(50), Cantidad CURRENCY, Id LONG)",
           "INSERT INTO Tramelo2 VALUES (7, 'tornillo', 1, 40)",
           "INSERT INTO Tramelo SELECT Detalle, Cantidad * 3 AS Cantidad, idproducto FROM Tramelo2",
           "INSERT INTO Tramelo SELECT 'arandela' AS Detalle, 9 AS IdProducto"});
    Recordset rs;
    rs.open("SELECT * FROM Tramelo ORDER BY Id", f.connection);
    ASSERT_EQ(rs.recordCount(), 2);
    // The source row's Id of 40 was not selected, so the counter supplies 1. The amount is 1 * 3,
    // and the second row, which gives no Cantidad, leaves it Null.
    EXPECT_EQ(rs.field("Id").value(), QVariant(1));
    EXPECT_EQ(rs.field("Detalle").value(), QVariant("tornillo"));
    EXPECT_EQ(rs.field("IdProducto").value(), QVariant(7));
    EXPECT_EQ(rs.field("Cantidad").value(), QVariant(3.0));
    rs.moveNext();
    EXPECT_EQ(rs.field("IdProducto").value(), QVariant(9));
    EXPECT_TRUE(rs.field("Cantidad").isNull());
    // "SELECT *" carries the counter values of the source.
    f.run({"DELETE FROM Tramelo", "DELETE FROM Tramelo2", "INSERT INTO Tramelo2 VALUES (5, 'x', 1, 40)",
           "INSERT INTO Tramelo SELECT * FROM Tramelo2"});
    EXPECT_EQ(f.scalar("SELECT Id FROM Tramelo"), QVariant(40));
    EXPECT_EQ(errorOf([&] { f.connection.execute("INSERT INTO Tramelo SELECT 1 AS NoExiste"); }),
              ErrorCode::CannotPrepare);
}

TEST(JetStatements, UpdateWithInnerJoinSetsFromTheJoinedTable) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Facturas (NroInterno LONG PRIMARY KEY, IdCliente LONG, Nombre TEXT(40))",
           "CREATE TABLE Clientes (IdCliente LONG PRIMARY KEY, Nombre TEXT(40), Activo TEXT(1))",
           "INSERT INTO Facturas VALUES (1, 10, 'viejo')", "INSERT INTO Facturas VALUES (2, 20, 'viejo')",
           "INSERT INTO Facturas VALUES (3, 10, 'viejo')", "INSERT INTO Clientes VALUES (10, 'Ana', 'S')",
           "INSERT INTO Clientes VALUES (20, 'Beto', 'N')"});
    // The condition 's' matches the stored 'S'. Client 10 is active and has invoices 1 and 3, so
    // two rows change, and the count returned is of invoices updated, not of clients matched. One
    // alias is given with AS and the other without.
    const long changed = f.connection.execute(
        "UPDATE Facturas f INNER JOIN Clientes AS c ON f.IdCliente = c.IdCliente SET f.Nombre = c.Nombre & "
        "'!' "
        "WHERE c.Activo = 's'");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Facturas WHERE Nombre = 'Ana!'"), QVariant(2));
    // Invoice 2 joins to client 20, whose Activo is 'N', so it must keep its old name. An update
    // that lost the WHERE would show here.
    EXPECT_EQ(f.scalar("SELECT Nombre FROM Facturas WHERE NroInterno = 2"), QVariant("viejo"));
}

TEST(JetStatements, TableInAnotherFileIsReadThroughIn) {
    dbtest::JetFile main;
    dbtest::JetFile temporal(QStringLiteral("Temporal.mdb"));
    temporal.run({"CREATE TABLE RemitosVentaEnProcesoDeFacturacion (NroInterno LONG)",
                  "INSERT INTO RemitosVentaEnProcesoDeFacturacion VALUES (2)"});
    main.run({"CREATE TABLE Facturas (NroInterno LONG)", "INSERT INTO Facturas VALUES (1)",
              "INSERT INTO Facturas VALUES (2)"});
    // The IN after the table name gives the file to read it from, while the NOT IN before the
    // parenthesis is the ordinary test. Invoice 2 is listed in the other file, so only invoice 1
    // is counted.
    const QString sql =
        "SELECT COUNT(*) FROM Facturas pr WHERE 1=1 AND pr.NroInterno NOT IN (SELECT NroInterno FROM "
        "RemitosVentaEnProcesoDeFacturacion IN '" +
        temporal.path + "') ";
    EXPECT_EQ(main.scalar(sql), QVariant(1));
    EXPECT_EQ(main.scalar(sql), QVariant(1));  // already attached
    // The path names a file this test never created. That must be reported as a failure of the
    // provider, not as a missing table.
    EXPECT_EQ(errorOf([&] { main.scalar("SELECT * FROM T IN '" + main.dir.file("nada.mdb") + "'"); }),
              ErrorCode::ProviderFailure);
}

TEST(JetStatements, JetDdlTypesAndIndexes) {
    dbtest::JetFile f;
    // An index made WITH PRIMARY after the table exists has to act as its primary key. The
    // statements also use True and NOW without parentheses, ADD with and without COLUMN, and
    // Action as a column name both in brackets and bare.
    f.run({"CREATE TABLE UpdateDatabase( IdUpdate LONG, Nombre TEXT(150), Estado BIT)",
           "CREATE INDEX PrimaryKey ON UpdateDatabase (IdUpdate) WITH PRIMARY",
           "CREATE TABLE Otra (Id LONG, Nota MEMO, Alta DATE, Peso SINGLE, Total DOUBLE, Chico BYTE, Corto "
           "SHORT, "
           "Si YESNO, Precio CURRENCY)",
           "CREATE INDEX PrimaryKey ON Otra (Id) WITH PRIMARY",
           "INSERT INTO UpdateDatabase VALUES (1, 'a', True)",
           "ALTER TABLE UpdateDatabase ADD COLUMN Importe CURRENCY",
           "ALTER TABLE UpdateDatabase ADD Selec TEXT(1)",
           "CREATE TABLE Log (ID COUNTER, UserName TEXT(255), [Action] TEXT(255), ActionDateTime DATE, "
           "Description TEXT(255), MachineName TEXT(255))",
           "INSERT INTO Log (UserName,Action,ActionDateTime,Description,MachineName) VALUES ('u', 'a', NOW, "
           "'d', 'm')"});
    // Row 1 is already there, so the key made by CREATE INDEX must refuse a second one.
    EXPECT_EQ(errorOf([&] { f.connection.execute("INSERT INTO UpdateDatabase (IdUpdate) VALUES (1)"); }),
              ErrorCode::DuplicateKey);
    EXPECT_EQ(f.connection.driver().primaryKey("UpdateDatabase"), QStringList{"IdUpdate"});
    Recordset rs;
    rs.open("SELECT * FROM UpdateDatabase", f.connection);
    EXPECT_EQ(rs.field("Importe").type(), AdoType::Currency);
    EXPECT_EQ(rs.field("Selec").definedSize(), 1);
    EXPECT_EQ(rs.field("Estado").value(), QVariant(true));
    Recordset otra;
    otra.open("SELECT * FROM Otra", f.connection);
    // Each Jet type name must still be known when the column is read, although the table is empty
    // and there is no value to judge the type from.
    const std::pair<const char *, int> types[] = {
        {"Nota", AdoType::LongVarWChar},
        {"Alta", AdoType::Date},
        {"Peso", AdoType::Single},
        {"Total", AdoType::Double},
        {"Chico", AdoType::UnsignedTinyInt},
        {"Corto", AdoType::SmallInt},
        {"Si", AdoType::Boolean},
        {"Precio", AdoType::Currency},
    };
    for (const auto &[name, type] : types) EXPECT_EQ(otra.field(name).type(), type) << name;
    // The insert refused earlier is accepted once the index is gone, so dropping it really removes
    // the uniqueness rule. If it were still refused, run would raise the error and fail the test.
    f.run({"DROP INDEX PrimaryKey ON UpdateDatabase", "INSERT INTO UpdateDatabase (IdUpdate) VALUES (1)"});
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Log WHERE Action = 'A'"), QVariant(1));
    // Both Jet spellings of DELETE return the number of rows removed: one for Log, and none for
    // Otra, which never received a row.
    EXPECT_EQ(f.connection.execute("DELETE * FROM Log"), 1);
    EXPECT_EQ(f.connection.execute("DELETE Otra.* FROM Otra"), 0);
}

TEST(JetStatements, FailuresGiveTheNumbersTheSystemTests) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)"});
    // A missing table and a missing column give different numbers. A bad date does too: inside
    // DateValue it is a type mismatch, but as a # literal it stops the statement from being
    // prepared, even though T has no rows to compare. Two statements in one text are refused as a
    // whole.
    const std::pair<const char *, long> cases[] = {
        {"SELECT * FROM NoExiste", ErrorCode::CannotPrepare},
        {"SELECT NoExiste FROM T", ErrorCode::NoSuchColumnOrTable},
        {"SELEC * FROM T", ErrorCode::CannotPrepare},
        {"SELECT CCur('abc') FROM (SELECT 1)", ErrorCode::TypeMismatch},
        {"SELECT DateValue('31/02/2024')", ErrorCode::TypeMismatch},
        {"SELECT CLng(Null)", ErrorCode::InvalidUseOfNull},
        {"SELECT * FROM T WHERE Id = #99/99/2024#", ErrorCode::CannotPrepare},
        {"SELECT * FROM T; DELETE FROM T", ErrorCode::CannotPrepare},
    };
    for (const auto &[sql, number] : cases) EXPECT_EQ(errorOf([&] { f.scalar(sql); }), number) << sql;
}

}  // namespace
