// The client-side recordset over the SQLite stand-in: writing rows back, Find and moves.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <utility>

using namespace platform;
using namespace platform::db;

namespace {

// Sets values on the current row of a Recordset, saves them with update() or by moving on, and
// compares what the recordset then holds with what the database gives. Each test starts from the
// rows of SetUp, Clientes with keys 1 to 3 and SinClave without a key, and many expected numbers
// are simply those keys. The stored side is read with f.scalar or a second Recordset, because the
// one that wrote answers from rows it holds itself and sees outside changes only after requery().
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The COUNTER column numbers the rows in the order of insertion: Ana 1, Beto 2, Perez 3.
        // Adding, moving or removing one of them changes the expected keys, counts and Find
        // results below.
        f.run(
            {"CREATE TABLE Clientes (IdCliente COUNTER, Nombre TEXT(40), Saldo CURRENCY, Alta DATETIME, "
             "Activo BIT)",
             "INSERT INTO Clientes (Nombre, Saldo, Alta, Activo) VALUES ('Ana', 10.5, #01/15/2024#, True)",
             "INSERT INTO Clientes (Nombre, Saldo, Alta, Activo) VALUES ('Beto', 20, #02/15/2024#, False)",
             "INSERT INTO Clientes (Nombre, Saldo, Alta, Activo) VALUES ('Perez', 30.25, #03/15/2024#, True)",
             "CREATE TABLE SinClave (Nombre TEXT(10), Monto CURRENCY)",
             "INSERT INTO SinClave VALUES ('a', 1.2345)", "INSERT INTO SinClave VALUES ('a', 2)"});
    }
    void open(Recordset &rs, const QString &sql, LockType lock = LockType::Optimistic) {
        rs.open(sql, f.connection, CursorType::Dynamic, lock);
    }
    // Adds a row of the table setting one column, and expects the value the recordset keeps to be
    // what a fresh read of the row gives, value and type; returns both.
    std::pair<QVariant, QVariant> keptAndRead(const QString &table, const QString &column,
                                              const QVariant &value) {
        // The table needs a COUNTER column named Id: its value, known to the recordset once
        // update() has run, is what finds the row again.
        Recordset rs;
        open(rs, "SELECT * FROM " + table);
        rs.addNew();
        rs[column] = value;
        rs.update();
        Recordset fresh;
        open(fresh, "SELECT * FROM " + table + " WHERE Id = " + rs.value("Id").toString());
        // ADD_FAILURE with a return, since the ASSERT macros work only in functions that return
        // void.
        if (fresh.EOF_()) {
            ADD_FAILURE() << "the row added is not read back";
            return {};
        }
        const QVariant kept = rs.value(column);
        const QVariant read = fresh.value(column);
        // The type is compared on its own because QVariant equality converts between numbers: an
        // int 7 equals a double 7.0.
        EXPECT_EQ(kept.userType(), read.userType()) << value.toString().toStdString();
        EXPECT_EQ(kept, read) << value.toString().toStdString();
        return {kept, read};
    }
    // A member of the fixture, so it outlives the recordsets, which are locals of the test bodies
    // and helpers.
    dbtest::JetFile f;
};

TEST_F(RecordsetTest, AddNewGetsTheCounterAndKeepsTypedValues) {
    Recordset rs;
    open(rs, "SELECT * FROM Clientes ORDER BY IdCliente");
    rs.addNew();
    // The new row is already the current one before it is saved.
    EXPECT_FALSE(rs.EOF_());
    rs["Nombre"] = QStringLiteral("Zoe");
    // Text is read with a point for thousands and a comma for decimals: "1.234,5" becomes 1234.5.
    rs["Saldo"] = QStringLiteral("1.234,5");
    rs["Alta"] = QDate(2024, 4, 1);
    rs["Activo"] = true;
    rs.update();
    // The counter follows the three rows of SetUp and is there without a requery.
    EXPECT_EQ(rs.value("IdCliente"), QVariant(4));
    EXPECT_EQ(rs.value("Saldo"), QVariant(1234.5));
    EXPECT_EQ(rs.value("Alta"), QVariant(QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
    EXPECT_EQ(rs.recordCount(), 4);
    // The lower case 'zoe' finds "Zoe", so the comparison ignores case.
    EXPECT_EQ(f.scalar("SELECT Alta FROM Clientes WHERE Nombre = 'zoe'"),
              QVariant(QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
    EXPECT_EQ(f.scalar("SELECT Activo FROM Clientes WHERE IdCliente = 4"), QVariant(true));
}

// What a row keeps after Update is what reading it again gives, value and type, whatever was set.
TEST_F(RecordsetTest, UpdatedRowKeepsWhatAFreshReadGives) {
    f.run({"CREATE TABLE Tipos (Id COUNTER, T TEXT(20), L LONG, D DOUBLE, B BIT, M CURRENCY)"});
    // Every value goes into every column, fitting or not: "Zoe" into a LONG, 5000000000 beyond 32
    // bits, 1.234567 with more decimals than CURRENCY keeps, a null and a null string. No result
    // is written down here; the test asks only that the kept row and the fresh one agree.
    const QVariant values[] = {QStringLiteral("12"),
                               QStringLiteral("Zoe"),
                               QStringLiteral("1,5"),
                               7,
                               qlonglong(5000000000LL),
                               2.5,
                               1.234567,
                               true,
                               false,
                               QVariant(),
                               QString()};
    const char *columns[] = {"T", "L", "D", "B", "M"};
    for (const QVariant &value : values) {
        Recordset rs;
        open(rs, "SELECT * FROM Tipos");
        rs.addNew();
        for (const char *c : columns) rs[c] = value;
        rs.update();
        Recordset fresh;
        open(fresh, "SELECT * FROM Tipos WHERE Id = " + rs.value("Id").toString());
        ASSERT_FALSE(fresh.EOF_());
        for (const char *c : columns) {
            EXPECT_EQ(rs.value(c).userType(), fresh.value(c).userType())
                << c << " " << value.toString().toStdString();
            EXPECT_EQ(rs.value(c), fresh.value(c)) << c << " " << value.toString().toStdString();
        }
        // An edit keeps it the same way.
        rs["L"] = 41;
        rs["T"] = QStringLiteral("otro");
        rs.update();
        Recordset again;
        open(again, "SELECT * FROM Tipos WHERE Id = " + rs.value("Id").toString());
        // D, B and M were not touched by the edit and must still agree, so all five columns are
        // compared.
        for (const char *c : columns) EXPECT_EQ(rs.value(c), again.value(c)) << c;
    }
}

// An amount kept after Update reads as the stored one, on both sides of where a double holds it to
// the ten-thousandth and the rounding is skipped: set as an amount, a real or a whole number.
TEST_F(RecordsetTest, UpdatedAmountKeepsWhatAFreshReadGives) {
    f.run({"CREATE TABLE Montos (Id COUNTER, M CURRENCY)"});
    // 0.00005 and 1.23455 lie halfway between two ten-thousandths, where a different way of
    // rounding on either side would show.
    const QVariant values[] = {Currency::fromRaw(12345).toVariant(),
                               Currency::fromRaw(-999'999'999'999'999).toVariant(),
                               Currency::fromRaw(1'000'000'000'000'000).toVariant(),
                               Currency::fromRaw(-123'456'789'012'345'678).toVariant(),
                               0.00005,
                               1.23455,
                               99'999'999'999.99995,
                               -100'000'000'000.00015,
                               123'456'789'012'345.67,
                               qlonglong(549'755'813'887),
                               qlonglong(-549'755'813'888),
                               qlonglong(900'719'925'474'099)};
    for (const QVariant &value : values) keptAndRead("Montos", "M", value);
}

// A date kept after Update reads as the stored one: to the second, a day at midnight, a moment of
// another zone by its clock, a year the stored text cannot hold as the long way gives it.
TEST_F(RecordsetTest, UpdatedDateKeepsWhatAFreshReadGives) {
    f.run({"CREATE TABLE Fechas (Id COUNTER, F DATETIME)"});
    // The 999 milliseconds at the end of the year tell cutting from rounding: rounded up, the
    // moment would fall on 1 January 2025.
    const QVariant values[] = {QDateTime(QDate(2024, 3, 10), QTime(13, 45, 30, 250)),
                               QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)),
                               QDate(2024, 3, 10),
                               QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC),
                               QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                               QDateTime(QDate(999, 5, 6), QTime(7, 8, 9)),
                               QStringLiteral("15/02/2024")};
    for (const QVariant &value : values) {
        const auto [kept, read] = keptAndRead("Fechas", "F", value);
        // Equal QDateTime values are the same moment, even if one is in UTC and the other in local
        // time, so the time spec is compared apart. A value kept as another type has none to
        // compare.
        if (kept.userType() == QMetaType::QDateTime) {
            EXPECT_EQ(kept.toDateTime().timeSpec(), read.toDateTime().timeSpec());
        }
    }
}

TEST_F(RecordsetTest, EditIsWrittenBackByKeyAndOnMove) {
    Recordset rs;
    open(rs, "SELECT IdCliente, Nombre FROM Clientes ORDER BY IdCliente");
    // Assigning to a field starts the edit by itself; the database is not written until update()
    // or a move.
    rs["Nombre"] = QStringLiteral("Ana María");
    EXPECT_TRUE(rs.editing());
    rs.moveNext();  // saves the pending edit
    rs["Nombre"] = QStringLiteral("descartado");
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("Nombre"), QVariant("Beto"));
    // Row 1 was saved by the move alone, while the cancelled text never reached row 2.
    EXPECT_EQ(f.scalar("SELECT Nombre FROM Clientes WHERE IdCliente = 1"), QVariant("Ana María"));
    EXPECT_EQ(f.scalar("SELECT Nombre FROM Clientes WHERE IdCliente = 2"), QVariant("Beto"));
}

TEST_F(RecordsetTest, RowWithoutKeyIsFoundByAllItsValues) {
    Recordset rs;
    // Both rows are named 'a', so only Monto tells them apart. The order puts 1.2345 first, which
    // makes it the row edited.
    open(rs, "SELECT * FROM SinClave ORDER BY Monto");
    EXPECT_EQ(rs.value("Monto"), QVariant(1.2345));
    rs["Nombre"] = QStringLiteral("b");
    rs.update();
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM SinClave WHERE Nombre = 'b' AND Monto < 2"), QVariant(1));
}

TEST_F(RecordsetTest, DeletingInALoopRemovesEveryRow) {
    Recordset rs;
    open(rs, "SELECT * FROM Clientes");
    while (!rs.EOF_()) {
        // The cursor stays on the deleted row, whose values can no longer be read, until
        // moveNext(). If the delete moved on by itself, the moveNext() would skip a row and the
        // final count would not be 0.
        rs.deleteCurrent();
        EXPECT_THROW(rs.value("Nombre"), VbError);
        rs.moveNext();
    }
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Clientes"), QVariant(0));
    EXPECT_TRUE(rs.BOF());
}

TEST_F(RecordsetTest, ReadOnlyRecordsetRefusesWrites) {
    Recordset rs;
    open(rs, "SELECT * FROM Clientes", LockType::ReadOnly);
    // The refusal comes at the assignment, not later at update().
    EXPECT_THROW(rs["Nombre"] = QStringLiteral("x"), VbError);
    EXPECT_THROW(rs.addNew(), VbError);
}

TEST_F(RecordsetTest, FindMovesToTheFirstMatch) {
    Recordset rs;
    open(rs, "SELECT * FROM Clientes ORDER BY IdCliente");
    // Each number is the IdCliente of the first match, and -1 stands for no match, which leaves
    // the recordset at EOF. Text is matched without regard to case, and LIKE takes both * and % as
    // wildcards.
    const std::pair<const char *, long> cases[] = {
        {"Nombre = 'beto'", 2},    {"[Nombre] = 'Perez'", 3},  {"Saldo > 10.5", 2},
        {"Saldo >= 10.5", 1},      {"Saldo <> 10.5", 2},       {"Nombre LIKE 'Pe*'", 3},
        {"Nombre LIKE '%TO'", 2},  {"Alta = #02/15/2024#", 2}, {"IdCliente <= 1", 1},
        {"Alta > #2/20/2024#", 3}, {"Nombre = 'nadie'", -1},   {"Activo = 0", 2},
    };
    for (const auto &[criteria, expected] : cases) {
        // The search starts at the current row, so each case must go back to the first one.
        rs.moveFirst();
        rs.find(criteria);
        EXPECT_EQ(rs.EOF_() ? -1 : rs.value("IdCliente").toInt(), expected) << criteria;
    }
    rs.moveFirst();
    // Ana is active too, but the skip starts the search at Beto, who is not, and so Perez is
    // found.
    rs.find("Activo = True", 1);  // skips the current row
    EXPECT_EQ(rs.value("IdCliente"), QVariant(3));
    rs.find("Nombre = 'Beto'", 0, SearchDirection::Backward);
    EXPECT_EQ(rs.value("IdCliente"), QVariant(2));
    // From row 2, skipping one backwards leaves only row 1 to look at; with no match the search
    // ends at BOF, not EOF.
    rs.find("Nombre = 'Perez'", 1, SearchDirection::Backward);
    EXPECT_TRUE(rs.BOF());
    // A criterion without an operator or with an unknown column is an error, not a search without
    // a match.
    EXPECT_THROW(rs.find("Nombre"), VbError);
    EXPECT_THROW(rs.find("NoExiste = 1"), VbError);
}

TEST_F(RecordsetTest, RequeryReadsRowsAddedElsewhere) {
    Recordset rs;
    open(rs, "SELECT * FROM Clientes");
    // The reference is taken before the requery and must stay valid after it, giving the value of
    // the row then current.
    Field &nombre = rs.field("Nombre");
    f.run({"INSERT INTO Clientes (Nombre) VALUES ('Nuevo')"});
    EXPECT_EQ(rs.recordCount(), 3);
    rs.requery();
    EXPECT_EQ(nombre.value(), QVariant("Ana"));  // a field held across the requery
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.absolutePosition(), 1);
    // Positions count from 1, so 4 is the row added last.
    rs.setAbsolutePosition(4);
    EXPECT_EQ(rs.value("Nombre"), QVariant("Nuevo"));
}

TEST_F(RecordsetTest, ForwardOnlyCountsAsAdoDoes) {
    Recordset rs;
    // Opened directly because the helper always asks for a Dynamic cursor. A forward-only one does
    // not know its number of rows and reports -1.
    rs.open("SELECT * FROM Clientes", f.connection, CursorType::ForwardOnly);
    EXPECT_EQ(rs.recordCount(), -1);
    rs.close();
    EXPECT_EQ(rs.state(), AdoState::Closed);
    EXPECT_THROW(rs.moveNext(), VbError);
}

}  // namespace
