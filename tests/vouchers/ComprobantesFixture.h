#pragma once

#include "common/ConsultasFixture.h"

#include "common/basVornCommonDecimales.h"

#include <QStringList>

namespace vouchertest {

using consultastest::Base;

// Stored vouchers written in a few lines: a header in Facturas or Presupuestos with the columns
// a test names, and lines with product, combination, quantity, amount and VAT rate. Two decimals.
class ComprobantesTest : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        if (IsSkipped()) return;
        basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    }

    // Columns and SQL values of a header, e.g. {{"Tipo", "11"}, {"Anterior", "'P1'"}}.
    using Columnas = std::initializer_list<std::pair<const char *, QString>>;

    void cabecera(const char *tabla, int nroInterno, Columnas columnas) {
        QStringList nombres{QStringLiteral("NroInterno")};
        QStringList valores{QString::number(nroInterno)};
        for (const auto &[nombre, valor] : columnas) {
            nombres << QString::fromLatin1(nombre);
            valores << valor;
        }
        ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QString::fromLatin1(tabla), nombres.join(QStringLiteral(", ")),
                          valores.join(QStringLiteral(", "))));
    }

    void linea(const char *tabla, int nroInterno, int producto, int combinacion, const char *cantidad,
               const char *importe = "0", const char *alicuota = "21", const char *gne = "G") {
        ejecutar(QStringLiteral("INSERT INTO %1_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad, "
                                "Importe, Alic_IVA, GNE) VALUES (%2, %3, %4, %5, %6, %7, '%8')")
                     .arg(QString::fromLatin1(tabla))
                     .arg(nroInterno)
                     .arg(producto)
                     .arg(combinacion)
                     .arg(QString::fromLatin1(cantidad), QString::fromLatin1(importe),
                          QString::fromLatin1(alicuota), QString::fromLatin1(gne)));
    }

    void producto(int id, const char *bajaStock) {
        ejecutar(
            QStringLiteral("INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (%1, 1, "
                           "'P%1', %2)")
                .arg(id)
                .arg(bajaStock ? QStringLiteral("'%1'").arg(QString::fromLatin1(bajaStock))
                               : QStringLiteral("NULL")));
    }
};

// A text as an SQL value: quoted, or NULL.
inline QString sql(const char *texto) {
    return texto ? QStringLiteral("'") + QString::fromUtf8(texto) + QStringLiteral("'")
                 : QStringLiteral("NULL");
}

}  // namespace vouchertest
