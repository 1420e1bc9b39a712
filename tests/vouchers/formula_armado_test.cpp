/*
 * Checks how FormulaArmado::Cantidad puts the values of a ";" list in place of V1, V2 and so on,
 * evaluates the result in the regional number format and multiplies it by the given quantity.
 * Accepted formulas must give a value and no dialog; refused ones give no value and exactly one
 * dialog, which ScriptedDialogService records.
 */
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/FormulaArmado.h"

#include <gtest/gtest.h>

using platform::CCur;
using platform::Currency;

namespace {

// Last line of the refusal message, the same whatever the reason.
const QString kFinMensaje =
    QStringLiteral("Revise la misma. Las formulas se definen por ejemplo: 2*(VAR1+VAR2)");

TEST(FormulaArmado, QuantitiesFollowTheRegionalNumbersAndTheGivenValues) {
    // The comma is the decimal mark and a dot before three digits groups thousands, so "1.250"
    // times 2 is 2500. Powers come before division: 2^3/4 is 8/4 = 2. The quantity multiplies
    // last: 2*(1,5+0,5) is 4, times 3 is 12.
    const struct {
        const char *formula;
        const char *valores;
        const char *cantidad;
        const char *resultado;
    } casos[] = {
        {"2,5", "", "1", "2,5"},
        {"1.250,5", "", "1", "1250,5"},
        {"1.250", "", "2", "2500"},
        {",5", "", "3", "1,5"},
        {"2*(1,5+0,5)", "", "3", "12"},
        {"-2+5", "", "1", "3"},
        {"2^3/4", "", "1", "2"},
        {"0,3333", "", "3", "0,9999"},
        {"0,5", "", "0", "0"},
        {"v1*V2", "3;4;", "1", "12"},         // capitals first, then the values
        {"V1*2", "1,5;", "2", "6"},           // values in the regional format too
        {"V1+V2", "1.000;2;x", "1", "1002"},  // the last piece is never used
        {"V10+V1", "1;2;3;4;5;6;7;8;9;10;", "1", "11"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.formula);
        // A new service per case, so shown() holds this case's dialogs alone.
        platform::ScriptedDialogService dialogos;
        const auto cantidad =
            FormulaArmado::Cantidad(QString::fromUtf8(c.formula), QString::fromUtf8(c.valores),
                                    CCur(QString::fromLatin1(c.cantidad)));
        ASSERT_TRUE(cantidad.has_value());
        EXPECT_EQ(*cantidad, CCur(QString::fromLatin1(c.resultado)));
        EXPECT_TRUE(dialogos.shown().empty());
    }
}

TEST(FormulaArmado, AnythingButArithmeticIsRefusedWithTheMessage) {
    // Values are checked after they are put in, so 2.5 is refused from the list as well as from
    // the formula. The last case is sound arithmetic whose result does not fit a Currency.
    const struct {
        const char *formula;
        const char *valores;
        const char *textoMostrado;  // the formula as the evaluator would have received it
        const char *motivo;         // part of the reason line
    } casos[] = {
        {"2.5", "", "2.5", "\"2.5\" puede leerse de dos maneras"},
        {"V1*3", "2.5;", "2.5*3", "\"2.5\" puede leerse de dos maneras"},
        {"1,2,3", "", "1,2,3", "\"1,2,3\" puede leerse"},
        {"1/0", "", "1/0", "no es un número"},
        {"SIN(1)", "", "SIN(1)", "Solo se admiten"},
        {"_PI", "", "_PI", "Solo se admiten"},
        {"2<3", "", "2_3", "Solo se admiten"},  // < arrives as _, as every field read does
        {"VAR1+VAR2", "", "VAR1+VAR2", "Solo se admiten"},
        {"V1*V2", "3;4", "3*V2", "Solo se admiten"},  // V2 would be the last piece
        {"2*(3", "", "2*(3", "no está bien escrita"},
        {"", "", "", "no está bien escrita"},
        {"1e308*10", "", "1E308*10", "Solo se admiten"},
        {"9999999999999999", "", "9999999999999999", "Desbordamiento"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.formula);
        platform::ScriptedDialogService dialogos;
        EXPECT_FALSE(
            FormulaArmado::Cantidad(QString::fromUtf8(c.formula), QString::fromUtf8(c.valores), Currency(1))
                .has_value());
        // Must stop the test when it fails, since the next line reads element 0.
        ASSERT_EQ(dialogos.shown().size(), 1u);
        const auto &m = dialogos.shown()[0];
        // The message has three parts parted by CR LF: the formula, the reason and the closing
        // line.
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Formula incorrecta: ") +
                                      QString::fromUtf8(c.textoMostrado) + QStringLiteral("\r\n")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.motivo))) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("\r\n") + kFinMensaje));
        EXPECT_EQ(m.style, platform::MsgStyle::Exclamation);
        EXPECT_TRUE(m.title.isEmpty());
    }
}

}  // namespace
