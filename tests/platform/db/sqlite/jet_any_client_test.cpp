// A file of the program read and written by any other SQLite client, which has none of the
// functions the program registers.
#include "platform/db/JetFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A connection of the plain library on the file.
class PlainClient {
public:
    explicit PlainClient(const QString &path) {
        // Without SQLITE_OPEN_CREATE a path that names no file fails to open, so no empty database
        // is made in its place.
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~PlainClient() { sqlite3_close(m_db); }
    // A copy would close the same handle a second time in its destructor.
    PlainClient(const PlainClient &) = delete;
    PlainClient &operator=(const PlainClient &) = delete;

    // SQLite's message, empty when the statement ran.
    QString run(const char *sql) {
        char *error = nullptr;
        sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
        // A null error means that every statement ran. The text is copied here because
        // sqlite3_free releases SQLite's buffer next; freeing null does nothing.
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        return message;
    }
    // Gives the first column of the first row as text. A statement that does not prepare, or that
    // yields no row, leaves the string empty, so a mistake in the SQL fails an expectation such as
    // "0".
    QString text(const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        QString value;
        if (st && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // The pointer from sqlite3_column_text dies with the statement, so the value has to be
        // copied before this.
        sqlite3_finalize(st);
        return value;
    }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Hands its argument back unchanged. That is enough to stand under the name jet_store_date, since
// the client that registers it inserts no row itself.
void sameValue(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sqlite3_result_value(ctx, argv[0]);
}

TEST(JetFileInAnyClient, AnotherClientWritesDatesMoneyAndYesNoAndTheProgramKeepsItsForms) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Movimientos (Id LONG, Fecha DATETIME, Importe CURRENCY, Pagado BIT, Nota TEXT(20))",
           "CREATE INDEX PorFecha ON Movimientos (Fecha)",
           "INSERT INTO Movimientos VALUES (1, #01/15/2024#, 1.234567, True, 'a')"});
    // Closed first, so that the plain client meets only what the file holds and nothing that lives
    // with the program's connection.
    f.connection.close();
    {
        PlainClient client(f.path);
        EXPECT_EQ(
            client.run("UPDATE Movimientos SET Fecha = '2024-02-01 00:00:00', Importe = 2.5, Pagado = 0"),
            "");
        EXPECT_EQ(client.run("INSERT INTO Movimientos VALUES (2, '2024-03-01 00:00:00', 3, -1, 'b')"), "");
        // Looks for the program's functions in the text of every schema entry; a NULL sql, as
        // SQLite keeps for automatic indexes, is not counted.
        EXPECT_EQ(client.text("SELECT count(*) FROM sqlite_master WHERE instr(lower(sql), 'jet_') > 0"), "0");
    }
    f.connection.open(dbtest::JetFile::jetText(f.path));
    // The client's UPDATE has no WHERE, but row 1 was the only row then; row 2 was inserted after
    // it.
    EXPECT_EQ(f.scalar("SELECT Fecha FROM Movimientos WHERE Id = 1"),
              QVariant(QDateTime(QDate(2024, 2, 1), QTime(0, 0))));
    // The program still writes Jet's forms, from any connection.
    f.run(
        {"UPDATE Movimientos SET Fecha = '15/03/2024', Importe = Importe * 1.2345678, Pagado = 1 WHERE Id = "
         "2",
         "INSERT INTO Movimientos (Id, Fecha, Importe) VALUES (3, '16/03/2024', 0.123456)"});
    // A second connection, opened while the first is still open, has to bring a day-first text to
    // the stored form by its own means.
    platform::db::Connection other;
    other.open(dbtest::JetFile::jetText(f.path));
    other.execute("UPDATE Movimientos SET Fecha = '17/03/2024 10:20:30' WHERE Id = 1");
    other.close();
    f.connection.close();
    PlainClient client(f.path);
    // Joined with || the values show as they are stored: 3 * 1.2345678 = 3.7037034 is kept to four
    // decimals as 3.7037, and the 1 written to Pagado has become -1.
    EXPECT_EQ(client.text("SELECT Fecha || ' ' || Importe || ' ' || Pagado FROM Movimientos WHERE Id = 2"),
              "2024-03-15 00:00:00 3.7037 -1");
    EXPECT_EQ(client.text("SELECT Fecha || ' ' || Importe FROM Movimientos WHERE Id = 3"),
              "2024-03-16 00:00:00 0.1235");
    EXPECT_EQ(client.text("SELECT Fecha FROM Movimientos WHERE Id = 1"), "2024-03-17 10:20:30");
    EXPECT_EQ(client.text("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')"), "0");
}

// The connection makes its triggers at its first write to a table; a rollback takes them back too.
TEST(JetFileInAnyClient, FormsAreKeptAfterTheFirstWriteWasRolledBack) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Precios (Id LONG, Precio CURRENCY)"});
    f.connection.close();
    // A fresh connection has written nothing to Precios yet, so the INSERT inside the transaction
    // is its first write to the table.
    f.connection.open(dbtest::JetFile::jetText(f.path));
    f.connection.beginTrans();
    f.run({"INSERT INTO Precios VALUES (1, 1.234567)"});
    f.connection.rollbackTrans();
    // 2.345678 becomes 2.3457 and doubles to 4.6914. Row 1 went with the rollback, so the SELECT
    // without a WHERE finds one row.
    f.run({"INSERT INTO Precios VALUES (2, 2.345678)", "UPDATE Precios SET Precio = Precio * 2"});
    EXPECT_EQ(f.scalar("SELECT Precio FROM Precios"), QVariant(4.6914));
}

// Files of earlier versions kept the normalising triggers in the file itself.
TEST(JetFileInAnyClient, TriggersStoredInTheFileAreRemovedWhenTheProgramOpensIt) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Cobros (Id LONG, Fecha DATETIME)"});
    f.connection.close();
    {
        PlainClient client(f.path);
        // A function belongs to the connection that registers it, not to the file, so the
        // PlainClient opened at the end of the test does not have it.
        sqlite3_create_function(client.handle(), "jet_store_date", 1, SQLITE_UTF8, nullptr, sameValue,
                                nullptr, nullptr);
        ASSERT_EQ(
            client.run("CREATE TRIGGER jet_values_Cobros_insert AFTER INSERT ON Cobros BEGIN UPDATE Cobros "
                       "SET Fecha = jet_store_date(Fecha) WHERE rowid = NEW.rowid; END"),
            "");
    }
    f.connection.open(dbtest::JetFile::jetText(f.path));
    f.run({"INSERT INTO Cobros VALUES (1, '02/01/2024')"});
    f.connection.close();
    PlainClient client(f.path);
    // A trigger left in the file would run here and fail this INSERT, because this client knows no
    // jet_store_date.
    EXPECT_EQ(client.run("INSERT INTO Cobros VALUES (2, '2024-01-03 00:00:00')"), "");
    EXPECT_EQ(client.text("SELECT Fecha FROM Cobros WHERE Id = 1"), "2024-01-02 00:00:00");
    EXPECT_EQ(client.text("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), "0");
}

}  // namespace
