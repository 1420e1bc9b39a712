/*
 * Checks that the literal values of a single-row INSERT can be lifted out of its text and bound
 * behind markers without changing what is stored. takeInsertValues() gives back the statement with
 * its markers and the values in their order, or nothing when the text has another shape. The first
 * two tests work on text alone; the third needs a server, where it writes the same rows with their
 * values taken out and as plain text, then compares the two tables.
 */
#include "platform/db/MySqlFunctions.h"
#include "platform/db/MySqlInsertValues.h"
#include "platform/db/OdbcDriver.h"
#include "support/OdbcTestDatabase.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::db;
using testsupport::OdbcTestDatabase;

namespace {

TEST(MySqlInsertValues, ValuesWrittenInTheTextAreTakenOutBehindMarkers) {
    // A whole number becomes a 64-bit integer, but a decimal stays text, so -2.50 keeps its
    // digits, and CCur('1.234,5') becomes the text 1234.5000. What is not taken, such as now() or
    // 1e3, stays in the statement without a marker, so there may be fewer values than columns.
    const struct {
        const char *sql;
        const char *statement;
        std::vector<QVariant> values;
    } cases[] = {
        {"INSERT INTO T (a, b, c) VALUES (1, 'x''y', -2.50)",
         "INSERT INTO T (a, b, c) VALUES (?, ?, ?)",
         {QVariant(qlonglong(1)), QVariant("x'y"), QVariant("-2.50")}},
        {"insert into `Mi tabla` (`a`) values (\"dos \"\"comillas\"\"\");",
         "insert into `Mi tabla` (`a`) values (?)",
         {QVariant("dos \"comillas\"")}},
        {"INSERT INTO T (a, b, c) VALUES (NULL, now(), 'C:\\dir')",
         "INSERT INTO T (a, b, c) VALUES (?, now(), ?)",
         {QVariant(), QVariant("C:\\dir")}},
        {"INSERT INTO T (m, d) VALUES (CCur('1.234,5'), DateValue('05/03/2024'))",
         "INSERT INTO T (m, d) VALUES (?, ?)",
         {QVariant("1234.5000"), QVariant("2024-03-05 00:00:00")}},
        {"INSERT INTO T (m) VALUES (CCur('-1,5'))", "INSERT INTO T (m) VALUES (?)", {QVariant("-1.5000")}},
        {"INSERT INTO T (d, e) VALUES (TIMESTAMP'2024-02-01 10:20:30', 1e3)",
         "INSERT INTO T (d, e) VALUES (?, 1e3)",
         {QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30)))}},
    };
    for (const auto &c : cases) {
        const auto taken = takeInsertValues(QString::fromUtf8(c.sql));
        ASSERT_TRUE(taken.has_value()) << c.sql;
        EXPECT_EQ(taken->statement, QString::fromUtf8(c.statement)) << c.sql;
        EXPECT_EQ(taken->values, c.values) << c.sql;
    }
}

TEST(MySqlInsertValues, OtherShapesAreLeftToTheServer) {
    // One value that can't be read leaves the whole statement alone: 31 February is no date, and
    // twenty nines do not fit in 64 bits. now() is refused here, though accepted beside literals
    // above, where there are other values to take.
    for (const char *sql : {
             "INSERT INTO T (a) SELECT a FROM U",
             "INSERT INTO T (a) VALUES (1), (2)",
             "INSERT INTO T (a) VALUES ('sin cerrar)",
             "INSERT INTO T (a) VALUES (Trim('x'))",
             "INSERT INTO T (a) VALUES (CCur('no es número'))",
             "INSERT INTO T (a) VALUES (DateValue('31/02/2024'))",
             "INSERT INTO T (a) VALUES (TIMESTAMP'ayer')",
             "INSERT INTO T (a) VALUES (?)",
             "INSERT INTO T (a) VALUES (1); DELETE FROM T",
             "INSERT INTO T (a) VALUES (1.2.3)",
             "INSERT INTO T (a) VALUES (now())",
             "INSERT INTO T (a) VALUES ()",
             "UPDATE T SET a = 1",
             "INSERT INTO T SET a = 1",
             "INSERT INTO T (a) VALUES (99999999999999999999)",
         })
        EXPECT_FALSE(takeInsertValues(QString::fromUtf8(sql)).has_value()) << sql;
}

// Each row stored through a prepared INSERT is stored exactly as the server stores the same text.
TEST(MySqlInsertValues, PreparedRowsAreStoredAsTheirTextWouldBe) {
    if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
    OdbcTestDatabase db;
    OdbcDriver &driver = db.driver();
    // Directa's text goes to the server with CCur and DateValue still in it, and MySQL has neither
    // of its own.
    installMySqlFunctions(driver);
    for (const char *table : {"Preparada", "Directa"})
        driver.execute(
            QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, I INT, D DECIMAL(16,4), F DOUBLE, "
                           "V VARCHAR(40), T DATETIME)")
                .arg(QLatin1String(table)));
    const char *const filas[] = {
        "(1, 12, 12.25, 0.1, 'texto', TIMESTAMP'2024-02-01 10:20:30')",
        "(2, 12.5, 12345678901.1234, -3, '12,50', DateValue('05/03/2024'))",
        "(3, -7.49, CCur('1.234,56'), 2.5, 12.50, NULL)",
        "(4, NULL, CCur('0,00005'), 1234567.125, 'O''Brien \\\\ \"x\"', '2024-03-05 08:00:00')",
        "(5, 3, -0.5, 12, \"doble 'simple'\", DateValue('2024-03-05'))",
        "(6, '15', '2.5', '3.75', CCur('7'), TIMESTAMP'1999-12-31 23:59:59')",
    };
    for (const char *fila : filas) {
        const QString valores = QString::fromUtf8(fila);
        // Without this check, a row that could not be taken might go as text into both tables, and
        // their being equal would prove nothing.
        ASSERT_TRUE(takeInsertValues("INSERT INTO Preparada (Id, I, D, F, V, T) VALUES " + valores)) << fila;
        EXPECT_EQ(driver.execute("INSERT INTO Preparada (Id, I, D, F, V, T) VALUES " + valores), 1) << fila;
        EXPECT_EQ(driver.executeBound("INSERT INTO Directa (Id, I, D, F, V, T) VALUES " + valores, {}), 1)
            << fila;
    }
    // Read as text, so the digits the server holds are compared, before a conversion to a number
    // can hide a difference.
    const QString columnas =
        "SELECT Id, CAST(I AS CHAR), CAST(D AS CHAR), CAST(F AS CHAR), V, CAST(T AS CHAR) FROM ";
    const auto preparadas = driver.query(columnas + "Preparada ORDER BY Id").rows;
    const auto directas = driver.query(columnas + "Directa ORDER BY Id").rows;
    ASSERT_EQ(preparadas.size(), std::size(filas));
    EXPECT_EQ(preparadas, directas);
}

}  // namespace
