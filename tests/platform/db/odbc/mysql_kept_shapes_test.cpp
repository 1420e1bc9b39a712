#include "platform/db/mysql/MySqlInsertValues.h"
#include "platform/db/mysql/MySqlKeptShapes.h"
#include "platform/db/mysql/MySqlQueryValues.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace platform::db;
using platform::db::mysql::KeptShapes;
using platform::db::mysql::TakenPlace;

namespace {

// The whole scans, counted: a text read through a kept shape is not scanned.
int g_scans = 0;

std::optional<StatementValues> countedInsertScan(const QString &sql, std::vector<TakenPlace> *places) {
    ++g_scans;
    return takeInsertValues(sql, places);
}

std::optional<StatementValues> countedQueryScan(const QString &sql, std::vector<TakenPlace> *places) {
    ++g_scans;
    return takeQueryValues(sql, places);
}

// The same statement and the same values, each of the same type.
::testing::AssertionResult sameTaking(const std::optional<StatementValues> &kept,
                                      const std::optional<StatementValues> &scanned) {
    if (kept.has_value() != scanned.has_value())
        return ::testing::AssertionFailure()
               << "kept " << kept.has_value() << ", scanned " << scanned.has_value();
    if (!kept) return ::testing::AssertionSuccess();
    if (kept->statement != scanned->statement)
        return ::testing::AssertionFailure()
               << kept->statement.toStdString() << " / " << scanned->statement.toStdString();
    if (kept->values.size() != scanned->values.size())
        return ::testing::AssertionFailure()
               << "values " << kept->values.size() << " / " << scanned->values.size();
    for (size_t i = 0; i < kept->values.size(); ++i) {
        const QVariant &a = kept->values[i], &b = scanned->values[i];
        if (a.typeId() != b.typeId() || a.isNull() != b.isNull() || a != b)
            return ::testing::AssertionFailure()
                   << "value " << i << ": " << a.toString().toStdString() << " (" << a.typeName() << ") / "
                   << b.toString().toStdString() << " (" << (b.typeName() ? b.typeName() : "null") << ")";
    }
    return ::testing::AssertionSuccess();
}

// The template with each '@' replaced by a literal drawn from the pool.
QString drawn(const QString &shape, const std::vector<QString> &pool, std::mt19937 &random) {
    QString text;
    for (const QChar c : shape)
        if (c == u'@')
            text += pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
        else
            text += c;
    return text;
}

// Texts of a few shapes with every kind of value at their places (some that change the shape, some
// that spoil the statement, some written against one another), read in turns by one set of kept
// shapes: each reads as the whole scan reads it, and most are not scanned whole.
TEST(MySqlKeptShapes, TextsReadThroughAKeptShapeAsTheWholeScanReadsThem) {
    const struct {
        KeptShapes::Scan counted, scan;
        KeptShapes::Reader reader;
        std::vector<QString> shapes;
        // Each after a '|'; the first four are plain numbers and texts, the values of most texts.
        const char *literals;
    } cases[] = {
        {&countedInsertScan,
         &takeInsertValues,
         &insertValueAt,
         {"INSERT INTO T (a, b, c) VALUES (@, @, @)", "INSERT INTO T (a,b) VALUES (@,@);",
          "insert into `T 2` (`a`, `b`) values ( @ ,@ )", "INSERT INTO T (a, b, c) VALUES (@, now(), @)",
          "INSERT INTO T (a) VALUES (@)@", "INSERT INTO T (a, b, c) VALUES (@@, @)"},
         "5|-12|'x'|''|+5|12.50|-0.0|0.0|007|1e3|5.|.5|1.2.3|'it''s'|\"dos \"\"c\"\"\"|'C:\\dir'|NULL|null|"
         "NOW()|TIMESTAMP'2024-02-01 10:20:30'|timestamp '2024-02-01 10:20:31'|"
         "TIMESTAMP'2024-13-01 10:20:30'|CCur('1,5')|ccur ( '7' )|CCur('abc')|"
         "DateValue('05/03/2024')|DATEVALUE('31/02/2024')|"
         "DATE'2024-01-01'|x|(1)|1+2|99999999999999999999|123456789012345678|'|'sin cerrar|?|'a', 'b'|5)||"
         " |NULLx|CCurx('1')|'Almacén Don Tito'"},
        {&countedQueryScan,
         &takeQueryValues,
         &queryValueAt,
         {"UPDATE T SET a = @, b = @ WHERE c = @ AND d IN (@, @)",
          "SELECT a FROM T WHERE b = @ AND c LIKE @ ORDER BY 1", "SELECT x.@ FROM T WHERE a=@@",
          "DELETE FROM T WHERE a = @ OR b BETWEEN @ AND @;", "SELECT * FROM T WHERE d = DATE@ AND e <> @",
          "UPDATE T SET a = CAST(@ AS DECIMAL(19,4)) WHERE b = @ AND (c IS NULL OR c <> @)"},
         "5|500004|'F'|''|-3|5.5|5.50|0.0|-0.0|007|'a''b'|\"b\"|'O''Brien'|DATE'2024-01-01'|"
         "date'2024-01-01'|TIMESTAMP'2024-02-01 10:20:30'|DATE'2024-02-30'|'2024-01-01'|?|-- c|/* c */|1;|"
         "1; DELETE FROM T|x'41'|_utf8mb4'x'|.5|5e3|0x1F|`n`|(1)|''''|b|NOW()|CCur('1')|1e|#|'|5 |NULL|"
         "'Almacén'"},
    };
    constexpr int kTexts = 4000;
    for (const auto &c : cases) {
        KeptShapes kept(c.counted, c.reader, 128);
        std::mt19937 random(20261216);
        const QStringList all = QString::fromUtf8(c.literals).split(u'|');
        const std::vector<QString> pool(all.begin(), all.end()), plain(all.begin(), all.begin() + 4);
        int throughShapes = 0;
        for (int n = 0; n < kTexts; ++n) {
            const QString text =
                drawn(c.shapes[size_t(n) % c.shapes.size()], n % 3 == 0 ? pool : plain, random);
            const int scansBefore = g_scans;
            const std::optional<StatementValues> taken = kept.take(text);
            if (taken && g_scans == scansBefore) ++throughShapes;
            ASSERT_TRUE(sameTaking(taken, c.scan(text, nullptr))) << text.toStdString();
        }
        EXPECT_GT(throughShapes, kTexts / 4) << c.shapes.front().toStdString();
    }
}

// A text whose value is written otherwise than at its shape's first (a decimal of another scale,
// NULL for a number) is scanned and gets a shape of its own; one whose values are merely others,
// or the same, is read through the shape kept.
TEST(MySqlKeptShapes, AValueWrittenOtherwiseIsScannedAgain) {
    KeptShapes kept(&countedInsertScan, &insertValueAt, 128);
    const std::pair<const char *, bool> texts[] = {
        {"INSERT INTO T (a, b) VALUES (1, CCur('2,5'))", true},
        {"INSERT INTO T (a, b) VALUES (1, CCur('2,55'))", false},
        {"INSERT INTO T (a, b) VALUES (7, CCur('2,5'))", false},
        {"INSERT INTO T (a, b) VALUES (1.5, CCur('2,5'))", true},
        {"INSERT INTO T (a, b) VALUES (1.50, CCur('2,5'))", true},
        {"INSERT INTO T (a, b) VALUES (2.5, CCur('2,5'))", false},
        {"INSERT INTO T (a, b) VALUES (NULL, CCur('2,5'))", true},
        {"INSERT INTO T (a, b) VALUES (1, CCur('2,5')5)", true},
        {"INSERT INTO T (a, b) VALUES (15, CCur('2,5'))", false},
        {"INSERT INTO T (a, b) VALUES (1, CCur('2,5'))", false},
        {"INSERT INTO T (a, b) VALUES (1, CCur('2,5')) ", true},
    };
    for (const auto &[sql, scanned] : texts) {
        const QString text = QString::fromUtf8(sql);
        const int scansBefore = g_scans;
        const std::optional<StatementValues> taken = kept.take(text);
        EXPECT_EQ(g_scans > scansBefore, scanned) << sql;
        EXPECT_TRUE(sameTaking(taken, takeInsertValues(text))) << sql;
    }
}

}  // namespace
