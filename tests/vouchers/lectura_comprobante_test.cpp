// The header values a voucher's amounts read, by the column's name under any spelling.
#include "vouchers/LecturaComprobante.h"

#include <gtest/gtest.h>

namespace {

TEST(LecturaComprobante, AColumnReadsAndTakesItsValueUnderAnySpellingOfItsName) {
    const auto columna = [](const QString &nombre) {
        return nombre == QLatin1String("MontoComprobante") ? QVariant(121.5) : QVariant(nombre);
    };
    vouchers::LecturaComprobante lectura(7, false, columna, {});
    const char *const nombres[] = {"MontoComprobante", "montocomprobante", "MONTOCOMPROBANTE"};
    for (const char *nombre : nombres)
        EXPECT_EQ(lectura.valor(QLatin1String(nombre)), QVariant(121.5)) << nombre;
    EXPECT_EQ(lectura.valor(QStringLiteral("letra")), QVariant(QStringLiteral("Letra")));

    // Written under another spelling, the column keeps one value: the new one.
    lectura.fijar(QStringLiteral("montoComprobante"), QVariant(150.25));
    for (const char *nombre : nombres)
        EXPECT_EQ(lectura.valor(QLatin1String(nombre)), QVariant(150.25)) << nombre;
    EXPECT_EQ(lectura.valor(QStringLiteral("Letra")), QVariant(QStringLiteral("Letra")));
}

}  // namespace
