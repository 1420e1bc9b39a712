// The demo's issued invoices, for the voucher printer to print: three letter-A invoices of the
// first company's central branch (two printed already, the last on current account with its
// instalment) and one letter-X voucher, whose layout holds an original and a duplicate per sheet.
#include "demo/DemoCatalog.h"
#include "demo/DemoComprobantes.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

#include <QDateTime>
#include <QTime>
#include <map>
#include <tuple>

namespace demo {

namespace {

constexpr int kFactura = 1;
constexpr int kCuentaCorriente = 2;
constexpr int kDiasCuota = 30;

ComprobanteDemo factura(const char *letra, int numero, QDate fecha, int cliente, int condicion, bool impreso,
                        const char *obs, const char *ordenCompra, std::vector<Linea> lineas) {
    ComprobanteDemo f{kFactura, 1,         2, numero, fecha, cliente,          1,
                      false,    condicion, 0, "",     obs,   std::move(lineas)};
    f.letraFactura = letra;
    f.impreso = impreso;
    f.ordenCompra = ordenCompra;
    return f;
}

std::vector<ComprobanteDemo> facturas() {
    return {
        factura("A", 121, {2026, 11, 3}, 1, 0, true, "", "", {{1, 10, 0, 0}, {4, 24, 0, 0}}),
        factura("A", 122, {2026, 11, 5}, 1, 0, true, "", "", {{2, 30, 0, 0}}),
        factura("A", 123, {2026, 11, 12}, 1, kCuentaCorriente, false, "Entrega del pedido 100", "OC 4512",
                {{1, 5, 0, 0}, {3, 12, 0, 0}, {5, 6, 5, 0}}),
        factura("X", 10, {2026, 11, 20}, 2, 0, false, "", "", {{2, 10, 0, 0}, {5, 3, 0, 0}}),
    };
}

int siguienteNroInterno(platform::db::Connection &c) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT MAX(NroInterno) FROM Facturas"), c);
    return rs.EOF_() || rs.field(0).isNull() ? 1 : rs.field(0).value().toInt() + 1;
}

void escribirCuota(platform::db::Connection &c, int nroInterno, const ComprobanteDemo &f, qint64 monto) {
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
              {"Debe", importe(monto)},
              {"Haber", importe(0)},
              {"Obs", ""},
              {"InteresMonto", importe(0)},
              {"Anulado", "N"},
              {"SaldoInicial", "N"}});
}

int boca(const ComprobanteDemo &f) {
    for (const Sucursal &s : empresa(f.empresa).sucursales)
        if (s.codigo == f.sucursal) return s.boca;
    return 1;
}

// The counter of each invoice series holds its last number.
void escribirNumeradores(platform::db::Connection &c, const std::vector<ComprobanteDemo> &lista) {
    using platform::db::SqlQuote::number;
    using platform::db::SqlQuote::text;
    std::map<std::tuple<int, int, QString>, int> ultimos;
    for (const ComprobanteDemo &f : lista) {
        const QString serie = QStringLiteral("FAC-") + QLatin1String(f.letraFactura) + QLatin1Char('-') +
                              QString::number(boca(f)).rightJustified(4, QLatin1Char('0'));
        int &ultimo = ultimos[{f.empresa, f.sucursal, serie}];
        ultimo = std::max(ultimo, f.numero);
    }
    for (const auto &[clave, numero] : ultimos) {
        const auto &[empresa, sucursal, serie] = clave;
        c.execute(QStringLiteral("DELETE FROM xNumeradores WHERE LockedText = ") + text(serie) +
                  QStringLiteral(" AND Empresa = ") + number(static_cast<long long>(empresa)) +
                  QStringLiteral(" AND Sucursal = ") + number(static_cast<long long>(sucursal)));
        insertar(
            c, "xNumeradores",
            {{"LockedText", serie}, {"Numerador", numero}, {"Empresa", empresa}, {"Sucursal", sucursal}});
    }
}

}  // namespace

void cargarFacturas(platform::db::Connection &connection) {
    const std::vector<ComprobanteDemo> lista = facturas();
    int nroInterno = siguienteNroInterno(connection);
    for (const ComprobanteDemo &f : lista) {
        const qint64 monto = escribirComprobante(connection, QStringLiteral("Facturas"), nroInterno, f);
        if (f.condicion == kCuentaCorriente) escribirCuota(connection, nroInterno, f, monto);
        ++nroInterno;
    }
    escribirNumeradores(connection, lista);
}

}  // namespace demo
