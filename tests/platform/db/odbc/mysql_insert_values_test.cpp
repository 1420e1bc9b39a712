#include "platform/db/mysql/MySqlFoldedCalls.h"
#include "platform/db/mysql/MySqlFunctions.h"
#include "platform/db/mysql/MySqlInsertValues.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/OdbcTestDatabase.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace platform::db;
using testsupport::OdbcTestDatabase;

namespace {

TEST(MySqlInsertValues, ValuesWrittenInTheTextAreTakenOutBehindMarkers) {
    const struct {
        const char *sql;
        const char *statement;
        std::vector<QVariant> values;
    } cases[] = {
        {"INSERT INTO T (a, b, c) VALUES (1, 'x''y', -2.50)",
         "INSERT INTO T (a, b, c) VALUES (?, ?, CAST(? AS DECIMAL(65,2)))",
         {QVariant(qlonglong(1)), QVariant("x'y"), QVariant("-2.50")}},
        {"insert into `Mi tabla` (`a`) values (\"dos \"\"comillas\"\"\");",
         "insert into `Mi tabla` (`a`) values (?)",
         {QVariant("dos \"comillas\"")}},
        {"INSERT INTO T (a, b, c) VALUES (NULL, now(), 'C:\\dir')",
         "INSERT INTO T (a, b, c) VALUES (?, now(), ?)",
         {QVariant(), QVariant("C:\\dir")}},
        {"INSERT INTO T (m, d) VALUES (CCur('1.234,5'), DateValue('05/03/2024'))",
         "INSERT INTO T (m, d) VALUES (CAST(? AS DECIMAL(19,4)), ?)",
         {QVariant("1234.5000"), QVariant(QDate(2024, 3, 5))}},
        {"INSERT INTO T (m) VALUES (CCur('-1,5'))",
         "INSERT INTO T (m) VALUES (CAST(? AS DECIMAL(19,4)))",
         {QVariant("-1.5000")}},
        {"INSERT INTO T (d, e) VALUES (TIMESTAMP'2024-02-01 10:20:30', 1e3)",
         "INSERT INTO T (d, e) VALUES (?, 1e3)",
         {QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30), Qt::UTC))}},
        // Its words in any case; names that merely hold them are names.
        {"InSeRt InTo T (VALUESX, xSELECT, c, d) VaLuEs (NuLl, TimeStamp'2024-02-01 10:20:30', cCuR('1'), "
         "DATEVALUE('1/2/24'))",
         "InSeRt InTo T (VALUESX, xSELECT, c, d) VaLuEs (?, ?, CAST(? AS DECIMAL(19,4)), ?)",
         {QVariant(), QVariant(QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30), Qt::UTC)), QVariant("1.0000"),
          QVariant(QDate(2024, 2, 1))}},
        // Decimals written otherwise than the server prints them stay in the text.
        {"INSERT INTO T (a, b, c, d, e, f) VALUES (+1.5, 007.5, -0.0, 12, -3, 0.0)",
         "INSERT INTO T (a, b, c, d, e, f) VALUES (+1.5, 007.5, -0.0, ?, ?, CAST(? AS DECIMAL(65,1)))",
         {QVariant(qlonglong(12)), QVariant(qlonglong(-3)), QVariant("0.0")}},
    };
    for (const auto &c : cases) {
        const auto taken = takeInsertValues(QString::fromUtf8(c.sql));
        ASSERT_TRUE(taken.has_value()) << c.sql;
        EXPECT_EQ(taken->statement, QString::fromUtf8(c.statement)) << c.sql;
        EXPECT_EQ(taken->values, c.values) << c.sql;
    }
}

TEST(MySqlInsertValues, OtherShapesAreLeftToTheServer) {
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
             "INSERT IGNORE INTO T (a) VALUES (1)",
             "INSERT INTO T SET a = 1",
             "INSERT INTO T (a) VALUES (99999999999999999999)",
         })
        EXPECT_FALSE(takeInsertValues(QString::fromUtf8(sql)).has_value()) << sql;
}

TEST(MySqlInsertValues, CallsOfTextsAreWorkedOutInAnyStatement) {
    const struct {
        const char *sql;
        const char *folded;
    } cases[] = {
        {"UPDATE T SET a = CCur('1.234,5'), b = ccur ( '7' ) WHERE d = DateValue('05/03/2024')",
         "UPDATE T SET a = CAST('1234.5000' AS DECIMAL(19,4)), b = CAST('7.0000' AS DECIMAL(19,4)) WHERE d = "
         "DATE'2024-03-05'"},
        {"SELECT x FROM T WHERE m > CCur('-0,00025')",
         "SELECT x FROM T WHERE m > CAST('-0.0002' AS DECIMAL(19,4))"},
        // Inside quotes, names and other words, and calls the server would read otherwise: as written.
        {"UPDATE T SET a = 'CCur(''1'')', `CCur('2')` = 1, b = MiCCur('3'), c = x.CCur('4')",
         "UPDATE T SET a = 'CCur(''1'')', `CCur('2')` = 1, b = MiCCur('3'), c = x.CCur('4')"},
        {"UPDATE T SET a = CCur('abc'), b = CCur(c), d = DateValue('31/02/2024'), e = CCur('1' + '2')",
         "UPDATE T SET a = CCur('abc'), b = CCur(c), d = DateValue('31/02/2024'), e = CCur('1' + '2')"},
        {"UPDATE T SET a = \"x\", b = CCur('1') WHERE c = 'sin cerrar",
         "UPDATE T SET a = \"x\", b = CCur('1') WHERE c = 'sin cerrar"},
        {"DELETE FROM T WHERE a = \"O'Brien\" AND m = CCur('2,5')",
         "DELETE FROM T WHERE a = \"O'Brien\" AND m = CAST('2.5000' AS DECIMAL(19,4))"},
        {"UPDATE T SET a = DATEVALUE('1/2/0150'), b = datevalue('31-12-9999'), c = "
         "CCUR('-123456789012345,67891'), d = cCuR('10')",
         "UPDATE T SET a = DATE'0150-02-01', b = DATE'9999-12-31', c = CAST('-123456789012345.6789' AS "
         "DECIMAL(19,4)), d = CAST('10.0000' AS DECIMAL(19,4))"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withFoldedCalls(QString::fromUtf8(c.sql)), QString::fromUtf8(c.folded)) << c.sql;
}

// The server's CCUR and DATEVALUE worked out here: each text as its functions read it, or nothing
// where they would read it otherwise or fail.
TEST(MySqlInsertValues, FoldedCallsGiveWhatTheServerFunctionsGive) {
    const struct {
        const char *text;
        std::optional<QString> money;
    } money[] = {
        {"7", "7.0000"},
        {"0", "0.0000"},
        {"100,05", "100.0500"},
        {"1,001", "1.0010"},
        {"1,0001", "1.0001"},
        {"-123456789012345", "-123456789012345.0000"},
        {"1.234,56", "1234.5600"},
        {" $ -1.234,5 ", "-1234.5000"},
        {"12.5", "12.5000"},  // no comma: a single point is the decimal point
        {"1.234.567", "1234567.0000"},
        {"0,00005", "0.0000"},  // halves to even
        {"0,00015", "0.0002"},
        {"-0,00025", "-0.0002"},
        {"0,000051", "0.0001"},
        {"-0,00001", "0.0000"},
        {",5", "0.5000"},
        {"5,", "5.0000"},
        {"+0012,5", "12.5000"},
        {"999999999999999,9999", "999999999999999.9999"},
        {"999999999999999,99995", std::nullopt},  // rounds past the column's 15 whole digits
        {"1,00000000001", std::nullopt},          // more decimals than the server keeps
        {"1e3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"١٢", std::nullopt},
    };
    for (const auto &c : money) EXPECT_EQ(mySqlMoneyOf(QString::fromUtf8(c.text)), c.money) << c.text;
    const struct {
        const char *text;
        std::optional<QDate> date;
    } dates[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {" 5-3-24 ", QDate(2024, 3, 5)},
        {"5.3.85", QDate(1985, 3, 5)},
        {"2024-03-05", QDate(2024, 3, 5)},
        {"2024/3/5", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", std::nullopt},
        {"05/13/2024", std::nullopt},
        {"05/03/2024 10:00", std::nullopt},
        {"\t05/03/2024", std::nullopt},
        {"0099-01-01", std::nullopt},
        {"5/3/202", std::nullopt},
        {"10:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : dates) EXPECT_EQ(mySqlDateValueOf(QString::fromUtf8(c.text)), c.date) << c.text;
}

enum class Escritura { Insert, Update };

// What one INSERT of a value into one column, or one UPDATE of a row added before, left: the column
// as text, or that the server refused it. `prepared`: through the connection's own path; else
// sent as written.
QString outcomeOf(OdbcDriver &driver, const QString &table, const QString &column, int id,
                  const QString &value, bool prepared, Escritura escritura = Escritura::Insert) {
    QString sql =
        QStringLiteral("INSERT INTO %1 (Id, %2) VALUES (%3, %4)").arg(table, column).arg(id).arg(value);
    if (escritura == Escritura::Update) {
        driver.executeBound(QStringLiteral("INSERT INTO %1 (Id) VALUES (%2)").arg(table).arg(id), {});
        sql = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Id = %4").arg(table, column, value).arg(id);
    }
    try {
        if (prepared)
            driver.execute(sql);
        else
            driver.executeBound(sql, {});
    } catch (const std::exception &) {
        return QStringLiteral("(rechazado)");
    }
    const auto rows =
        driver
            .queryBound(QStringLiteral("SELECT CAST(%1 AS CHAR) FROM %2 WHERE Id = ?").arg(column, table),
                        {id})
            .rows;
    if (rows.size() != 1) return QStringLiteral("(sin fila)");
    return rows.front().front().isNull() ? QStringLiteral("(nulo)") : rows.front().front().toString();
}

// Every value, put into every kind of column through a prepared INSERT, is stored exactly as the
// server stores the same statement text (or refused by both).
TEST(MySqlInsertValues, PreparedRowsAreStoredAsTheirTextWouldBe) {
    if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
    OdbcTestDatabase db;
    OdbcDriver &driver = db.driver();
    installMySqlFunctions(driver);
    const QString columns[] = {"I", "D", "F", "V", "T", "Y"};
    for (const char *table : {"Preparada", "Directa"})
        driver.execute(
            QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, I INT, D DECIMAL(16,4), F DOUBLE, "
                           "V VARCHAR(40), T DATETIME, Y DATE)")
                .arg(QLatin1String(table)));
    const char *const values[] = {
        "12",
        "-7",
        "0",
        "12.25",
        "12.5",
        "-7.49",
        "0.1",
        "12345678901.1234",
        "1.23456",
        "'texto'",
        "'12,50'",
        "'15'",
        "'2.5'",
        "''",
        "'O''Brien \\\\ \"x\"'",
        "\"doble 'simple'\"",
        "'Peña, ñandú y acción €'",
        "'2024-03-05 08:00:00'",
        "NULL",
        "TIMESTAMP'2024-02-01 10:20:30'",
        "TIMESTAMP'1999-12-31 23:59:59'",
        "TIMESTAMP'2008-10-19 00:30:00'",  // an hour the local clocks skipped
        "DateValue('05/03/2024')",
        "DateValue('2024-03-05')",
        "DateValue('5.3.85')",
        "CCur('7')",
        "CCur('1.234,56')",
        "CCur('0,00005')",
        "CCur('0,00015')",
        "CCur('-12,5')",
        "CCur('12.5')",
        "CCur('-0,00001')",
        "CCur('999999999999,9999')",
    };
    int id = 0;
    for (const char *value : values) {
        const QString text = QString::fromUtf8(value);
        ASSERT_TRUE(takeInsertValues("INSERT INTO Preparada (Id, I) VALUES (1, " + text + ")")) << value;
        for (const QString &column : columns) {
            ++id;
            EXPECT_EQ(outcomeOf(driver, "Preparada", column, id, text, true),
                      outcomeOf(driver, "Directa", column, id, text, false))
                << value << " en " << column.toStdString();
        }
        // The calls an UPDATE carries are worked out here as well, and store what the server's own
        // functions store.
        const bool folded =
            text.startsWith(QLatin1String("CCur")) || text.startsWith(QLatin1String("DateValue"));
        if (!folded) continue;
        EXPECT_NE(withFoldedCalls("UPDATE Preparada SET V = " + text), "UPDATE Preparada SET V = " + text)
            << value;
        for (const QString &column : columns) {
            ++id;
            EXPECT_EQ(outcomeOf(driver, "Preparada", column, id, text, true, Escritura::Update),
                      outcomeOf(driver, "Directa", column, id, text, false, Escritura::Update))
                << "UPDATE " << value << " en " << column.toStdString();
        }
    }
}

}  // namespace
