// Lookups, updates and deletes with their values taken out and bound read and write exactly what
// the same statements sent with their values written in do.
#include "platform/db/JetFile.h"
#include "platform/db/jet/JetBoundValues.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <memory>

using namespace platform::db;

namespace {

// Every statement runs against two databases filled with the same rows, one whose driver binds the
// values and one whose driver is told to send them written in. Lookups are compared by error,
// column names, types and values, writes by the rows they change and the cells left in the file. A
// separate count of the values taken out keeps a case from passing just because nothing was bound.
// Lookups change nothing and could stand in any order, while writes build on each other.
const char *const kSetUp[] = {
    "CREATE TABLE T (Id LONG PRIMARY KEY, Nombre TEXT(50), Importe CURRENCY, Cantidad DOUBLE, "
    "Fecha DATETIME, Codigo TEXT(10), N LONG)",
    "CREATE TABLE U (Id LONG, Valor LONG)",
    "INSERT INTO T VALUES (1, 'Peña', 10.5, 1.5, #01/02/2024#, 'A1', 5)",
    "INSERT INTO T VALUES (2, 'O''Brien', -3.25, 0.1, #02/29/2024 10:20:30#, 'b2', -7)",
    "INSERT INTO T VALUES (3, 'Café €', 0, Null, Null, 'A1', 0)",
    "INSERT INTO T VALUES (4, '', 1234.5678, 1e5, #12/31/2023#, 'x', Null)",
    "INSERT INTO T VALUES (5, Null, 99999999.99, -0.5, #01/02/2024#, 'ñandú', 123456789012)",
    "INSERT INTO T VALUES (6, 'peña', 0.3, 0.30000000000000004, #03/01/2024#, '10', 10)",
    "INSERT INTO U VALUES (1, 9)",
    "INSERT INTO U VALUES (2, 3)",
    "INSERT INTO U VALUES (6, 6)",
};

// A statement and how many of its values go out as bound ones.
struct Case {
    const char *sql;
    // Compared with the count that separateQueryValues gives for the text alone. Zero is a real
    // expectation too: LIKE patterns, an impossible date and a number too large for 64 bits are to
    // stay in the text.
    size_t bound;
};

// Position decides what counts. In the case with 'fijo', only the 4 of Id < 4 is bound: the three
// values of the select list and the 1 of ORDER BY stay, since SQLite reads a literal 1 there as
// the first column but a bound one as a plain constant. A subquery in WHERE gives up its values,
// one in the select list does not.
const Case kLookups[] = {
    {"SELECT * FROM T WHERE Id = 2", 1},
    {"SELECT Nombre FROM T WHERE Nombre = 'PEÑA'", 1},
    {"SELECT Id FROM T WHERE Nombre = 'O''Brien'", 1},
    {"SELECT Id FROM T WHERE Nombre = \"Café €\"", 1},
    {"SELECT Id FROM T WHERE Nombre = ''", 1},
    {"SELECT Id FROM T WHERE Importe = 10.5", 1},
    {"SELECT Id FROM T WHERE Importe > -3.25 AND Importe < 1234.5678", 2},
    {"SELECT Id FROM T WHERE Cantidad = 0.30000000000000004 OR Cantidad = .1", 2},
    {"SELECT Id FROM T WHERE Cantidad = 1e5 OR Cantidad = 5.", 2},
    {"SELECT Id FROM T WHERE Fecha = #01/02/2024#", 1},
    {"SELECT Id FROM T WHERE Fecha BETWEEN #2024-01-01# AND #02/29/2024 10:20:30#", 2},
    {"SELECT Id FROM T WHERE Fecha = DateValue('02/01/2024')", 1},
    {"SELECT Id FROM T WHERE Importe = CCur('10,5') OR Importe = CCur('1.234,5678')", 2},
    {"SELECT Id FROM T WHERE N = 123456789012 OR N = -7", 2},
    {"SELECT Id FROM T WHERE N = 99999999999999999999", 0},
    {"SELECT Id FROM T WHERE N > -9223372036854775808", 0},
    {"SELECT Id FROM T WHERE Codigo = 10", 1},
    {"SELECT Id FROM T WHERE N = '10' OR Codigo = 'A1'", 2},
    {"SELECT Id FROM T WHERE Fecha IS NULL OR Nombre IS NULL", 0},
    {"SELECT Id FROM T WHERE Id IN (1, 3, 5)", 3},
    {"SELECT Id FROM T WHERE Nombre LIKE 'pe*' OR Nombre LIKE 'O''*'", 0},
    {"SELECT Id, 'fijo', 2.5, #01/02/2024# FROM T WHERE Id < 4 ORDER BY 1 DESC", 1},
    {"SELECT Codigo, Count(*) AS n FROM T WHERE Id > 0 GROUP BY Codigo HAVING Count(*) > 1 ORDER BY 2", 1},
    {"SELECT TOP 2 Id FROM T WHERE Importe >= 0 ORDER BY Importe DESC", 1},
    {"SELECT Id FROM T WHERE Importe >= 0 ORDER BY Importe LIMIT 2", 1},
    {"SELECT Id FROM T WHERE Nombre & '-' & Codigo = 'Peña-A1'", 2},
    {"SELECT Id FROM T WHERE Id IN (SELECT Id FROM U WHERE Valor > 4) AND Codigo <> 'x'", 2},
    {"SELECT Id, IIf(Importe > 100, 'alto', 'bajo') AS Nivel FROM T WHERE Id <> 4", 1},
    {"SELECT Id, (SELECT Max(Valor) FROM U WHERE U.Id = T.Id AND Valor > 1) FROM T WHERE Id > 0", 1},
    {"SELECT Id FROM T WHERE Id = 3 / 2 * 2 OR Id = 7 Mod 4", 5},
    {"SELECT Id FROM T WHERE Left(Codigo, 1) = 'a' AND Len(Nombre) > 3", 3},
    {"SELECT Id FROM T WHERE Left(Nombre, 2) = 'PE' OR Mid(Nombre, 2, 1) = \"'\"", 5},
    {"SELECT Id FROM T WHERE Fecha = #13/45/2024#", 0},
    {"SELECT Id FROM T WHERE Nombre = 'Peña' UNION SELECT Valor FROM U WHERE Valor < 5", 2},
    {"SELECT 'a' AS K, Id FROM T WHERE Id = 1 UNION ALL SELECT 'b', Id FROM U WHERE Id = 2 ORDER BY 2", 2},
};

// Applied in turn: each leaves the tables as the next expects.
const Case kWrites[] = {
    {"UPDATE T SET Nombre = 'Añadido €''s', Importe = CCur('1.234,5') WHERE Id = 1", 3},
    {"UPDATE T SET Cantidad = -0.75, Fecha = #12/31/2024 23:59:59# WHERE Id = 2", 3},
    {"UPDATE T SET Fecha = DateValue('15/01/2024'), Nombre = '' WHERE Codigo = 'A1'", 3},
    {"UPDATE T SET N = N + 1 WHERE Nombre = 'PEÑA' OR Importe < 0", 3},
    {"UPDATE T SET Nombre = Null, Codigo = \"dq\" WHERE Id IN (4, 6)", 3},
    {"UPDATE T SET Importe = 1.1 * 3, Cantidad = 1 / 3 WHERE Fecha >= #01/01/2024#", 5},
    {"UPDATE T SET Codigo = 12.50, N = '42' WHERE Id = 5", 3},
    {"UPDATE T SET Codigo = 'demasiado largo para el campo' WHERE Id = 5", 2},
    {"UPDATE T INNER JOIN U ON T.Id = U.Id SET T.Nombre = 'Unido', T.N = 8 WHERE U.Valor > 5", 3},
    {"UPDATE T SET Fecha = #31/31/2024# WHERE Id = 1", 1},
    {"DELETE FROM T WHERE Importe < 0 AND Nombre <> 'x'", 2},
    {"DELETE * FROM U WHERE Valor = 6", 1},
    {"DELETE FROM T WHERE Fecha = #01/15/2024#", 1},
};

// Every stored cell as SQLite holds it: its type and its exact value.
std::vector<QVariant> storedCells(Connection &connection, const char *table) {
    // Reading through SQLite itself shows the cells before a Recordset can convert them, so a
    // number stored as text in one copy cannot pass for a number.
    sqlite3 *db = dynamic_cast<SqliteDriver &>(connection.driver()).handle();
    sqlite3_stmt *st = nullptr;
    // SQLite promises no order without ORDER BY, and the cells of the two copies are compared by
    // position.
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " ORDER BY rowid";
    // A failed prepare leaves the statement null. The loop then never runs, finalizing null does
    // nothing, and the result is empty with the failure already recorded.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
    std::vector<QVariant> cells;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    cells.emplace_back(qlonglong(sqlite3_column_int64(st, i)));
                    break;
                case SQLITE_FLOAT:
                    cells.emplace_back(sqlite3_column_double(st, i));
                    break;
                case SQLITE_TEXT:
                    // The length in bytes keeps text with a zero inside whole, and fromUtf8 copies
                    // it before the next step makes SQLite's pointer invalid.
                    cells.emplace_back(
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
                    break;
                default:
                    // An empty variant still takes its place, so the cells after a Null keep the
                    // same index in both copies.
                    cells.emplace_back();
            }
    sqlite3_finalize(st);
    return cells;
}

// The fields of every row a query gives, or the error it fails with.
struct Read {
    QStringList names;
    std::vector<int> types;
    std::vector<QVariant> values;
    // Empty when the query ran to its end. After a failure the other fields keep what was read
    // before it.
    QString error;
};

Read readAll(Connection &connection, const QString &sql) {
    Read out;
    try {
        Recordset rs;
        rs.open(sql, connection);
        // Names and types are taken before any row, so a lookup that finds nothing still has its
        // columns compared.
        for (int i = 0; i < rs.fieldCount(); ++i) {
            out.names << rs.field(i).name();
            out.types.push_back(rs.field(i).type());
        }
        // Values go in row after row: with three columns, the first field of the second row is at
        // index 3.
        for (; !rs.EOF_(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i) out.values.push_back(rs.field(i).value());
    } catch (const platform::VbError &e) {
        out.error = e.what();
    }
    return out;
}

// Two copies of one database: one binds values, the other sends them written in.
struct TwoCopies : ::testing::Test {
    // Nothing here turns binding on, so this copy relies on the driver binding values unless told
    // otherwise.
    dbtest::JetFile bound{QStringLiteral("A.mdb")};
    dbtest::JetFile written{QStringLiteral("B.mdb")};
    void SetUp() override {
        for (const char *sql : kSetUp) {
            bound.run({QString::fromUtf8(sql)});
            written.run({QString::fromUtf8(sql)});
        }
        // Switched off only after filling, so both copies got their rows in the same way and a
        // difference can come only from the statement under test.
        dynamic_cast<SqliteDriver &>(written.connection.driver()).bindQueryValues(false);
    }
};

size_t boundValues(const char *sql) {
    jet::Tokens tokens = jet::tokenize(QString::fromUtf8(sql));
    return jet::separateQueryValues(tokens).size();
}

TEST_F(TwoCopies, LookupsReadTheSameRows) {
    for (const Case &c : kLookups) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(boundValues(c.sql), c.bound);
        // Twice: the second run takes the plan and the statement kept by the first.
        for (int run = 0; run < 2; ++run) {
            const Read a = readAll(bound.connection, QString::fromUtf8(c.sql));
            const Read b = readAll(written.connection, QString::fromUtf8(c.sql));
            // A statement that fails is no failure of the test as long as both copies fail with
            // the same message.
            EXPECT_EQ(a.error.toStdString(), b.error.toStdString());
            EXPECT_EQ(a.names.join(u'|').toStdString(), b.names.join(u'|').toStdString());
            EXPECT_EQ(a.types, b.types);
            // Must stop the test here: the loop below indexes both lists by the length of the
            // first.
            ASSERT_EQ(a.values.size(), b.values.size());
            for (size_t i = 0; i < a.values.size(); ++i) {
                // Checked apart from the value because QVariant converts numbers when comparing,
                // so an integer 1 equals a double 1.0.
                EXPECT_EQ(a.values[i].userType(), b.values[i].userType()) << i;
                EXPECT_EQ(a.values[i], b.values[i]) << i;
            }
        }
    }
}

// Each write runs once on each copy, and its effects stay for the cases after it. The last delete,
// for instance, looks for 15 January 2024, the date the third update stores.
TEST_F(TwoCopies, WritesStoreTheSameValues) {
    for (const Case &c : kWrites) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(boundValues(c.sql), c.bound);
        // Runs the write and gives either the number of rows changed or the error text, so one
        // comparison covers success and refusal alike.
        const auto changed = [&c](dbtest::JetFile &f) -> QString {
            try {
                return QString::number(f.connection.execute(QString::fromUtf8(c.sql)));
            } catch (const platform::VbError &e) {
                return QString::fromUtf8(e.what());
            }
        };
        EXPECT_EQ(changed(bound), changed(written));
        // Both tables are read after every write, whichever it names, so a difference shows at the
        // statement that caused it and not some cases later.
        for (const char *table : {"T", "U"}) {
            const std::vector<QVariant> a = storedCells(bound.connection, table);
            const std::vector<QVariant> b = storedCells(written.connection, table);
            ASSERT_EQ(a.size(), b.size()) << table;
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].userType(), b[i].userType()) << table << ' ' << i;
                EXPECT_EQ(a[i], b[i]) << table << ' ' << i;
            }
        }
    }
}

// Recordsets of one shape open at once each keep their own values, also when read again.
TEST_F(TwoCopies, RecordsetsOfOneShapeKeepTheirOwnRows) {
    // Held by pointer so that an open recordset stays where it is while the vector grows.
    std::vector<std::unique_ptr<Recordset>> open;
    for (int id = 1; id <= 6; ++id) {
        open.push_back(std::make_unique<Recordset>());
        // The six texts differ only in the Id, so they become one statement once the values are
        // out. No row of the set-up has 'z' or Null in Codigo, so each finds exactly one row.
        open.back()->open(QStringLiteral("SELECT Id, Codigo FROM T WHERE Id = %1 AND Codigo <> 'z'").arg(id),
                          bound.connection);
    }
    // The first pass reads what opening fetched, with all six already open. The second reads what
    // requery fetched.
    for (int pass = 0; pass < 2; ++pass)
        for (int id = 1; id <= 6; ++id) {
            Recordset &rs = *open[size_t(id - 1)];
            ASSERT_FALSE(rs.EOF_()) << id;
            EXPECT_EQ(rs.field(0).value(), QVariant(id));
            rs.moveNext();
            EXPECT_TRUE(rs.EOF_()) << id;
            // Read again after the later ones ran with their own values.
            rs.requery();
        }
}

}  // namespace
