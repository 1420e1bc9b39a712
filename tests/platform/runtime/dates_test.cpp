#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateFunctions.h"
#include "platform/runtime/DateValues.h"

using namespace platform;

namespace {
QVariant text(const char *t) {
    return QString::fromUtf8(t);
}
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

class Dates : public ::testing::Test {
protected:
    void SetUp() override { Clock::setFixed(at(2024, 6, 15, 10, 0, 0)); }
    void TearDown() override { Clock::reset(); }
};
}  // namespace

TEST_F(Dates, OnlyRealCalendarDatesAreDates) {
    struct Case {
        const char *text;
        bool expected;
    } cases[] = {
        {"31/02/2024", false},
        {"29/02/2024", true},
        {"29/02/2023", false},
        {"31/04/2024", false},
        {"31/12/2024", true},
        {"00/01/2024", false},
        {"01/13/2024", false},
        {"12/31/2024", false},
        {"5/3/24", true},
        {"05-03-2024", true},
        {"05.03.24", true},
        {"5/3", true},
        {"2024-03-05", true},
        {"2024-02-30", false},
        {"2024-03-05 10:20:30", true},
        {"2024-03-05T10:20:30.123", true},
        {"05/03/2024 14:07", true},
        {"05/03/2024 25:00", false},
        {"14:07:09", true},
        {"2:07 pm", true},
        {"13:00 pm", false},
        {"", false},
        {"abc", false},
        {"45356", false},
        {"05/03-2024", false},
        {"05/03/2024x", false},
        {"__/__/__", false},
        {"1/1/99", true},
    };
    for (const auto &c : cases) EXPECT_EQ(IsDate(text(c.text)), c.expected) << c.text;
    EXPECT_TRUE(IsDate(QDate(2024, 1, 1)));
    EXPECT_FALSE(IsDate(45356));
    EXPECT_FALSE(IsDate(QVariant()));
}

TEST_F(Dates, DayComesFirstAndTwoDigitYearsUseTheWindow) {
    struct Case {
        const char *text;
        QDateTime expected;
    } cases[] = {
        {"05/03/2024", at(2024, 3, 5)},
        {"5/3/24", at(2024, 3, 5)},
        {"1/1/29", at(2029, 1, 1)},
        {"1/1/30", at(1930, 1, 1)},
        {"31/12/99", at(1999, 12, 31)},
        {"1/1/00", at(2000, 1, 1)},
        {"2024-03-05", at(2024, 3, 5)},
        {"5/3", at(2024, 3, 5)},
        {"14:07:09", at(1899, 12, 30, 14, 7, 9)},
        {"05/03/2024 2:07:09 PM", at(2024, 3, 5, 14, 7, 9)},
        {"05/03/2024 12:00 a.m.", at(2024, 3, 5)},
    };
    for (const auto &c : cases) EXPECT_EQ(CDate(text(c.text)), c.expected) << c.text;
    EXPECT_EQ(vbErrorNumber([] { CDate(text("31/02/2024")); }), 13);
    EXPECT_EQ(vbErrorNumber([] { CDate(QVariant()); }), 94);
    EXPECT_EQ(CDate(45356.25), at(2024, 3, 5, 6));
    EXPECT_EQ(DateValue(text("05/03/2024 14:07:09")), at(2024, 3, 5));
    EXPECT_EQ(TimeValue(text("05/03/2024 14:07:09")), at(1899, 12, 30, 14, 7, 9));
}

TEST_F(Dates, SerialNumbersCountFromTheEndOf1899) {
    EXPECT_DOUBLE_EQ(DateValues::toSerial(at(1899, 12, 30)), 0);
    EXPECT_DOUBLE_EQ(DateValues::toSerial(at(1899, 12, 31)), 1);
    EXPECT_DOUBLE_EQ(DateValues::toSerial(at(2024, 3, 5, 18)), 45356.75);
    EXPECT_DOUBLE_EQ(DateValues::toSerial(at(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(DateValues::fromSerial(-1.25), at(1899, 12, 29, 6));
    EXPECT_EQ(DateValues::fromSerial(45356.999999), at(2024, 3, 6));
    EXPECT_EQ(vbErrorNumber([] { DateValues::fromSerial(3e6); }), 6);
}

TEST_F(Dates, DateSerialRollsOverLikeVB) {
    EXPECT_EQ(DateSerial(2024, 13, 1), at(2025, 1, 1));
    EXPECT_EQ(DateSerial(2024, 3, 0), at(2024, 2, 29));
    EXPECT_EQ(DateSerial(2024, 0, 1), at(2023, 12, 1));
    EXPECT_EQ(DateSerial(2024, 2, 30), at(2024, 3, 1));
    EXPECT_EQ(DateSerial(24, 3, 5), at(2024, 3, 5));
    EXPECT_EQ(TimeSerial(14, 7, 9), at(1899, 12, 30, 14, 7, 9));
}

TEST_F(Dates, DateAddClampsMonthEnds) {
    EXPECT_EQ(DateAdd(u"m", 1, at(2024, 1, 31)), at(2024, 2, 29));
    EXPECT_EQ(DateAdd(u"m", -1, at(2024, 3, 31)), at(2024, 2, 29));
    EXPECT_EQ(DateAdd(u"yyyy", 1, at(2024, 2, 29)), at(2025, 2, 28));
    EXPECT_EQ(DateAdd(u"d", 30, at(2024, 2, 1, 10)), at(2024, 3, 2, 10));
    EXPECT_EQ(DateAdd(u"ww", 1, at(2024, 12, 28)), at(2025, 1, 4));
    EXPECT_EQ(DateAdd(u"h", 25, at(2024, 3, 5)), at(2024, 3, 6, 1));
    EXPECT_EQ(DateAdd(u"n", -1, at(2024, 3, 5)), at(2024, 3, 4, 23, 59));
    EXPECT_EQ(DateAdd(u"q", 1, at(2024, 11, 30)), at(2025, 2, 28));
    EXPECT_EQ(vbErrorNumber([] { DateAdd(u"x", 1, at(2024, 1, 1)); }), 5);
}

TEST_F(Dates, DateDiffCountsBoundaries) {
    EXPECT_EQ(DateDiff(u"d", at(2024, 3, 5, 23), at(2024, 3, 6, 1)), 1);
    EXPECT_EQ(DateDiff(u"d", at(2024, 3, 6), at(2024, 3, 5)), -1);
    EXPECT_EQ(DateDiff(u"m", at(2024, 1, 31), at(2024, 2, 1)), 1);
    EXPECT_EQ(DateDiff(u"yyyy", at(2024, 12, 31), at(2025, 1, 1)), 1);
    EXPECT_EQ(DateDiff(u"ww", at(2024, 3, 2), at(2024, 3, 3)), 1);  // Saturday to Sunday
    EXPECT_EQ(DateDiff(u"ww", at(2024, 3, 3), at(2024, 3, 9)), 0);
    EXPECT_EQ(DateDiff(u"w", at(2024, 3, 2), at(2024, 3, 15)), 1);
    EXPECT_EQ(DateDiff(u"w", at(2024, 3, 15), at(2024, 3, 1)), -2);
    EXPECT_EQ(DateAdd(u"w", 3, at(2024, 3, 1)), at(2024, 3, 4));
    EXPECT_EQ(DateDiff(u"h", at(2024, 3, 5, 10, 59), at(2024, 3, 5, 11, 0)), 1);
    EXPECT_EQ(DateDiff(u"s", at(2024, 3, 5), at(2024, 3, 6)), 86400);
    EXPECT_EQ(DateDiff(u"q", at(2024, 3, 31), at(2024, 4, 1)), 1);
}

TEST_F(Dates, WeekdayCountsFromSundayByDefault) {
    EXPECT_EQ(Weekday(at(2024, 3, 3)), 1);     // Sunday
    EXPECT_EQ(Weekday(at(2024, 3, 9)), 7);     // Saturday
    EXPECT_EQ(Weekday(at(2024, 3, 4), 2), 1);  // Monday with Monday first
    EXPECT_EQ(Weekday(at(2024, 3, 3), 2), 7);
}
