#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"

using platform::Currency;
using platform::Format;

namespace {

struct Case {
    QVariant value;
    const char *mask;
    const char *expected;
};

void expectAll(std::initializer_list<Case> cases) {
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)).toStdString(), c.expected)
            << c.value.toString().toStdString() << " with " << c.mask;
}

QVariant money(const char *text) {
    return Currency::parse(text).toVariant();
}
QVariant text(const char *t) {
    return QString::fromUtf8(t);
}
QVariant moment(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

}  // namespace

TEST(Format, SystemNumberMasksUseTheRegionalSeparators) {
    expectAll({
        {text("1521,28"), "####,##0.00", "1.521,28"},
        {1521.28, "####,##0.00", "1.521,28"},
        {1521, "##########,##0.", "1.521,"},
        {1234, "##########,##0.", "1.234,"},
        {0, "##########,##0.", "0,"},
        {money("1234567,891"), "##########,##0.00", "1.234.567,89"},
        {money("-1234567,891"), "##########,##0.00", "-1.234.567,89"},
        {1234, "##########", "1234"},
        {0, "##########", ""},
        {0.4, "##########", ""},
        {12.5, "##########", "13"},
        {1234567, "###,##0.00", "1.234.567,00"},
        {10, "#0.00", "10,00"},
        {text("21"), "#0.00", "21,00"},
        {0.5, "#0.00", "0,50"},
        {3.14159, "##00.0000", "03,1416"},
        {5, "##00.0", "05,0"},
        {123.456, "##00.00", "123,46"},
        {0.0000005, "##00.000000", "00,000001"},
        {-1.05, "##00.0", "-01,1"},
        {7, "0000", "0007"},
        {12345, "0000", "12345"},
        {42, "00000000", "00000042"},
        {5, "00", "05"},
        {36, "000", "036"},
        {123456, "00000", "123456"},
        {text("20123456789"), "##-########-##", "2-01234567-89"},
        {text("20-12345678-9"), "##-########-##", "20-12345678-9"},
        {0.125, "0.00", "0,13"},
        {-0.125, "0.00", "-0,13"},
        {0.135, "0.00", "0,14"},
        {2.675, "0.00", "2,68"},
        {money("0,125"), "0.00", "0,13"},
        {money("2,5"), "0", "3"},
        {money("-2,5"), "0", "-3"},
        {-0.004, "0.00", "0,00"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        {0.5, "#.##", ",5"},
        {0, "#.##", ","},
        {5.5, ".00", "5,50"},
        {0.125, "0.0%", "12,5%"},
        {1234567, "#,", "1235"},
        {true, "0", "-1"},
    });
}

TEST(Format, SectionsLiteralsAndEscapes) {
    expectAll({
        {5, "0.00;(0.00)", "5,00"},
        {-5, "0.00;(0.00)", "(5,00)"},
        {0, "0.00;(0.00);\"cero\"", "cero"},
        {-5, "0.00;;\"cero\"", "-5,00"},
        {QVariant(), "0;0;0;\"nulo\"", "nulo"},
        {QVariant(), "0.00", ""},
        {12, "\"Nº \"0000", "Nº 0012"},
        {12, "\\#0", "#12"},
        {12, "$ #,##0.00", "$ 12,00"},
        {-12, "$ #,##0.00", "-$ 12,00"},
    });
}

TEST(Format, TextThatIsNoNumberComesBackUnchanged) {
    expectAll({
        {text("abc"), "0.00", "abc"},
        {text(""), "0.00", ""},
        {text("abc"), ">", "ABC"},
        {text("AbC"), "<", "abc"},
        {text("123"), "@@@@@", "  123"},
        {text("12"), "!@@@@", "12  "},
        {text("abcdef"), "@@-@@", "abcd-ef"},
        {text("1234"), "&&&-&", "123-4"},
    });
}

TEST(Format, DatesWithSpanishNames) {
    expectAll({
        {moment(2024, 3, 5), "dd/mm/yyyy", "05/03/2024"},
        {moment(2024, 3, 5), "dd/mm/yy", "05/03/24"},
        {moment(2024, 3, 5), "DD/MM/YYYY", "05/03/2024"},
        {moment(2024, 3, 5), "d/m/yyyy", "5/3/2024"},
        {moment(2024, 3, 5, 14, 7, 9), "dd.mm.yy", "05.03.24"},
        {moment(2024, 3, 5, 14, 7, 9), "hh:mm:ss", "14:07:09"},
        {moment(2024, 3, 5, 14, 7, 9), "HH:mm:ss", "14:07:09"},
        {moment(2024, 3, 5, 14, 7, 9), "h:n:s", "14:7:9"},
        {moment(2024, 3, 5, 14, 7, 9), "yyyymmdd", "20240305"},
        {moment(2024, 3, 5, 14, 7, 9), "yyyy-mm-dd hh:mm", "2024-03-05 14:07"},
        {moment(2024, 3, 5), "dddd", "martes"},
        {moment(2024, 3, 9), "dddd", "sábado"},
        {moment(2024, 3, 10), "ddd", "dom"},
        {moment(2024, 3, 6), "ddd d", "mié 6"},
        {moment(2024, 1, 5), "mmmm", "enero"},
        {moment(2024, 12, 5), "mmmm", "diciembre"},
        {moment(2024, 9, 5), "mmm", "sep"},
        {moment(2024, 3, 5), "Long Date", "martes, 5 de marzo de 2024"},
        {moment(2024, 3, 5), "dddddd", "martes, 5 de marzo de 2024"},
        {moment(2024, 3, 5), "Short Date", "05/03/2024"},
        {moment(2024, 3, 5, 9, 5, 3), "Long Time", "09:05:03"},
        {moment(2024, 3, 5, 9, 5, 3), "Short Time", "09:05"},
        {moment(2024, 3, 5, 21, 5, 3), "Medium Time", "09:05 PM"},
        {moment(2024, 3, 5, 0, 5, 3), "h:nn am/pm", "12:05 am"},
        {moment(2024, 3, 5, 12, 5, 3), "h:nn AMPM", "12:05 p.m."},
        {moment(2024, 3, 5, 14, 7, 9), "General Date", "05/03/2024 14:07:09"},
        {moment(2024, 3, 5), "General Date", "05/03/2024"},
        {moment(2024, 3, 5), "\"Día\" d \\de mmmm", "Día 5 de marzo"},
        {moment(2024, 8, 15), "q", "3"},
        {moment(2024, 3, 5), "w", "3"},
        {moment(2024, 1, 6), "ww", "1"},
        {moment(2024, 1, 7), "ww", "2"},
        {moment(2024, 2, 5), "y", "36"},
        {text("05/03/2024"), "dd/mm/yyyy", "05/03/2024"},
        {text("5/3/24"), "dd/mm/yyyy", "05/03/2024"},
        {text("2024-03-05"), "dd/mm/yyyy", "05/03/2024"},
        {text("2024-03-05 10:20:30"), "dd/mm/yyyy hh:mm:ss", "05/03/2024 10:20:30"},
        {text("31/02/2024"), "dd/mm/yyyy", "31/02/2024"},
        {text("xyz"), "dd/mm/yyyy", "xyz"},
    });
}

TEST(Format, NumbersAsDatesAndDatesAsNumbers) {
    expectAll({
        {30.0 / 86400, "hh:mm:ss", "00:00:30"},
        {90.0 / 86400, "hh:mm:ss", "00:01:30"},
        {45356, "dd/mm/yyyy", "05/03/2024"},
        {moment(2024, 3, 5), "0", "45356"},
        {moment(1899, 12, 30, 12), "0.0", "0,5"},
    });
}

TEST(Format, NamedNumberFormats) {
    expectAll({
        {1234.567, "General Number", "1234,567"},
        {1234.567, "Fixed", "1234,57"},
        {1234.567, "Standard", "1.234,57"},
        {0.125, "Percent", "12,50%"},
        {-1234.5, "Currency", "$ -1.234,50"},
        {1234.5, "currency", "$ 1.234,50"},
        {5, "Yes/No", "Sí"},
        {0, "Yes/No", "No"},
        {text("1"), "True/False", "Verdadero"},
        {0, "On/Off", "Desactivado"},
        {moment(2024, 3, 5), "Yes/No", "Sí"},
        {text("1.234,5"), "General Number", "1234,5"},
        {text("abc"), "Standard", "abc"},
    });
}

TEST(Format, EmptyMaskShowsTheValueAsText) {
    expectAll({
        {1234.5, "", "1234,5"},
        {0.1 + 0.2, "", "0,3"},
        {money("12,50"), "", "12,5"},
        {text("1521,28"), "", "1521,28"},
        {moment(2024, 3, 5), "", "05/03/2024"},
        {42, "", "42"},
        {true, "", "Verdadero"},
    });
    EXPECT_EQ(Format(Currency::parse("1521,28"), "####,##0.00"), "1.521,28");
    EXPECT_EQ(Format("1521,28", "####,##0.00"), "1.521,28");
    EXPECT_EQ(Format(1521.28, "####,##0.00"), "1.521,28");
    EXPECT_EQ(Format(0, "##########"), "");
}

TEST(Format, MaskThenReadBackRoundsHalvesAwayFromZero) {
    // Amounts are rounded by formatting with the general mask and reading the text back.
    const QString general = "##########,##0.00";
    EXPECT_EQ(Currency::parse(Format(money("0,375"), general)), Currency::parse("0,38"));
    EXPECT_EQ(Currency::parse(Format(money("2,625"), general)), Currency::parse("2,63"));
    EXPECT_EQ(Currency::parse(Format(money("-2,625"), general)), Currency::parse("-2,63"));
    EXPECT_EQ(Currency::parse(Format(money("1234567,125"), general)), Currency::parse("1234567,13"));
}

TEST(Format, DateSerialOutOfRangeIsAnOverflow) {
    EXPECT_EQ(vbErrorNumber([] { Format(1e10, "dd/mm/yyyy"); }), 6);
}
