/*
 * Follows the links between vouchers through SiguienteAnterior and checks its outputs: the text,
 * the table, the linked number and the return value. The tests start from the chain that
 * cadenaPedidoRemitoFactura builds, add or alter rows whose Siguiente or Anterior holds a marker,
 * and ask for the link through seguir. A marker is a prefix with or without a number; without one,
 * the linked vouchers have to be found by the markers that point back. All of it runs on both
 * databases.
 */
#include "ComprobantesFixture.h"

#include "vouchers/clsDescargarCantDeComprobante.h"

using namespace vouchertest;

namespace {

// Three by-reference outputs of one call and its return value. The numbers start at 0, so an
// expected 0 does not show whether the call wrote it.
struct Respuesta {
    QString texto;
    QString tabla;
    std::int32_t nroInterno = 0;
    std::int32_t resultado = 0;
};

class Enlazados : public ComprobantesTest {
protected:
    // A new object and new output variables for each call, so no case can inherit values from the
    // one before. The parameter tabla is where the voucher lives; r.tabla comes back as where its
    // link lives.
    Respuesta seguir(int tipo, int nro, const char *tabla, bool detalle = true, bool ceros = true) {
        Respuesta r;
        r.resultado = clsDescargarCantDeComprobante().SiguienteAnterior(
            tipo, nro, QString::fromLatin1(tabla), r.texto, detalle, r.tabla, r.nroInterno, ceros);
        return r;
    }
};

constexpr int Siguiente = 1, Anterior = 2;

TEST_P(Enlazados, ForwardAndBackwardAlongOrderDeliveryNoteInvoice) {
    cadenaPedidoRemitoFactura();
    // In these cases a forward text ends each voucher with ";" and a backward one has none. A
    // backward link that is found also returns its number (10 leads to order 1 and returns 1),
    // while invoice 12 forward returns 13 and leaves the linked number at 0.
    const struct {
        const char *nombre;
        int tipo, nro;
        const char *tabla, *texto, *tablaEnlace;
        int nroEnlace, resultado;
    } casos[] = {
        {"order processed: its delivery notes in this branch", Siguiente, 1, "Presupuestos",
         "REM R 0003-00001201;REM R 0003-00001202;", "Facturas", 0, -1},
        {"delivery note to its invoice", Siguiente, 10, "Facturas", "F/V A 0001-00001234;", "Facturas", 12,
         -1},
        {"delivery note back to its order", Anterior, 10, "Facturas", "PED X 0002-00000101", "Presupuestos",
         1, 1},
        {"invoice back to its delivery note", Anterior, 12, "Facturas", "REM R 0003-00001201", "Facturas", 10,
         10},
        {"invoice forward: what points back to it", Siguiente, 12, "Facturas", "N/C A 0001-00000007;", "", 0,
         13},
        {"credit note back by the invoice's prefix", Anterior, 13, "Facturas", "F/V A 0001-00001234",
         "Facturas", 12, 12},
        {"pending delivery note: no link", Siguiente, 11, "Facturas", "", "", 0, -1},
        {"order without origin", Anterior, 1, "Presupuestos", "", "", 0, -1},
        {"no such voucher", Siguiente, 99, "Facturas", "", "Facturas", 0, -1},
    };
    for (const auto &caso : casos) {
        const Respuesta r = seguir(caso.tipo, caso.nro, caso.tabla);
        EXPECT_EQ(r.texto, QString::fromLatin1(caso.texto)) << caso.nombre;
        EXPECT_EQ(r.tabla, QString::fromLatin1(caso.tablaEnlace)) << caso.nombre;
        EXPECT_EQ(r.nroInterno, caso.nroEnlace) << caso.nombre;
        EXPECT_EQ(r.resultado, caso.resultado) << caso.nombre;
    }
}

TEST_P(Enlazados, MarkersWithoutNumberAreFoundByTheOppositeLink) {
    cadenaPedidoRemitoFactura();
    // An invoice billed from delivery notes: they hold "F" and its number in Siguiente.
    comprobante("Facturas", 20, 1, "B", 4, 77, "R", "");
    comprobante("Facturas", 21, 11, "R", 3, 1300, "", "F20");
    comprobante("Facturas", 22, 11, "R", 3, 1301, "", "F20");
    // The same marker found the other way: the invoice's number in the Anterior of a voucher.
    comprobante("Facturas", 23, 1, "B", 4, 78, "R", "");
    comprobante("Facturas", 24, 5, "X", 4, 9, "F23", "");
    // A quotation cancelled, with the order that came from it.
    comprobante("Presupuestos", 30, 13, "X", 2, 110, "CANCEL", "");
    comprobante("Presupuestos", 31, 10, "X", 2, 55, "", "P30");

    const struct {
        const char *nombre;
        int tipo, nro;
        const char *tabla, *texto, *tablaEnlace;
    } casos[] = {
        {"R: the delivery notes", Anterior, 20, "Facturas", "REM R 0003-00001300;REM R 0003-00001301;",
         "Facturas"},
        {"R: by Anterior when no Siguiente names it", Anterior, 23, "Facturas", "SAL X 0004-00000009;",
         "Facturas"},
        {"CANCEL: the vouchers of Presupuestos made into it", Anterior, 30, "Presupuestos",
         "PRE X 0002-00000055;", "Presupuestos"},
    };
    for (const auto &caso : casos) {
        const Respuesta r = seguir(caso.tipo, caso.nro, caso.tabla);
        EXPECT_EQ(r.texto, QString::fromLatin1(caso.texto)) << caso.nombre;
        EXPECT_EQ(r.tabla, QString::fromLatin1(caso.tablaEnlace)) << caso.nombre;
    }
    // A bare R that no voucher answers gives the inconsistency text, not the empty text of a
    // voucher without a link.
    ejecutar("UPDATE Facturas SET Anterior = 'R' WHERE NroInterno = 13");
    EXPECT_EQ(seguir(Anterior, 13, "Facturas").texto, QStringLiteral("Inconsistencia"));
}

TEST_P(Enlazados, InconsistentTransferredAndNumberOnlyLinks) {
    cadenaPedidoRemitoFactura();
    // The order's delivery notes are listed in the current company and branch only.
    sesion.SucursalActual = 2;
    EXPECT_EQ(seguir(Siguiente, 1, "Presupuestos").texto, QStringLiteral("Inconsistencia"));
    // The session is read at call time, so branch 1 must be back before the cases below or they
    // would run under branch 2.
    sesion.SucursalActual = 1;

    // A processed origin whose vouchers are gone, and a number that names no voucher.
    comprobante("Facturas", 40, 11, "R", 3, 1400, "", "F");
    comprobante("Facturas", 41, 11, "R", 3, 1401, "", "F555");
    comprobante("Facturas", 42, 1, "A", 1, 8, "P555", "");
    // Three dead ends share one answer: a bare F that nothing points back to, and F555 and P555,
    // whose number has no row. Direction makes no difference.
    for (const auto &[tipo, nro] :
         {std::pair{Siguiente, 40}, std::pair{Siguiente, 41}, std::pair{Anterior, 42}})
        EXPECT_EQ(seguir(tipo, nro, "Facturas").texto, QStringLiteral("Inconsistencia")) << nro;

    // Transferred: "TR" in capitals only.
    comprobante("Facturas", 43, 11, "R", 3, 1402, "", "TR15");
    comprobante("Facturas", 44, 11, "R", 3, 1403, "", "tr15");
    EXPECT_EQ(seguir(Siguiente, 43, "Facturas").texto, QStringLiteral("Transferido a otra Sucursal"));
    // Text, table and number come back as they do for a voucher with no link, such as 11 in the
    // chain; an unknown prefix is not reported as an inconsistency.
    const Respuesta minusculas = seguir(Siguiente, 44, "Facturas");
    EXPECT_EQ(minusculas.texto, QString());
    EXPECT_EQ(minusculas.tabla, QString());  // prefix "T", number 0 ("r15" starts with no number)
    EXPECT_EQ(minusculas.nroInterno, 0);

    // "N" names a voucher of Facturas but no table, so annulment leaves it alone.
    comprobante("Facturas", 45, 1, "A", 1, 9, "N12", "");
    comprobante("Facturas", 46, 1, "A", 1, 10, "N999", "");
    // This backward text does end in ";", and the number comes back while the table stays empty.
    const Respuesta n = seguir(Anterior, 45, "Facturas");
    EXPECT_EQ(n.texto, QStringLiteral("F/V A 0001-00001234;"));
    EXPECT_EQ(n.tabla, QString());
    EXPECT_EQ(n.nroInterno, 12);
    // A missing voucher behind N gives an empty text, where F555 and P555 above give the
    // inconsistency.
    EXPECT_EQ(seguir(Anterior, 46, "Facturas").texto, QString());

    // V and a number on an invoice is no number of its own: what points back to it is listed.
    ejecutar("UPDATE Facturas SET Siguiente = 'V55' WHERE NroInterno = 12");
    // The answer is the one the untouched chain gives. Voucher 45 is not listed, although its
    // Anterior, N12, names this invoice.
    EXPECT_EQ(seguir(Siguiente, 12, "Facturas").texto, QStringLiteral("N/C A 0001-00000007;"));
}

TEST_P(Enlazados, TextFormsAndRepeatedCalls) {
    cadenaPedidoRemitoFactura();
    cabecera("Facturas", 50, {{"Tipo", "11"}});  // Null letter, point of sale and number
    // Without detalle a forward list keeps only the numbers, but the single backward voucher keeps
    // its full text. Without ceros the padding goes: 0001-00001234 becomes 1-1234.
    const struct {
        int tipo, nro;
        bool detalle, ceros;
        const char *texto;
    } casos[] = {
        {Siguiente, 10, true, true, "F/V A 0001-00001234;"}, {Siguiente, 10, true, false, "F/V A 1-1234;"},
        {Siguiente, 10, false, true, "00001234;"},           {Siguiente, 10, false, false, "1234;"},
        {Anterior, 10, false, true, "PED X 0002-00000101"},  {Anterior, 10, true, false, "PED X 2-101"},
        {Siguiente, 12, true, true, "N/C A 0001-00000007;"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(
            seguir(caso.tipo, caso.nro, caso.nro == 1 ? "Presupuestos" : "Facturas", caso.detalle, caso.ceros)
                .texto,
            QString::fromLatin1(caso.texto))
            << caso.nro << caso.detalle << caso.ceros;
    // Same call as the last case: following a link must not change it, so the answer repeats.
    EXPECT_EQ(seguir(Siguiente, 12, "Facturas").texto, QStringLiteral("N/C A 0001-00000007;"));
    ejecutar("UPDATE Facturas SET Anterior = 'N50' WHERE NroInterno = 13");
    // The Null letter prints as a blank, hence three spaces after REM, and the Null numbers print
    // as padded zeros.
    EXPECT_EQ(seguir(Anterior, 13, "Facturas").texto, QStringLiteral("REM   0000-00000000;"));

    // The printer's two calls with the same variables: nothing of the first survives.
    clsDescargarCantDeComprobante cadena;
    QString texto, tabla;
    std::int32_t nro = 0;
    EXPECT_EQ(
        cadena.SiguienteAnterior(Anterior, 10, QStringLiteral("Facturas"), texto, false, tabla, nro, true),
        1);
    // Voucher 11 has no link, so this call itself must clear the order's text, its table and the
    // number 1 left in the variables.
    EXPECT_EQ(
        cadena.SiguienteAnterior(Siguiente, 11, QStringLiteral("Facturas"), texto, false, tabla, nro, true),
        -1);
    EXPECT_EQ(texto, QString());
    EXPECT_EQ(tabla, QString());
    EXPECT_EQ(nro, 0);
}

// Runs each test once per database, as both must give the same answers to the same look-ups.
INSTANTIATE_TEST_SUITE_P(Bases, Enlazados, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
