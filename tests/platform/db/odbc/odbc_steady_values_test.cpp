// Values that a kept statement receives the same at every run go into its text; a value that
// changes is bound again, and whatever the text cannot write exactly always goes bound.
#include "platform/db/odbc/OdbcSteadyValues.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDate>

using platform::db::odbc::literalOf;
using platform::db::odbc::SteadyValues;

namespace {

TEST(OdbcSteadyValues, OnlyValuesTheServerReadsBackAsBoundAreWrittenIn) {
    const struct {
        QVariant value;
        const char *literal;
    } cases[] = {
        {QVariant(7), "7"},
        {QVariant(qlonglong(-3)), "-3"},
        {QVariant(true), "1"},
        {QVariant(false), "0"},
        {QVariant(QStringLiteral("G")), "'G'"},
        {QVariant(QString()), "''"},
        {QVariant(21.0), "21"},
        {QVariant(), "NULL"},
        // A quote, a backslash or a letter beyond ASCII, a fraction, a negative zero and a date
        // stay bound.
        {QVariant(QStringLiteral("O'Brien")), ""},
        {QVariant(QStringLiteral("C:\\x")), ""},
        {QVariant(QStringLiteral("Almacén")), ""},
        {QVariant(82.5), ""},
        {QVariant(-0.0), ""},
        {QVariant(QDate(2026, 11, 30)), ""},
    };
    for (const auto &c : cases) EXPECT_EQ(literalOf(c.value), QLatin1String(c.literal)) << c.literal;
}

TEST(OdbcSteadyValues, ValuesThatStayTheSameAreWrittenInAfterAFewRuns) {
    SteadyValues steady(256);
    const QString shape = QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (?, ?, '?', ?, ?)");
    const auto run = [&](int b, const QString &d) {
        return steady.settle(shape, {QVariant(1), QVariant(b), QVariant(d), QVariant()});
    };
    EXPECT_EQ(run(10, "x"), nullptr);
    EXPECT_EQ(run(11, "x"), nullptr);
    const SteadyValues::Settled *settled = run(12, "x");
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->text, QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (1, ?, '?', 'x', NULL)"));
    EXPECT_EQ(settled->bound, std::vector<size_t>{1});
    EXPECT_EQ(run(13, "x"), settled) << "the same settled text, run after run";
    // A value written in that changes is bound from then on.
    settled = run(14, "y");
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->text, QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (1, ?, '?', ?, NULL)"));
    EXPECT_EQ(settled->bound, (std::vector<size_t>{1, 2}));
    settled = run(15, "x");
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->bound, (std::vector<size_t>{1, 2}));
}

TEST(OdbcSteadyValues, AColumnWhoseRowsDifferAndAShapeWhoseValuesKeepChangingStayBound) {
    SteadyValues steady(256);
    const QString rows = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?), (?, ?)");
    const std::vector<QVariant> values{QVariant(1), QVariant(5), QVariant(2), QVariant(5)};
    const SteadyValues::Settled *settled = nullptr;
    for (int run = 0; run < 3; ++run) settled = steady.settle(rows, values, 2);
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->text, QStringLiteral("INSERT INTO t (a, b) VALUES (?, 5), (?, 5)"));
    EXPECT_EQ(settled->bound, (std::vector<size_t>{0, 2}));

    // Every value the same: one stays bound all the same.
    const QString lookup = QStringLiteral("UPDATE t SET a = ? WHERE b = ?");
    for (int run = 0; run < 3; ++run) settled = steady.settle(lookup, {QVariant(1), QVariant(2)});
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->text, QStringLiteral("UPDATE t SET a = 1 WHERE b = ?"));

    // A value that changes after each settling: the shape runs as it is before long.
    const QString changing = QStringLiteral("UPDATE t SET a = ?, b = ?, c = ?, d = ?, e = ? WHERE f = ?");
    std::vector<QVariant> shifting(6, QVariant(0));
    for (int run = 0; run < 3; ++run) steady.settle(changing, shifting);
    for (int change = 0; change < 5; ++change) {
        shifting[size_t(change)] = QVariant(change + 1);
        settled = steady.settle(changing, shifting);
    }
    EXPECT_EQ(settled, nullptr);
}

}  // namespace
