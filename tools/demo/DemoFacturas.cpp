// The demo's issued invoices, for the voucher printer to print: three letter-A invoices of the
// first company's central branch (two printed already, the last on current account with its
// instalment) and one letter-X voucher, whose layout holds an original and a duplicate per sheet.
// The Santa Fe branch (point of sale 2) has one invoice of each other kind: letter B at two VAT
// rates, letter A to a customer charged half the rate again, with a general discount, and an
// electronic invoice of letter E whose authorisation code has arrived.
#include "demo/DemoComprobantes.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

#include <QDateTime>
#include <QTime>

namespace demo {

namespace {

constexpr int kCuentaCorriente = 2;
constexpr int kDiasCuota = 30;

constexpr int kCentral = 2, kSantaFe = 3;

Origen factura(const char *letra, int numero, QDate fecha, int cliente, int condicion, bool impreso,
               const char *obs, const char *ordenCompra, std::vector<Linea> lineas, int sucursal = kCentral,
               int descuentoGeneral = 0) {
    Origen f{kFactura, 1,         sucursal,         numero, fecha, cliente,          1,
             false,    condicion, descuentoGeneral, "",     obs,   std::move(lineas)};
    f.letra = letra;
    f.impreso = impreso;
    f.ordenCompra = ordenCompra;
    return f;
}

Origen electronica(Origen f) {
    f.cae = "76451238904512";
    f.caeVencimiento = f.fecha.addDays(10);
    return f;
}

}  // namespace

std::vector<Origen> facturasParaImprimir() {
    return {
        factura("A", 121, {2026, 11, 3}, 1, 0, true, "", "", {{1, 10, 0, 0}, {4, 24, 0, 0}}),
        factura("A", 122, {2026, 11, 5}, 1, 0, true, "", "", {{2, 30, 0, 0}}),
        factura("A", 123, {2026, 11, 12}, 1, kCuentaCorriente, false, "Entrega del pedido 100", "OC 4512",
                {{1, 5, 0, 0}, {3, 12, 0, 0}, {5, 6, 5, 0}}),
        // Books only: exempt, so its amount is the same whether VAT is read inside the prices or apart.
        factura("X", 10, {2026, 11, 20}, 2, 0, false, "", "", {{6, 2, 0, 0}}),
        factura("B", 45, {2026, 12, 1}, 4, 0, false, "", "", {{1, 2, 0, 0}, {2, 5, 0, 0}}, kSantaFe),
        factura("A", 124, {2026, 12, 2}, 5, kCuentaCorriente, false, "Entregar por la tarde\r\nLlamar antes",
                "", {{1, 3, 0, 0}, {3, 4, 10, 0}}, kSantaFe, 5),
        electronica(factura("E", 7, {2026, 12, 3}, 1, 0, false, "", "OC 88", {{4, 10, 0, 0}}, kSantaFe)),
    };
}

// The invoices are written with the other vouchers; their instalments follow, read back from them.
void cargarCuotas(platform::db::Connection &c) {
    using platform::db::SqlQuote::number;
    using platform::db::SqlQuote::text;
    for (const Origen &f : facturasParaImprimir()) {
        if (f.condicion != kCuentaCorriente) continue;
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT NroInterno, MontoComprobante FROM Facturas WHERE Tipo = ") +
                    number(static_cast<long long>(f.tipo)) + QStringLiteral(" AND Letra = ") +
                    text(QString::fromLatin1(f.letra)) + QStringLiteral(" AND Numero = ") +
                    number(static_cast<long long>(f.numero)) + QStringLiteral(" AND Empresa = ") +
                    number(static_cast<long long>(f.empresa)) + QStringLiteral(" AND Sucursal = ") +
                    number(static_cast<long long>(f.sucursal)),
                c);
        const int nroInterno = rs.field(0).value().toInt();
        const QDateTime fecha(f.fecha, QTime(0, 0));
        insertar(c, "CtaCte",
                 {{"IdCtaCte", nroInterno},
                  {"IdCliente", f.cliente},
                  {"Operacion", "DC"},
                  {"Fecha", fecha},
                  {"Empresa", f.empresa},
                  {"Sucursal", f.sucursal},
                  {"FechaDeuda", fecha},
                  {"FechaVencimiento", fecha.addDays(kDiasCuota)},
                  {"Cuota", 1},
                  {"IdFactura", nroInterno},
                  {"IdFactura2", 0},
                  {"IdCobroPago", 0},
                  {"IdCobroPago2", 0},
                  {"Debe", rs.field(1).value()},
                  {"Haber", importe(0)},
                  {"Obs", ""},
                  {"InteresMonto", importe(0)},
                  {"Anulado", "N"},
                  {"SaldoInicial", "N"}});
    }
}

}  // namespace demo
