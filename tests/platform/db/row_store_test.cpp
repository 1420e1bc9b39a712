// Rows kept as engine cells give the values of their column's type, and rows written by a
// recordset sit among them in order.
#include "platform/db/AdoTypes.h"
#include "platform/db/ColumnValues.h"
#include "platform/db/RowStore.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <functional>

using namespace platform::db;

namespace {

// Fills a row container cell by cell, as an engine would deliver the values, and checks what comes
// back. Column types are set first, then each row gets one append call for each column from left
// to right and is closed by endRow(). value() converts a cell by its column's type at reading,
// while raw() gives it as it was put in. Other tests replace, add and erase whole rows by index,
// or vary the number of rows and the length of texts, to see that each position still gives its
// own content.
QVariant text(const char *s) {
    return QVariant(QString::fromUtf8(s));
}

// Two columns, (Id, Nombre); one row per id, named "n<id>".
RowStore cells(int count) {
    RowStore rows;
    rows.setColumnTypes({AdoType::Integer, AdoType::VarWChar});
    for (int i = 0; i < count; ++i) {
        rows.appendInteger(i);
        rows.appendText(QByteArray("n" + QByteArray::number(i)));
        rows.endRow();
    }
    return rows;
}

// Gives the first column of every row in order, so that one comparison checks both which rows are
// left and their places.
std::vector<int> ids(const RowStore &rows) {
    std::vector<int> out;
    for (size_t i = 0; i < rows.size(); ++i) out.push_back(rows.value(i, 0).toInt());
    return out;
}

TEST(RowStore, CellTakesTheValueOfItsColumnType) {
    const QByteArray longText(100 * 1024, 'x');  // longer than a block of bytes
    // An Integer column gives an int when the number fits and a 64-bit one when it does not, as
    // with 5000000000. Currency rounds to four decimals, so 1.23456 reads as 1.2346. An empty text
    // stays an empty string and is not null, and a day without a time reads as midnight.
    const struct {
        int adoType;
        void (*append)(RowStore &);
        QVariant expected;
    } cases[] = {
        {AdoType::Integer, [](RowStore &r) { r.appendInteger(7); }, QVariant(7)},
        {AdoType::Integer, [](RowStore &r) { r.appendInteger(5000000000LL); }, QVariant(5000000000LL)},
        {AdoType::BigInt, [](RowStore &r) { r.appendInteger(7); }, QVariant(7LL)},
        {AdoType::Boolean, [](RowStore &r) { r.appendInteger(-1); }, QVariant(true)},
        {AdoType::Currency, [](RowStore &r) { r.appendReal(1.23456); }, QVariant(1.2346)},
        {AdoType::Double, [](RowStore &r) { r.appendInteger(3); }, QVariant(3.0)},
        {AdoType::VarWChar, [](RowStore &r) { r.appendText("Ñandú"); }, text("Ñandú")},
        {AdoType::VarWChar, [](RowStore &r) { r.appendText(""); }, QVariant(QString(""))},
        {AdoType::VarWChar, [](RowStore &r) { r.appendInteger(12); }, text("12")},
        {AdoType::VarWChar, [](RowStore &r) { r.appendNull(); }, QVariant()},
        {AdoType::Date, [](RowStore &r) { r.appendText("2024-01-02 03:04:05"); },
         QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))},
        {AdoType::Date, [](RowStore &r) { r.appendText("15/01/2024"); },
         QVariant(QDateTime(QDate(2024, 1, 15), QTime(0, 0)))},
        {AdoType::LongVarBinary, [](RowStore &r) { r.appendBlob(QByteArray("\0a", 2)); },
         QVariant(QByteArray("\0a", 2))},
    };
    for (const auto &c : cases) {
        RowStore rows;
        rows.setColumnTypes({c.adoType});
        c.append(rows);
        rows.endRow();
        const QVariant v = rows.value(0, 0);
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.expected.toString().toStdString();
        // QVariant equality converts between numbers, so 7 as an int would pass for 7 as a 64-bit
        // integer without this line.
        EXPECT_EQ(v.userType(), c.expected.userType()) << c.expected.toString().toStdString();
        EXPECT_EQ(v, c.expected) << v.toString().toStdString();
    }
    // Short and long texts alternate across two rows, so a long one must not disturb where the
    // cells next to it are found.
    RowStore rows;
    rows.setColumnTypes({AdoType::LongVarWChar, AdoType::VarWChar});
    rows.appendText("corto");
    rows.appendText(longText);
    rows.endRow();
    rows.appendText(longText);
    rows.appendText("otro");
    rows.endRow();
    EXPECT_EQ(rows.value(0, 1).toString().toLatin1(), longText);
    EXPECT_EQ(rows.value(1, 0).toString().toLatin1(), longText);
    EXPECT_EQ(rows.row(1), (std::vector<QVariant>{QVariant(QString::fromLatin1(longText)), text("otro")}));
}

// The short ways give each kind of cell in each column type what the general conversion gives.
TEST(RowStore, EveryCellOfEveryTypeReadsAsTheGeneralConversion) {
    const int types[] = {AdoType::Integer,      AdoType::SmallInt, AdoType::UnsignedTinyInt,
                         AdoType::BigInt,       AdoType::Currency, AdoType::Double,
                         AdoType::Single,       AdoType::Numeric,  AdoType::Boolean,
                         AdoType::Date,         AdoType::VarWChar, AdoType::LongVarWChar,
                         AdoType::LongVarBinary};
    // With 13 types and 11 cells, 143 pairs are compared. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so a detour through double would change it.
    const std::function<void(RowStore &)> cells[] = {
        [](RowStore &r) { r.appendInteger(0); },
        [](RowStore &r) { r.appendInteger(-7); },
        [](RowStore &r) { r.appendInteger(5000000000LL); },
        [](RowStore &r) { r.appendInteger(9007199254740993LL); },
        [](RowStore &r) { r.appendReal(1.23456); },
        [](RowStore &r) { r.appendReal(-0.00005); },
        [](RowStore &r) { r.appendText("12,5"); },
        [](RowStore &r) { r.appendText("2024-01-02 03:04:05"); },
        [](RowStore &r) { r.appendText(""); },
        [](RowStore &r) { r.appendBlob(QByteArray("\0a", 2)); },
        [](RowStore &r) { r.appendNull(); },
    };
    for (const int type : types) {
        RowStore rows;
        rows.setColumnTypes({type});
        // All the cells go into one store, so each is also read in the midst of cells of other
        // kinds.
        for (const auto &append : cells) {
            append(rows);
            rows.endRow();
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            // The expected value is computed from the raw cell by the general conversion, so a
            // rule changed there must be changed in the store's own reading too.
            const QVariant expected = ColumnValues::readValue(rows.raw(i, 0), type);
            const QVariant v = rows.value(i, 0);
            EXPECT_EQ(v.userType(), expected.userType()) << type << " " << i;
            EXPECT_EQ(v, expected) << type << " " << i;
        }
    }
}

TEST(RowStore, RawCellIsTheEngineValueBeforeTheType) {
    RowStore rows;
    rows.setColumnTypes({AdoType::Boolean, AdoType::Date});
    rows.appendInteger(1);
    rows.appendText("2024-01-02 00:00:00");
    rows.endRow();
    // An integer cell comes back as a 64-bit integer, although its column is Boolean.
    EXPECT_EQ(rows.raw(0, 0), QVariant(1LL));
    EXPECT_EQ(rows.raw(0, 1), text("2024-01-02 00:00:00"));
    // Changing the type after the cells are in changes how they read: the same text that was a
    // date is now given as text.
    rows.setColumnType(1, AdoType::VarWChar);
    EXPECT_EQ(rows.value(0, 1), text("2024-01-02 00:00:00"));
}

TEST(RowStore, RunsOfOneDateAndTheirEndReadRight) {
    RowStore rows;
    rows.setColumnTypes({AdoType::Date, AdoType::Date});
    // The first two rows repeat one date, the third is the same day at another hour, and the last
    // is no date and must come back as its text.
    for (const char *text :
         {"2024-01-02 00:00:00", "2024-01-02 00:00:00", "2024-01-02 10:00:00", "no es fecha"}) {
        rows.appendText(text);
        rows.appendText("1999-12-31 00:00:00");
        rows.endRow();
    }
    const QDateTime second(QDate(2024, 1, 2), QTime(0, 0));
    EXPECT_EQ(rows.value(0, 0), QVariant(second));
    // The other column's date is read between two equal ones of the first, so a result remembered
    // from the last reading must not be given for a different text.
    EXPECT_EQ(rows.value(0, 1), QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0))));
    EXPECT_EQ(rows.value(1, 0), QVariant(second));
    EXPECT_EQ(rows.value(2, 0), QVariant(QDateTime(QDate(2024, 1, 2), QTime(10, 0))));
    EXPECT_EQ(rows.value(3, 0), text("no es fecha"));
    // Read once more after the text that is no date, which must leave nothing behind that alters a
    // good one.
    EXPECT_EQ(rows.value(0, 0), QVariant(second));
}

TEST(RowStore, WrittenRowsKeepTheirPlaceAmongCells) {
    RowStore rows = cells(10000);  // several blocks of cells
    ASSERT_EQ(rows.size(), 10000u);
    EXPECT_EQ(rows.value(9999, 1), text("n9999"));

    // The first ids go from 0, 1, 2, 3, 4 to 0, 101, 2, 3, 4 here, and to 101, 2, 3, 4 once row 0
    // is erased. The later erase(2) takes out 3, which leaves 101, 2, 4.
    rows.set(1, {QVariant(101), text("cambiado")});
    rows.erase(0);
    rows.push_back({QVariant(200), text("nuevo")});
    // Replaces a row that was itself pushed as values, where the earlier set() replaced one made
    // of cells.
    rows.set(rows.size() - 1, {QVariant(201), text("nuevo otra vez")});
    rows.erase(2);
    // 10000 rows, less two erased, plus one pushed.
    ASSERT_EQ(rows.size(), 9999u);
    EXPECT_EQ(rows.row(0), (std::vector<QVariant>{QVariant(101), text("cambiado")}));
    EXPECT_EQ(rows.value(1, 1), text("n2"));
    EXPECT_EQ(rows.value(2, 0), QVariant(4));
    EXPECT_EQ(rows.row(rows.size() - 1), (std::vector<QVariant>{QVariant(201), text("nuevo otra vez")}));

    const Rows copy = rows.toRows();
    ASSERT_EQ(copy.size(), rows.size());
    // Row 5 lies past the edited rows, so the copy is checked for a row still kept as cells.
    EXPECT_EQ(copy[5], rows.row(5));

    rows.clear();
    EXPECT_TRUE(rows.empty());
}

TEST(RowStore, EveryCellReadsBackAcrossTheGrowingBlocks) {
    // Counts around the ends of the small first blocks and of the first full ones.
    for (int count : {1, 31, 32, 33, 64, 1023, 1024, 1025, 2047, 2048, 2049, 4096, 6000}) {
        const RowStore rows = cells(count);
        ASSERT_EQ(rows.size(), size_t(count));
        // Mismatches are counted so that a fault gives one message for each row count instead of
        // thousands.
        int wrong = 0;
        for (int i = 0; i < count; ++i)
            if (rows.value(size_t(i), 0) != QVariant(i) ||
                rows.value(size_t(i), 1) != text(("n" + std::to_string(i)).c_str()))
                ++wrong;
        EXPECT_EQ(wrong, 0) << count << " rows";
    }
    // Texts filling the small first blocks of bytes and one longer than them.
    RowStore rows;
    rows.setColumnTypes({AdoType::VarWChar});
    std::vector<QByteArray> written;
    for (int i = 0; i < 300; ++i) {
        // Every seventh text has 1500 letters and the others 40 to 52; the index at the end makes
        // each one different. Text 0 is 1500 times 'a' and then "0", text 1 is 41 times 'b' and
        // then "1".
        written.push_back(QByteArray(i % 7 == 0 ? 1500 : 40 + i % 13, char('a' + i % 26)) +
                          QByteArray::number(i));
        rows.appendText(written.back());
        rows.endRow();
    }
    // Reading starts only when all 300 are in, so the early texts must have survived the growth
    // that came after them.
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(rows.value(i, 0).toString().toLatin1(), written[i]) << i;
}

TEST(RowStore, ValueRowsGivenWholeAreEditedInPlace) {
    // This store starts from finished values and is given no column types. Setting the first to
    // 10, erasing the 2 and adding a 4 turns 1, 2, 3 into 10, 3, 4.
    RowStore rows(Rows{{QVariant(1)}, {QVariant(2)}, {QVariant(3)}});
    rows.set(0, {QVariant(10)});
    rows.erase(1);
    rows.push_back({QVariant(4)});
    EXPECT_EQ(ids(rows), (std::vector<int>{10, 3, 4}));
}

}  // namespace
