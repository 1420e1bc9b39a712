// The header values a voucher's amounts read, by the column's name under any spelling.
#include "vouchers/LecturaComprobante.h"

#include "platform/runtime/Currency.h"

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

// The totals are not worked out again only when every value they read is the same.
TEST(LecturaComprobante, TwoReadingsAreTheSameOnlyWithTheSameHeaderValuesAndLines) {
    using Linea = vouchers::LecturaComprobante::Linea;
    const auto columna = [](const QString &nombre) { return QVariant(nombre); };
    const std::vector<Linea> lineas = {{QVariant("G"), QVariant(100.0), QVariant(21.0)},
                                       {QVariant("E"), QVariant(50.5), QVariant(0.0)}};
    const vouchers::LecturaComprobante prevista(0, false, columna, lineas);

    EXPECT_TRUE(prevista.mismosValores(vouchers::LecturaComprobante(9, false, columna, lineas)));
    // A column outside those the amounts read does not count.
    vouchers::LecturaComprobante otraColumna(9, false, columna, lineas);
    otraColumna.fijar(QStringLiteral("ImpIVA"), QVariant(21.0));
    EXPECT_TRUE(prevista.mismosValores(otraColumna));

    vouchers::LecturaComprobante otroRecargo(9, false, columna, lineas);
    otroRecargo.fijar(QStringLiteral("recargoporc"), QVariant(10.0));
    EXPECT_FALSE(prevista.mismosValores(otroRecargo));

    // A number written into an amount column is held as that amount: the same value.
    auto comoMontos = lineas;
    for (auto &linea : comoMontos) linea.Importe = platform::Currency::fromVariant(linea.Importe).toVariant();
    EXPECT_TRUE(prevista.mismosValores(vouchers::LecturaComprobante(9, false, columna, comoMontos)));
    // Not so a number the amount rounds.
    auto redondeado = lineas;
    redondeado[0].Importe = QVariant(100.00004);
    const vouchers::LecturaComprobante conDecimales(0, false, columna, redondeado);
    auto montoRedondeado = redondeado;
    montoRedondeado[0].Importe = platform::Currency::fromVariant(redondeado[0].Importe).toVariant();
    EXPECT_FALSE(
        conDecimales.mismosValores(vouchers::LecturaComprobante(9, false, columna, montoRedondeado)));

    auto otroImporte = lineas;
    otroImporte[1].Importe = QVariant(50.25);
    EXPECT_FALSE(prevista.mismosValores(vouchers::LecturaComprobante(9, false, columna, otroImporte)));
    EXPECT_FALSE(prevista.mismosValores(vouchers::LecturaComprobante(9, false, columna, {lineas[0]})));
    auto otraAlicuota = lineas;
    otraAlicuota[0].Alic_IVA = QVariant(10.5);
    EXPECT_FALSE(prevista.mismosValores(vouchers::LecturaComprobante(9, false, columna, otraAlicuota)));
}

}  // namespace
