// Money, dates and yes/no are kept as Jet keeps them whatever statement writes them, read here as
// SQLite holds them (storage class and text), past the conversions of a recordset.
#include "platform/db/ErrorCodes.h"
#include "platform/db/JetFile.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <functional>

using namespace platform;
using namespace platform::db;

namespace {

// Each column of the row as "class:text", joined by " | ".
std::string stored(Connection &c, int id) {
    auto &driver = dynamic_cast<SqliteDriver &>(c.driver());
    sqlite3_stmt *st = nullptr;
    // Expected texts follow this column order; seeded row 1 reads "integer:10 | text:2024-01-15
    // 00:00:00 | integer:0 | integer:2". A failed prepare leaves nothing to finalize.
    if (sqlite3_prepare_v2(driver.handle(), "SELECT Precio, Fecha, Activo, Costo FROM T WHERE Id = ?", -1,
                           &st, nullptr) != SQLITE_OK)
        return "no statement";
    sqlite3_bind_int(st, 1, id);
    QStringList cells;
    // An Id with no row gives an empty string, which differs from a row of nulls, "null: | null: |
    // null: | null:".
    if (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const char *kind[] = {"", "integer", "real", "text", "blob", "null"};
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            // SQLite gives a null pointer for the text of a NULL, so such a cell is "null:" with
            // nothing after the colon. The text is copied here, before finalizing the statement
            // frees it.
            cells << QString::fromLatin1(kind[sqlite3_column_type(st, i)]) + ':' +
                         (text ? QString::fromUtf8(text) : QString());
        }
    }
    sqlite3_finalize(st);
    return cells.join(QStringLiteral(" | ")).toStdString();
}

struct Case {
    const char *name;
    std::vector<const char *> statements;
    int id;
    const char *expected;
};

// Gives each test its own file with T already holding two rows. Row 2 has a Null date and a Null
// Costo, for writes that start from Null or must keep it.
class WriteRules : public ::testing::Test {
protected:
    void SetUp() override { makeTable(); }
    void makeTable() {
        f.run(
            {"CREATE TABLE T (Id LONG, Precio CURRENCY, Fecha DATETIME, Activo BIT, Costo CURRENCY, "
             "Nota TEXT(20))",
             "INSERT INTO T VALUES (1, 10, '2024-01-15 00:00:00', 0, 2, 'a')",
             "INSERT INTO T VALUES (2, 2.5, NULL, -1, NULL, 'b')"});
    }
    // Each case on a table made afresh.
    template <size_t N>
    void expectEach(const Case (&cases)[N]) {
        for (const Case &c : cases) {
            // SetUp or the case before has left a T, and makeTable() needs it gone. Other tables
            // stay as they are between cases, so a case may read them but finds whatever was
            // written there before.
            f.connection.execute("DROP TABLE T");
            makeTable();
            for (const char *sql : c.statements) f.connection.execute(QString::fromUtf8(sql));
            EXPECT_EQ(stored(f.connection, c.id), c.expected) << c.name;
        }
    }
    dbtest::JetFile f;
};

TEST_F(WriteRules, EveryKindOfWriteKeepsJetForms) {
    // An amount keeps four decimal places: 10 * 1.2345678 is 12.345678 and is stored as 12.3457. A
    // whole result has the class integer, not real. The halfway amounts 0.00005 and 1.00005 come
    // out as 0 and 1, in line with rounding a half to the even digit. Dates in text are read day
    // first, so '02/03/2024' is 2 March, and a yes/no other than zero becomes -1, be it 1, 3, 7 or
    // '5'.
    const Case cases[] = {
        {"insert of money, a date as text and a yes/no as a number",
         {"INSERT INTO T (Id, Precio, Fecha, Activo) VALUES (3, 1.234567, '15/01/2024', 1)"},
         3,
         "real:1.2346 | text:2024-01-15 00:00:00 | integer:-1 | null:"},
        {"insert of a yes/no as text and a date with its time",
         {"INSERT INTO T (Id, Fecha, Activo, Costo) VALUES (3, '17/01/2024 10:30', '5', 0.00005)"},
         3,
         "null: | text:2024-01-17 10:30:00 | integer:-1 | integer:0"},
        {"insert from a select computing the values",
         {"INSERT INTO T (Id, Precio, Fecha, Activo) SELECT Id + 10, Precio / 3, '16/01/2024', 7 FROM T "
          "WHERE Id = 1"},
         11,
         "real:3.3333 | text:2024-01-16 00:00:00 | integer:-1 | null:"},
        {"update with an expression",
         {"UPDATE T SET Precio = Precio * 1.2345678 WHERE Id = 1"},
         1,
         "real:12.3457 | text:2024-01-15 00:00:00 | integer:0 | integer:2"},
        {"update of a date as text and a yes/no as a number",
         {"UPDATE T SET Fecha = '17/01/2024 10:30', Activo = 3 WHERE Id = 1"},
         1,
         "integer:10 | text:2024-01-17 10:30:00 | integer:-1 | integer:2"},
        {"update naming an unchanged column beside a changed one",
         {"UPDATE T SET Precio = Precio, Costo = 1 / 3 WHERE Id = 1"},
         1,
         "integer:10 | text:2024-01-15 00:00:00 | integer:0 | real:0.3333"},
        {"update changing one row and leaving the other",
         {"UPDATE T SET Costo = IIf(Id = 1, Costo, 7.777777)"},
         2,
         "real:2.5 | null: | integer:-1 | real:7.7778"},
        {"update of every row",
         {"UPDATE T SET Precio = Precio / 3"},
         2,
         "real:0.8333 | null: | integer:-1 | null:"},
        {"update of a Null to a value",
         {"UPDATE T SET Fecha = '02/03/2024', Costo = 1.00005 WHERE Id = 2"},
         2,
         "real:2.5 | text:2024-03-02 00:00:00 | integer:-1 | integer:1"},
        {"update of another column only",
         {"UPDATE T SET Nota = 'c' WHERE Id = 2"},
         2,
         "real:2.5 | null: | integer:-1 | null:"},
        {"update of a value written again after a change",
         {"UPDATE T SET Precio = 1.23456 WHERE Id = 1", "UPDATE T SET Precio = 10 WHERE Id = 1",
          "UPDATE T SET Precio = 1.23456 WHERE Id = 1"},
         1,
         "real:1.2346 | text:2024-01-15 00:00:00 | integer:0 | integer:2"},
        {"update of two amounts after a column was added, which makes the table's rules again",
         {"ALTER TABLE T ADD COLUMN Extra CURRENCY",
          "UPDATE T SET Precio = Precio / 3, Costo = 1 / 3, Extra = 0.123456"},
         1,
         "real:3.3333 | text:2024-01-15 00:00:00 | integer:0 | real:0.3333"},
    };
    expectEach(cases);
}

// A row whose values are all kept but one still has that one normalised, wherever it stands
// among the others; a row with no value out of form is left as written.
TEST_F(WriteRules, OneValueOutOfFormAmongKeptOnesIsNormalised) {
    // Each row but the last has one value to change, with kept ones around it, so a check that
    // stopped at the first kept value would miss it. Day number 45306.75 is 15 January 2024 plus
    // three quarters of a day, 18:00. The fraction 0.5 counts as yes, so cutting it to an integer
    // before the test against zero would lose it. In the last case 'x' is no number and stays as
    // text in the amount column.
    const Case cases[] = {
        {"money with more places",
         {"INSERT INTO T (Id, Precio, Fecha, Activo, Costo) VALUES (3, 2.5, '2024-01-15 00:00:00', -1, "
          "1.23456)"},
         3,
         "real:2.5 | text:2024-01-15 00:00:00 | integer:-1 | real:1.2346"},
        {"a date as text",
         {"INSERT INTO T (Id, Precio, Fecha, Activo, Costo) VALUES (3, 2.5, '15/01/2024', 0, 1)"},
         3,
         "real:2.5 | text:2024-01-15 00:00:00 | integer:0 | integer:1"},
        {"a date as a day number",
         {"INSERT INTO T (Id, Precio, Fecha, Activo, Costo) VALUES (3, 2.5, 45306.75, 0, 1)"},
         3,
         "real:2.5 | text:2024-01-15 18:00:00 | integer:0 | integer:1"},
        {"yes as one",
         {"INSERT INTO T (Id, Precio, Fecha, Activo, Costo) VALUES (3, 2.5, NULL, 1, 1)"},
         3,
         "real:2.5 | null: | integer:-1 | integer:1"},
        {"yes as a fraction",
         {"INSERT INTO T (Id, Precio, Fecha, Activo, Costo) VALUES (3, 2.5, NULL, 0.5, 1)"},
         3,
         "real:2.5 | null: | integer:-1 | integer:1"},
        {"every value kept",
         {"INSERT INTO T (Id, Precio, Fecha, Activo, Costo) VALUES (3, 2.5, '2024-01-15 10:30:00', 0, 'x')"},
         3,
         "real:2.5 | text:2024-01-15 10:30:00 | integer:0 | text:x"},
    };
    expectEach(cases);
}

// A table with more amounts than one look at a row takes: the last one is normalised too.
TEST_F(WriteRules, TheLastOfManyAmountsIsNormalised) {
    QStringList columns, values;
    for (int i = 1; i <= 130; ++i) {
        columns << QStringLiteral("M%1").arg(i);
        // Only the 130th amount has too many places; the others are 2.5, which needs no change, so
        // nothing before it gives a reason to normalise the row.
        values << (i == 130 ? QStringLiteral("1.23456") : QStringLiteral("2.5"));
    }
    // join() puts the type between the names only, so the last column gets its CURRENCY from the
    // closing text.
    f.connection.execute("CREATE TABLE Muchos (Id LONG, " + columns.join(QStringLiteral(" CURRENCY, ")) +
                         " CURRENCY)");
    f.connection.execute("INSERT INTO Muchos (Id, " + columns.join(QStringLiteral(", ")) + ") VALUES (1, " +
                         values.join(QStringLiteral(", ")) + ")");
    // stored() reads just the columns of T, so this goes through the dialect, where & writes an
    // amount with a decimal comma: 1.23456 is rounded to 1.2346 and shows as 1,2346.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT M130 & '|' & M129 & '|' & M1 FROM Muchos")),
              QVariant(QStringLiteral("1,2346|2,5|2,5")));
}

TEST_F(WriteRules, BoundWritesKeepJetForms) {
    Driver &d = f.connection.driver();
    d.insertRow("T", {"Id", "Precio", "Fecha", "Activo"}, {3, 1.234567, QStringLiteral("15/01/2024"), true});
    EXPECT_EQ(stored(f.connection, 3), "real:1.2346 | text:2024-01-15 00:00:00 | integer:-1 | null:");
    // The columns to set and their values come first, then the key columns and their values. The
    // text "1,234567" has a decimal comma and becomes the number 1.2346; a QDate gets midnight as
    // its time.
    d.updateRows("T", {"Costo", "Fecha", "Activo"}, {QStringLiteral("1,234567"), QDate(2024, 2, 3), 4},
                 {"Id"}, {1});
    EXPECT_EQ(stored(f.connection, 1), "integer:10 | text:2024-02-03 00:00:00 | integer:-1 | real:1.2346");
}

// Bound values the driver cannot store in the kept form, and values the table gives itself, are
// still normalised by the rules.
TEST_F(WriteRules, BoundWritesOfOtherFormsAndDefaultsAreNormalised) {
    Driver &d = f.connection.driver();
    // A day number into a date column, as a statement of the dialect writes it too.
    f.connection.execute("INSERT INTO T (Id, Fecha) VALUES (13, 45306.75)");
    const std::string day = stored(f.connection, 13);
    // 45306 is the day 15 January 2024 and .75 is 18:00. The bound writes of the same number below
    // must reach this very form, so the test stops here if the statement did not.
    ASSERT_EQ(day, "null: | text:2024-01-15 18:00:00 | null: | null:");
    // "12a" cannot be read as an amount. It is kept as text and not refused, while the date and
    // the yes/no of the same row are still converted.
    d.insertRow("T", {"Id", "Fecha", "Activo", "Costo"}, {3, 45306.75, 0.5, QStringLiteral("12a")});
    EXPECT_EQ(stored(f.connection, 3), "null: | text:2024-01-15 18:00:00 | integer:-1 | text:12a");
    d.insertRows("T", {"Id", "Precio", "Fecha"},
                 {{4, 2.25, QStringLiteral("2024-01-15 00:00:00")}, {5, 1.000049, 45306.75}});
    EXPECT_EQ(stored(f.connection, 4), "real:2.25 | text:2024-01-15 00:00:00 | null: | null:");
    EXPECT_EQ(stored(f.connection, 5), "integer:1 | text:2024-01-15 18:00:00 | null: | null:");
    d.updateRows("T", {"Fecha"}, {45306.75}, {"Id"}, {4});
    EXPECT_EQ(stored(f.connection, 4), "real:2.25 | text:2024-01-15 18:00:00 | null: | null:");

    auto &driver = dynamic_cast<SqliteDriver &>(d);
    // Made through SQLite directly, so the defaults 1, '15/01/2024' and 0.123456 stand in the
    // table unconverted. A write that leaves these columns out passes no value for them, so
    // looking at the bound values alone is not enough to keep the forms.
    ASSERT_EQ(sqlite3_exec(driver.handle(),
                           "CREATE TABLE Def (Id INTEGER, Activo BIT DEFAULT 1, Fecha DATETIME DEFAULT "
                           "'15/01/2024', Precio CURRENCY DEFAULT 0.123456)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    d.insertRow("Def", {"Id"}, {1});
    d.insertRow("Def", {"Id", "Activo", "Fecha", "Precio"}, {2, false, QDate(2024, 2, 1), 3});
    const auto row = [&](int id) {
        return f
            .scalar(
                QStringLiteral("SELECT Activo & '|' & Fecha & '|' & Precio FROM Def WHERE Id = %1").arg(id))
            .toString()
            .toStdString();
    };
    EXPECT_EQ(row(1), "-1|2024-01-15 00:00:00|0,1235");
    EXPECT_EQ(row(2), "0|2024-02-01 00:00:00|3");
}

// The driver's own writes of values already in kept form go without the rules; a row of any
// other form takes them, and each is stored as Jet keeps it.
TEST_F(WriteRules, BoundWritesInKeptFormSpareTheRules) {
    auto &driver = dynamic_cast<SqliteDriver &>(f.connection.driver());
    QStringList texts;
    // SQLite calls this hook as a statement begins to run and passes its SQL text with the markers
    // still unfilled. The list is handed over as a plain pointer, so it must live until the trace
    // is taken off below.
    sqlite3_trace_v2(
        driver.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *into, void *, void *text) {
            static_cast<QStringList *>(into)->append(QString::fromUtf8(static_cast<const char *>(text)));
            return 0;
        },
        &texts);
    // Whether the write's statement, the last one stepped, names a rule.
    const auto ruled = [&](const std::function<void()> &write) {
        texts.clear();
        write();
        return texts.isEmpty() ? -1 : int(texts.back().contains(QLatin1String("jet_")));
    };
    const QDate day(2024, 1, 2);
    EXPECT_EQ(ruled([&] {
                  driver.insertRow("T", {"Id", "Precio", "Fecha", "Activo"}, {3, 1.5, day, true});
              }),
              0);
    EXPECT_EQ(ruled([&] {
                  driver.insertRow("T", {"Id", "Precio", "Fecha", "Activo"}, {4, "12a", day, 0});
              }),
              1);
    EXPECT_EQ(ruled([&] { driver.insertRows("T", {"Id", "Activo"}, {{5, -1}, {6, 0}}); }), 0);
    EXPECT_EQ(ruled([&] { driver.insertRows("T", {"Id", "Fecha"}, {{7, day}, {8, 45306.75}}); }), 1);
    EXPECT_EQ(ruled([&] {
                  driver.updateRows("T", {"Precio", "Fecha"}, {2.25, QDate(2024, 2, 3)}, {"Id"}, {3});
              }),
              0);
    EXPECT_EQ(ruled([&] { driver.updateRows("T", {"Precio"}, {QStringLiteral("1e-5")}, {"Id"}, {5}); }), 1);
    // Taken off before the reads that follow, so they don't add to the list, and before the list
    // goes out of scope.
    sqlite3_trace_v2(driver.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(stored(f.connection, 3), "real:2.25 | text:2024-02-03 00:00:00 | integer:-1 | null:");
    EXPECT_EQ(stored(f.connection, 4), "text:12a | text:2024-01-02 00:00:00 | integer:0 | null:");
    EXPECT_EQ(stored(f.connection, 5), "integer:0 | null: | integer:-1 | null:");
    EXPECT_EQ(stored(f.connection, 8), "null: | text:2024-01-15 18:00:00 | null: | null:");
}

// A statement of many rows whose values come in every form stores each where it belongs: those the
// driver makes anew (rounded amounts, yes/no, dates) and those it binds as they are, row after row.
TEST_F(WriteRules, AWriteOfManyRowsStoresEveryValueOfEveryRow) {
    Driver &d = f.connection.driver();
    std::vector<std::vector<QVariant>> rows;
    // Values vary with periods of 2, 3 and 28, so one bound to the wrong row or column would show.
    // Row 11 binds 11.123456, day 12 and false, and must read "real:11.1235 | text:2024-01-12
    // 00:00:00 | integer:0 | null:". The day, 1 + id % 28, stays within 1 to 28; ids divisible by
    // three have a Null date.
    for (int id = 10; id < 90; ++id)
        rows.push_back({id, id % 2 ? QVariant(id + 0.123456) : QVariant(id + 0.25),
                        id % 3 ? QVariant(QDate(2024, 1, 1 + id % 28)) : QVariant(), id % 2 == 0,
                        QStringLiteral("n%1").arg(id)});
    ASSERT_EQ(d.insertRows("T", {"Id", "Precio", "Fecha", "Activo", "Nota"}, rows), long(rows.size()));
    for (int id = 10; id < 90; ++id) {
        const std::string precio = id % 2 ? QStringLiteral("real:%1.1235").arg(id).toStdString()
                                          : QStringLiteral("real:%1.25").arg(id).toStdString();
        const std::string fecha = id % 3 ? QStringLiteral("text:2024-01-%1 00:00:00")
                                               .arg(1 + id % 28, 2, 10, QLatin1Char('0'))
                                               .toStdString()
                                         : std::string("null:");
        const std::string activo = id % 2 == 0 ? "integer:-1" : "integer:0";
        EXPECT_EQ(stored(f.connection, id), precio + " | " + fecha + " | " + activo + " | null:") << id;
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Nota FROM T WHERE Id = %1").arg(id)),
                  QVariant(QStringLiteral("n%1").arg(id)));
    }
}

// A trigger another program keeps in the file still runs on the driver's own writes.
TEST_F(WriteRules, TriggersOfOtherProgramsRunOnBoundWrites) {
    auto &driver = dynamic_cast<SqliteDriver &>(f.connection.driver());
    ASSERT_EQ(sqlite3_exec(driver.handle(),
                           "CREATE TABLE Registro (Id INTEGER, Precio REAL);"
                           "CREATE TRIGGER registro AFTER INSERT ON T BEGIN INSERT INTO Registro VALUES "
                           "(NEW.Id, NEW.Precio); END;"
                           "CREATE TRIGGER registro_cambio AFTER UPDATE ON T BEGIN INSERT INTO Registro "
                           "VALUES (-NEW.Id, NEW.Precio); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    driver.insertRow("T", {"Id", "Precio"}, {7, 1.5});
    driver.insertRows("T", {"Id", "Precio"}, {{8, 2.5}, {9, 3.5}});
    driver.updateRows("T", {"Precio"}, {4.5}, {"Id"}, {7});
    // The update trigger logs the Id negated, which tells it from an insert: 7 + 8 + 9 - 7 = 17,
    // and the amounts are 1.5 + 2.5 + 3.5 + 4.5 = 12. A trigger skipped or run twice would change
    // the count of 4.
    EXPECT_EQ(f.scalar("SELECT Count(*) & '|' & Sum(Id) & '|' & Sum(Precio) FROM Registro"),
              QVariant("4|17|12"));
}

// A statement reports the rows it changed, whether or not the rules had to change them.
TEST_F(WriteRules, ChangedRowsAreThoseOfTheStatement) {
    // The order matters, since later counts depend on earlier statements: the first insert makes a
    // third row, the insert from a select copies the three as 11, 12 and 13, and the DELETE takes
    // those away. Making or dropping a table reports 0.
    const std::pair<const char *, long> cases[] = {
        {"UPDATE T SET Precio = Precio / 3", 2},
        {"UPDATE T SET Precio = 5", 2},
        {"UPDATE T SET Fecha = '20/01/2024' WHERE Id = 1", 1},
        {"INSERT INTO T (Id, Precio, Fecha, Activo) VALUES (3, 1.234567, '15/01/2024', 1)", 1},
        {"INSERT INTO T (Id, Precio) SELECT Id + 10, Precio / 7 FROM T", 3},
        {"UPDATE T SET Nota = 'x' WHERE Id = 99", 0},
        {"CREATE TABLE Otra (Id LONG)", 0},
        {"DELETE FROM T WHERE Id > 10", 3},
        {"DROP TABLE Otra", 0},
    };
    for (const auto &[sql, expected] : cases) EXPECT_EQ(f.connection.execute(sql), expected) << sql;
    Driver &d = f.connection.driver();
    EXPECT_EQ(d.updateRows("T", {"Costo"}, {QStringLiteral("1,234567")}, {"Id"}, {1}), 1);
    EXPECT_EQ(d.insertRows("T", {"Id", "Fecha"}, {{20, 45306.75}, {21, 45307.5}}), 2);
}

// A date no one can read fails the whole statement, which leaves every row as it was.
TEST_F(WriteRules, UnreadableDateFailsTheUpdate) {
    long error = 0;
    try {
        // Row 1 gets a good date and row 2 an unreadable one, so a statement that wrote row by row
        // and stopped would leave row 1 changed. If nothing is thrown, error stays 0 and the check
        // of its number fails.
        f.connection.execute("UPDATE T SET Fecha = IIf(Id = 1, '20/01/2024', 'mañana')");
    } catch (const VbError &e) {
        error = e.number();
    }
    EXPECT_EQ(error, ErrorCode::TypeMismatch);
    EXPECT_EQ(stored(f.connection, 1), "integer:10 | text:2024-01-15 00:00:00 | integer:0 | integer:2");
    EXPECT_EQ(stored(f.connection, 2), "real:2.5 | null: | integer:-1 | null:");
}

}  // namespace

namespace {

// Statements read in more ways than a plain list of values: the forms still hold.
TEST_F(WriteRules, FormsHoldInEveryShapeOfStatement) {
    f.run({"CREATE TABLE U (Id LONG, Precio CURRENCY, Fecha DATETIME)",
           "INSERT INTO U VALUES (1, 4, '2024-02-01 00:00:00')"});
    // The join gives 4 / 3 = 1.3333 from U, which expectEach does not remake. The select by name
    // puts 10 / 7 = 1.4286 in Costo. In the last case the second UPDATE runs with the triggers of
    // the first in place, and its 2 / 3 must still come out as 0.6667.
    const Case cases[] = {
        {"update through a join, where both tables have the column",
         {"UPDATE T INNER JOIN U ON T.Id = U.Id SET T.Precio = U.Precio / 3, T.Fecha = '03/02/2024'"},
         1,
         "real:1.3333 | text:2024-02-03 00:00:00 | integer:0 | integer:2"},
        {"insert from a select matching columns by name",
         {"INSERT INTO T SELECT Id + 20 AS Id, Precio / 7 AS Costo, '05/02/2024' AS Fecha FROM T WHERE Id = "
          "1"},
         21,
         "null: | text:2024-02-05 00:00:00 | null: | real:1.4286"},
        {"insert of several rows of values",
         {"INSERT INTO T (Id, Precio, Activo) VALUES (31, 1 / 3, 2), (32, 2 / 3, 0)"},
         32,
         "real:0.6667 | null: | integer:0 | null:"},
        {"a text written to a text column and the same text to an amount",
         {"INSERT INTO T (Id, Nota, Precio) VALUES (41, '12.34567', '12.34567')",
          "UPDATE T SET Costo = Nota WHERE Id = 41"},
         41,
         "real:12.3457 | null: | null: | real:12.3457"},
        {"update assigning several columns at once, which gets the triggers",
         {"UPDATE T SET (Precio, Fecha) = (1 / 3, '04/02/2024') WHERE Id = 1",
          "UPDATE T SET Costo = 2 / 3 WHERE Id = 1"},
         1,
         "real:0.3333 | text:2024-02-04 00:00:00 | integer:0 | real:0.6667"},
    };
    expectEach(cases);
    // The last case has made T again, so row 41 is written once more. Its Nota must keep all five
    // places: the same text is rounded only in the amount column.
    f.connection.execute("INSERT INTO T (Id, Nota, Precio) VALUES (41, '12.34567', '12.34567')");
    EXPECT_EQ(f.scalar("SELECT Nota FROM T WHERE Id = 41"), QVariant(QStringLiteral("12.34567")));
}

// Rows a query gives in order go in in that order, numbered by the counter as they go in.
TEST_F(WriteRules, RowsOfAnOrderedQueryGoInInItsOrder) {
    // T then holds the amounts 10, 2.5, 30 and 0.5 for Ids 1 to 4, so from highest to lowest the
    // Ids go 3, 1, 2, 4. Id 3 gets N = 1 with 30 / 3 = 10, and Id 4 gets N = 4 with 0.5 / 3 =
    // 0.1667.
    f.run({"CREATE TABLE Numerados (N COUNTER, Id LONG, Precio CURRENCY)",
           "INSERT INTO T (Id, Precio) VALUES (3, 30)", "INSERT INTO T (Id, Precio) VALUES (4, 0.5)",
           "INSERT INTO Numerados (Id, Precio) SELECT Id, Precio / 3 FROM T ORDER BY Precio DESC"});
    EXPECT_EQ(f.scalar("SELECT Id & '|' & Precio FROM Numerados WHERE N = 1"),
              QVariant(QStringLiteral("3|10")));
    EXPECT_EQ(f.scalar("SELECT Id & '|' & Precio FROM Numerados WHERE N = 4"),
              QVariant(QStringLiteral("4|0,1667")));
}

// A value another program left out of form stays as it is while no statement changes it, as
// before: writing a column back to itself neither converts nor refuses it.
TEST_F(WriteRules, AValueWrittenBackAsItWasIsLeftAlone) {
    auto &driver = dynamic_cast<SqliteDriver &>(f.connection.driver());
    // Written through SQLite directly, past the driver, so the unreadable date and the five places
    // really reach the table.
    ASSERT_EQ(sqlite3_exec(driver.handle(), "UPDATE T SET Fecha = 'mañana', Precio = 1.23456 WHERE Id = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    f.connection.execute("UPDATE T SET Fecha = Fecha, Precio = Precio, Nota = 'x' WHERE Id = 1");
    EXPECT_EQ(stored(f.connection, 1), "real:1.23456 | text:mañana | integer:0 | integer:2");
    // 1.23456 * 2 is 2.46912 and is rounded, since this value did change; the unreadable date is
    // not named here and must not make the statement fail.
    f.connection.execute("UPDATE T SET Precio = Precio * 2 WHERE Id = 1");
    EXPECT_EQ(stored(f.connection, 1), "real:2.4691 | text:mañana | integer:0 | integer:2");
}

// Writes the statements can carry the rules themselves put no trigger on the table: with one,
// SQLite copies every written row aside and looks at it again.
TEST_F(WriteRules, OrdinaryWritesPutNoTriggerOnTheTable) {
    Driver &d = f.connection.driver();
    f.run({"INSERT INTO T (Id, Precio) VALUES (3, 1.234567)", "UPDATE T SET Precio = Precio * 2 WHERE Id = 3",
           "INSERT INTO T SELECT Id + 10 AS Id FROM T"});
    d.insertRow("T", {"Id", "Fecha"}, {5, QDate(2024, 1, 2)});
    d.insertRows("T", {"Id", "Activo"}, {{6, true}, {7, false}});
    d.updateRows("T", {"Costo"}, {1.5}, {"Id"}, {6});
    // sqlite_temp_master lists the temporary triggers of this connection, so triggers kept in the
    // file itself are not counted.
    EXPECT_EQ(f.scalar("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger'").toInt(), 0);
    // Setting several columns from one row value is a shape that does get triggers. It comes after
    // the zero count, and shows that the count can see them at all.
    f.connection.execute("UPDATE T SET (Precio, Costo) = (1, 2) WHERE Id = 3");
    EXPECT_GT(f.scalar("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger'").toInt(), 0);
}

}  // namespace
