// The value rules read and written on every row: the short ways must answer as the general ones.
#include "platform/db/ColumnValues.h"
#include "platform/db/JetFile.h"
#include "platform/db/ValueRules.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::db;

namespace {

// A moment in local time, at midnight when only the date is given.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Compares storedDate with Qt's own formatting. The moments include years of three and five
// digits, where a writer of four fixed digits would differ, and a null moment, for which toString
// gives an empty string.
TEST(ValueRules, StoredDateIsTheFormatOfEveryYear) {
    const QDateTime moments[] = {at(2024, 2, 29, 23, 59, 58),
                                 at(1000, 1, 1),
                                 at(9999, 12, 31, 1, 2, 3),
                                 at(999, 6, 7, 8, 9, 10),
                                 at(10000, 1, 1),
                                 at(1899, 12, 30),
                                 QDateTime()};
    for (const QDateTime &m : moments)
        EXPECT_EQ(ValueRules::storedDate(m), m.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << m.toString().toStdString();
    // A bare date is written with its midnight spelled out, so dates and moments share one form.
    EXPECT_EQ(ValueRules::storedDate(QDate(2024, 1, 5)), QStringLiteral("2024-01-05 00:00:00"));
}

// The reading of a QString is the reference: the UTF-8 reading must give the same result, and both
// forms of isStoredDate must say whether there is one. Most refused texts miss the form by one
// detail, such as a T for the space, hour 24 or a month of one digit; the February dates cover the
// leap rule, where 2000 has a 29th and 1900 has not.
TEST(ValueRules, StoredDateReadFromUtf8AsFromText) {
    const char *texts[] = {"2024-01-02 03:04:05",
                           "2024-02-30 00:00:00",
                           "2024-01-02T03:04:05",
                           "2024-01-02 24:00:00",
                           "2024-1-02 03:04:05",
                           "2024-01-02 03:04:0x",
                           "",
                           "15/01/2024",
                           "2024-02-29 00:00:00",
                           "2023-02-29 00:00:00",
                           "1900-02-29 00:00:00",
                           "2000-02-29 23:59:59",
                           "0000-01-01 00:00:00",
                           "2024-13-01 00:00:00",
                           "2024-04-31 00:00:00",
                           "2024-12-31 23:60:00",
                           "2024-12-31 23:59:60"};
    for (const char *text : texts) {
        const auto fromText = ValueRules::fromStoredDate(QString::fromUtf8(text));
        EXPECT_EQ(ValueRules::fromStoredDate(QByteArrayView(text)), fromText) << text;
        EXPECT_EQ(ValueRules::isStoredDate(QByteArrayView(text)), fromText.has_value()) << text;
        // The view looks into a temporary QString, which lives until the end of this whole
        // expression and no longer.
        EXPECT_EQ(ValueRules::isStoredDate(QStringView(QString::fromUtf8(text))), fromText.has_value())
            << text;
    }
    // The loop proves agreement only and would pass if every reading refused every text; this
    // fixes one value that must be read.
    EXPECT_EQ(ValueRules::fromStoredDate(QByteArrayView("1999-12-31 23:59:59")),
              at(1999, 12, 31, 23, 59, 59));
    // Other digits than ASCII are the general way's: the UTF-8 reading leaves them to it.
    const QString arabic = QString::fromUtf8("٢٠٢٤-01-02 03:04:05");
    EXPECT_EQ(ValueRules::fromStoredDate(arabic), at(2024, 1, 2, 3, 4, 5));
    EXPECT_FALSE(ValueRules::fromStoredDate(QByteArrayView(arabic.toUtf8())));
    // Here isStoredDate says no to a text that fromStoredDate does read, so a false answer does
    // not mean that the QString holds no date.
    EXPECT_FALSE(ValueRules::isStoredDate(QStringView(arabic)));
}

// The same text goes through both readers. With the year last, parseDayFirst takes 01/02/2024 as 1
// February and parseJetLiteral as 2 January; with the year first both read year, month, day.
TEST(ValueRules, DatesWrittenByPeopleAndLiterals) {
    struct Case {
        const char *text;
        // An empty optional means that the reader must refuse the text.
        std::optional<QDateTime> dayFirst, literal;
    };
    const std::optional<QDateTime> none;
    // The literal reader does not fall back to day first: 31/12/1929 has no month 31 and is
    // refused. Two-digit years get their century (24 is 2024, 99 is 1999). Mixed separators pass
    // with the year first (2024-1/05) but not with the year last (01/02-2024), and dots pass only
    // with the year last.
    const Case cases[] = {
        {"01/02/2024", at(2024, 2, 1), at(2024, 1, 2)},
        {" 1-2-24 ", at(2024, 2, 1), at(2024, 1, 2)},
        {"1.2.99", at(1999, 2, 1), at(1999, 1, 2)},
        {"31/12/1929", at(1929, 12, 31), none},
        {"2024/2/1", at(2024, 2, 1), at(2024, 2, 1)},
        {"2024-1/05", at(2024, 1, 5), at(2024, 1, 5)},
        {"01/02/2024 10:30", at(2024, 2, 1, 10, 30), at(2024, 1, 2, 10, 30)},
        {"2024-02-01 10:30:15", at(2024, 2, 1, 10, 30, 15), at(2024, 2, 1, 10, 30, 15)},
        {"30/02/2024", none, none},
        {"2024.02.01", none, none},
        {"2024-02-001", none, none},
        {"01/02-2024", none, none},
        {"1/2/024", none, none},
        {"001/02/2024", none, none},
        {"1//2024", none, none},
        {"01/02/2024/", none, none},
        {"", none, none},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ValueRules::parseDayFirst(QString::fromUtf8(c.text)), c.dayFirst) << c.text;
        EXPECT_EQ(ValueRules::parseJetLiteral(QString::fromUtf8(c.text)), c.literal) << c.text;
    }
}

TEST(ValueRules, LocalNumbersAndMoneyRounding) {
    // The comma is the decimal mark and the point groups thousands, so 1.234,56 is 1234.56.
    // Parentheses make the number negative, and a sign with no digits is no number.
    const std::pair<const char *, std::optional<double>> numbers[] = {
        {"1.234,56", 1234.56},
        {"$ -0,1", -0.1},
        {"(2,5)", -2.5},
        {",5", 0.5},
        {"7,", 7.0},
        {"+3", 3.0},
        {"1,2,3", std::nullopt},
        {"12a", std::nullopt},
        {"$", std::nullopt},
        {"0,30000000000000004", 0.30000000000000004},
    };
    // Compared exactly, not within a tolerance, so 0,30000000000000004 must keep its last digit.
    for (const auto &[text, expected] : numbers)
        EXPECT_EQ(ValueRules::parseLocalNumber(text), expected) << text;
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 1.23455 has no exact double,
    // yet it must count as a tie at four decimals and give 1.2346. Negative decimals round left of
    // the point: 1250 at -2 is 12.5 hundreds, hence 1200.
    const std::tuple<double, int, double> roundings[] = {
        {2.5, 0, 2},          {3.5, 0, 4},         {1.23455, 4, 1.2346},
        {1.23445, 4, 1.2344}, {-1.00005, 4, -1.0}, {123.456789, 12, 123.456789},
        {1250, -2, 1200},
    };
    for (const auto &[value, decimals, expected] : roundings)
        EXPECT_DOUBLE_EQ(ValueRules::roundHalfEven(value, decimals), expected) << value << " " << decimals;
}

// Every declared type read from every storage class SQLite may hold for it, as readValue reads
// the raw value.
TEST(ValueRules, DeclaredColumnsReadAsTheGeneralConversion) {
    dbtest::JetFile f;
    // The cast to a reference throws if the connection runs on another driver, so the test cannot
    // go on with a wrong handle.
    auto &driver = dynamic_cast<SqliteDriver &>(f.connection.driver());
    // Written past the triggers, so each column holds whatever SQLite keeps.
    ASSERT_EQ(sqlite3_exec(driver.handle(),
                           "CREATE TABLE T (I INTEGER, S SMALLINT, B BIGINT, C CURRENCY, D DOUBLE, F BIT, "
                           "X VARCHAR(10), M TEXT, W DATETIME);"
                           "INSERT INTO T VALUES (1, 2, 3, 4, 5, 1, 'a', 'memo', '2024-01-02 03:04:05');"
                           "INSERT INTO T VALUES (3000000000, -7, 9e18, 1.234567, 0.1, 0, 12, x'41', "
                           "'15/01/2024');"
                           "INSERT INTO T VALUES ('x', 1.5, 'y', 'z', 'w', 0.5, 1.5, 3, 45000);"
                           "INSERT INTO T VALUES (NULL, NULL, NULL, NULL, NULL, -2, NULL, NULL, 'nada');"
                           "INSERT INTO T VALUES (x'00', x'01', 1.5, x'02', x'03', 'si', x'C3B1', 'ñ', "
                           "'2024-01-02 03:04:05');"
                           "INSERT INTO T VALUES (0, 0, 0, 0, 0, 2.5, '', '', '2024-01-02 03:04:05');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QueryResult result = driver.query(QStringLiteral("SELECT * FROM T"));
    // Steps through the same rows beside the driver's result. The pairing relies on both running
    // the same plain scan of T, which nothing writes to in between.
    sqlite3_stmt *raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(driver.handle(), "SELECT * FROM T", -1, &raw, nullptr), SQLITE_OK);
    for (const auto &row : result.rows) {
        ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
        for (int i = 0; i < int(row.size()); ++i) {
            QVariant stored;
            // The class is what the column's affinity made of the literal: 12 in X VARCHAR is
            // text, 5 in D DOUBLE is a float, and a blob stays a blob. It is asked before the
            // value is read, since a converting read would leave it undefined.
            switch (sqlite3_column_type(raw, i)) {
                case SQLITE_INTEGER:
                    stored = qlonglong(sqlite3_column_int64(raw, i));
                    break;
                case SQLITE_FLOAT:
                    stored = sqlite3_column_double(raw, i);
                    break;
                case SQLITE_TEXT:
                    stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, i)));
                    break;
                case SQLITE_BLOB:
                    // The length is passed along because the bytes may hold a zero, as x'00' does.
                    stored = QByteArray(static_cast<const char *>(sqlite3_column_blob(raw, i)),
                                        sqlite3_column_bytes(raw, i));
                    break;
                // NULL leaves the QVariant invalid, which is what readValue is then given.
                default:
                    break;
            }
            const QVariant expected = ColumnValues::readValue(stored, result.columns[size_t(i)].adoType);
            // Checked apart from the value, because QVariant's equality converts between number
            // types and would let an int pass for a qlonglong.
            EXPECT_EQ(row[size_t(i)].userType(), expected.userType())
                << i << " " << stored.toString().toStdString();
            EXPECT_EQ(row[size_t(i)], expected) << i << " " << stored.toString().toStdString();
        }
    }
    // No raw row may be left over, which shows that the driver's result did not stop short.
    EXPECT_EQ(sqlite3_step(raw), SQLITE_DONE);
    sqlite3_finalize(raw);
    ASSERT_EQ(result.rows.size(), 6u);
    // A date repeated down the column is read again after another one came between.
    for (size_t r : {0u, 4u, 5u}) EXPECT_EQ(result.rows[r][8], QVariant(at(2024, 1, 2, 3, 4, 5))) << r;
    // A text that is not in the stored form is still read, day first: 15/01/2024 is 15 January.
    EXPECT_EQ(result.rows[1][8], QVariant(at(2024, 1, 15)));
    // Above 2147483647, so a reading through 32 bits would lose it.
    EXPECT_EQ(result.rows[1][0], QVariant(qlonglong(3000000000)));
    EXPECT_EQ(result.rows[0][5], QVariant(true));
}

}  // namespace

namespace {

// Texts compare as Jet does: without regard to case, accented capitals included, and in the order
// of the lower-case letters (so '[' and '_' come before any letter).
TEST(ValueRules, TextsCompareWithoutCaseAsJet) {
    dbtest::JetFile f;
    auto &driver = dynamic_cast<SqliteDriver &>(f.connection.driver());
    sqlite3_stmt *st = nullptr;
    // SQLite's built-in NOCASE folds ASCII letters only, so Peña equal to PEÑA needs the collation
    // of the program's connection. All three comparisons are asked, to show that they agree with
    // each other.
    ASSERT_EQ(sqlite3_prepare_v2(driver.handle(),
                                 "SELECT (?1 COLLATE NOCASE) = ?2, (?1 COLLATE NOCASE) < ?2, "
                                 "(?1 COLLATE NOCASE) > ?2",
                                 -1, &st, nullptr),
              SQLITE_OK);
    const struct {
        const char *a, *b;
        // Negative when a comes before b, 0 when they are equal, positive when a comes after.
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"abc", "ABD", -1},
        {"Zeta", "zet", 1},
        {"a", "B", -1},
        {"[", "A", -1},
        {"_x", "Zeta", -1},
        {"Peña", "PEÑA", 0},
        {"AÑx", "añX", 0},
        {"Ñandú", "ñandu", 1},
        {"ab", "ABÑ", -1},
        {"abÑ", "AB", 1},
        {"Á", "b", 1},
        {"Producto 10", "producto 9", -1},
        {"", "a", -1},
        {"", "", 0},
    };
    // Folding to lower case decides some signs: '[' (0x5B) lies after 'A' (0x41) but before 'a'
    // (0x61). Digits compare one by one, so "Producto 10" comes before "producto 9".
    for (const auto &c : cases) {
        // SQLITE_STATIC makes no copy; the texts are string literals and outlive the statement.
        sqlite3_bind_text(st, 1, c.a, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, c.b, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const bool equal = sqlite3_column_int(st, 0), less = sqlite3_column_int(st, 1),
                   greater = sqlite3_column_int(st, 2);
        // Exactly one of the three may hold; a collation that contradicts itself would give none
        // or two.
        EXPECT_EQ(int(equal) + int(less) + int(greater), 1) << c.a << " / " << c.b;
        EXPECT_EQ(equal ? 0 : less ? -1 : 1, c.sign) << c.a << " / " << c.b;
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

}  // namespace
