/*
 * Compares platform::isNullValue with QVariant::isNull() over a table of variants. The expected
 * answer is asked of each variant at run time instead of being written in the table, so the rows
 * need only a name and a value. A count of the Nulls then shows that the table exercises both
 * answers.
 */
#include "platform/runtime/Currency.h"
#include "platform/runtime/NullValue.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

namespace {

// The quick check must tell Null exactly as QVariant does, typed Nulls and null pointers included.
TEST(NullValue, TellsNullAsTheVariantItself) {
    // Declared before the table because the "object" row keeps its address.
    QObject objeto;
    const std::vector<std::pair<const char *, QVariant>> casos = {
        {"empty", QVariant()},
        {"typed null int", QVariant(QMetaType::fromType<int>())},
        {"typed null text", QVariant(QMetaType::fromType<QString>())},
        {"typed null date", QVariant(QMetaType::fromType<QDateTime>())},
        {"typed null amount", QVariant(QMetaType::fromType<platform::Currency>())},
        {"zero", QVariant(0)},
        {"whole number", QVariant(qlonglong(-7))},
        {"double", QVariant(2.5)},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"text", QVariant(QStringLiteral("año"))},
        {"false", QVariant(false)},
        {"amount", QVariant::fromValue(platform::Currency::fromInteger(3))},
        {"null date", QVariant(QDateTime())},
        {"date", QVariant(QDateTime(QDate(2024, 1, 15), QTime(10, 0)))},
        {"null object", QVariant::fromValue(static_cast<QObject *>(nullptr))},
        {"object", QVariant::fromValue(&objeto)},
        {"null pointer", QVariant::fromValue(nullptr)},
    };
    int nulos = 0;
    for (const auto &[nombre, valor] : casos) {
        EXPECT_EQ(platform::isNullValue(valor), valor.isNull()) << nombre;
        // Counted from QVariant's own answer, so the bounds below judge the table, not the
        // function under test.
        nulos += valor.isNull() ? 1 : 0;
    }
    // Both answers occur in the table.
    EXPECT_GT(nulos, 3);
    // With 18 rows, between 4 and 14 must be Null.
    EXPECT_LT(nulos, int(casos.size()) - 3);
}

}  // namespace
