#pragma once

#include "common/ConsultasFixture.h"

#include "common/basVornCommonDecimales.h"

#include <QStringList>

namespace vouchertest {

using consultastest::Base;

// A text as an SQL value: quoted, or NULL.
inline QString sql(const char *texto) {
    return texto ? QStringLiteral("'") + QString::fromUtf8(texto) + QStringLiteral("'")
                 : QStringLiteral("NULL");
}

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

    // A header of the chain: type, letter, point of sale, number, links, company 1 and branch 1.
    void comprobante(const char *tabla, int nroInterno, int tipo, const char *letra, int boca, int numero,
                     const char *anterior, const char *siguiente) {
        cabecera(tabla, nroInterno,
                 {{"Tipo", QString::number(tipo)},
                  {"Letra", sql(letra)},
                  {"Boca", QString::number(boca)},
                  {"Numero", QString::number(numero)},
                  {"Anterior", sql(anterior)},
                  {"Siguiente", sql(siguiente)},
                  {"Empresa", "1"},
                  {"Sucursal", "1"}});
    }

    // An order partly delivered by two delivery notes, the first invoiced, the invoice credited:
    //   PED X 0002-00000101 (Presupuestos 1): product 1 × 10, product 2 × 5, product 1 combination 1 × 3
    //   REM R 0003-00001201 (Facturas 10, from the order, invoiced by 12): product 1 × 4, product 2 × 5
    //   REM R 0003-00001202 (Facturas 11, from the order, pending): product 1 × 3
    //   F/V A 0001-00001234 (Facturas 12, from delivery note 10): product 1 × 4, product 2 × 5
    //   N/C A 0001-00000007 (Facturas 13, from invoice 12)
    void cadenaPedidoRemitoFactura() {
        producto(1, "S");
        producto(2, "S");
        comprobante("Presupuestos", 1, 13, "X", 2, 101, "", "F");
        linea("Presupuestos", 1, 1, 0, "10");
        linea("Presupuestos", 1, 2, 0, "5");
        linea("Presupuestos", 1, 1, 1, "3");
        comprobante("Facturas", 10, 11, "R", 3, 1201, "P1", "F12");
        linea("Facturas", 10, 1, 0, "4");
        linea("Facturas", 10, 2, 0, "5");
        comprobante("Facturas", 11, 11, "R", 3, 1202, "P1", "");
        linea("Facturas", 11, 1, 0, "3");
        comprobante("Facturas", 12, 1, "A", 1, 1234, "R10", "");
        linea("Facturas", 12, 1, 0, "4");
        linea("Facturas", 12, 2, 0, "5");
        comprobante("Facturas", 13, 3, "A", 1, 7, "V12", "");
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

}  // namespace vouchertest
