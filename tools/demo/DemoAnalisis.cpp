// The billing analysis of Casa Central for November 2026: purchases from the mill, sales and
// credit notes of both sides, of letters A and X, and an annulled invoice; sales at point of sale 9
// numbered from 9001, clear of the demo's other series. Letter-X vouchers carry no VAT. With the
// month's other invoices, analysing the pending orders gives: yerba 7, flour 10, oil -12, water 0
// and juice 10; the book, neither bought nor sold, leaves.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <map>
#include <utility>
#include <vector>

namespace demo {

namespace {

// The supplier is the id of company 1's "P" row in the catalogue, and the sales below use customer
// ids 1 to 3 of the same company. An id missing from the catalogue makes cliente() throw, so the
// load stops there.
constexpr int kEmpresa = 1, kSucursal = 2, kProveedor = 6;
// Stored as they are in Facturas.Tipo. A further purchase type must also be added to esCompra, or
// it would be priced as a sale and given the sales point of sale.
constexpr int kFacturaCompra = 0, kFacturaVenta = 1, kCreditoVenta = 3, kCreditoCompra = 6;
constexpr int kBocaVentas = 9, kBocaProveedor = 3;

struct LineaAnalisis {
    int producto;
    // Whole units, positive on credit notes too: the voucher's type tells the direction, not a
    // minus sign.
    int cantidad;
};

struct ComprobanteAnalisis {
    int tipo;
    const char *letra;
    int numero;
    QDate fecha;
    int cliente;
    // An annulled voucher is still written with its lines and amounts; only the Anulada column
    // sets it apart. The one below carries 100 units of product 1 against the 25 of the live
    // invoices, so a reader that ignores the flag gets a plainly different figure.
    bool anulado;
    std::vector<LineaAnalisis> lineas;
};

// Number 9001 appears three times, as invoice A, invoice X and credit note X, so type, letter and
// number together identify a voucher. The order of the list, not the date, decides the NroInterno:
// the purchase credit of the 10th is numbered before the invoice of the 8th.
std::vector<ComprobanteAnalisis> comprobantes() {
    return {
        {kFacturaCompra, "A", 4521, {2026, 11, 3}, kProveedor, false, {{1, 40}, {2, 60}, {4, 48}, {5, 24}}},
        {kFacturaCompra, "X", 4522, {2026, 11, 5}, kProveedor, false, {{1, 20}, {3, 12}}},
        {kCreditoCompra, "A", 118, {2026, 11, 10}, kProveedor, false, {{4, 6}}},
        {kFacturaVenta, "A", 9001, {2026, 11, 8}, 1, false, {{1, 15}, {4, 12}}},
        {kFacturaVenta, "A", 9002, {2026, 11, 12}, 3, false, {{2, 20}, {5, 6}}},
        {kFacturaVenta, "X", 9001, {2026, 11, 14}, 2, false, {{1, 10}, {2, 25}, {5, 10}}},
        {kCreditoVenta, "X", 9001, {2026, 11, 20}, 2, false, {{2, 5}}},
        {kFacturaVenta, "A", 9003, {2026, 11, 21}, 1, true, {{1, 100}}},
    };
}

bool esCompra(int tipo) {
    return tipo == kFacturaCompra || tipo == kCreditoCompra;
}

// Purchases at cost, sales at the main list's price.
long long precio(const ComprobanteAnalisis &c, const Producto &p) {
    // Product 2 counts 68600 centavos on a purchase and 98000 on a sale; totales() adds the VAT on
    // top of either.
    return esCompra(c.tipo) ? p.costoCentavos : precioEnLista(p, empresa(kEmpresa).listaPrincipal);
}

bool sinIva(const ComprobanteAnalisis &c) {
    return QLatin1String(c.letra) == QLatin1String("X");
}

// The rate and tax kind of a line: the product's, or none on a letter-X voucher.
std::pair<int, QString> alicuota(const ComprobanteAnalisis &c, const Producto &p) {
    // Kind N instead of E puts even an exempt product in the net amount of a letter-X voucher,
    // where the rate of 0 yields no VAT.
    if (sinIva(c)) return {0, QStringLiteral("N")};
    const Impuesto &i = impuesto(p.impuesto);
    return {i.alicuotaMilesimos, QString::fromLatin1(i.gne)};
}

// Net, exempt and VAT of the lines, the VAT worked out per rate as the voucher amounts read it.
struct Totales {
    qint64 neto = 0, exento = 0, iva = 0;
};

// Invoice A 9002 sells 20 of product 2 (1960000 centavos at 105 thousandths) and 6 of product 5
// (1440000 at 210). Net is 3400000, VAT 205800 + 302400 = 508200, and the voucher comes to
// 3908200.
Totales totales(const ComprobanteAnalisis &c) {
    std::map<std::pair<int, bool>, qint64> porAlicuota;
    for (const LineaAnalisis &l : c.lineas) {
        const Producto &p = producto(l.producto);
        const auto [milesimos, gne] = alicuota(c, p);
        // The exempt flag is part of the key so that an exempt amount never merges with a taxed
        // one whose rate is also 0.
        porAlicuota[{milesimos, gne == QLatin1String("E")}] += precio(c, p) * l.cantidad;
    }
    Totales t;
    for (const auto &[clave, suma] : porAlicuota) {
        if (clave.second) {
            t.exento += suma;
        } else {
            t.neto += suma;
            // Rounded once on the sum of each rate; rounding line by line could drift from this by
            // some centavos.
            t.iva += dividirRedondeando(suma * clave.first, 1000);
        }
    }
    return t;
}

int ultimoNroInterno(platform::db::Connection &c) {
    const platform::db::QueryResult r =
        c.driver().query(QStringLiteral("SELECT MAX(NroInterno) FROM Facturas"));
    // With no row to read the result is 0, and the first voucher then gets number 1.
    return r.rows.empty() || r.rows.front().empty() ? 0 : r.rows.front().front().toInt();
}

}  // namespace

void cargarAnalisis(platform::db::Connection &c) {
    // Read once and counted on in memory, so nothing else may add to Facturas while the loop runs,
    // or two vouchers would claim the same number.
    int nroInterno = ultimoNroInterno(c);
    for (const ComprobanteAnalisis &comprobante : comprobantes()) {
        ++nroInterno;
        const Totales t = totales(comprobante);
        const QDateTime alta(comprobante.fecha, QTime(11, 0));
        insertar(c, QStringLiteral("Facturas"),
                 {{"NroInterno", nroInterno},
                  {"Empresa", kEmpresa},
                  {"Sucursal", kSucursal},
                  {"Tipo", comprobante.tipo},
                  {"Letra", QString::fromLatin1(comprobante.letra)},
                  {"Boca", esCompra(comprobante.tipo) ? kBocaProveedor : kBocaVentas},
                  {"Numero", comprobante.numero},
                  {"Fecha", comprobante.fecha},
                  {"FechaIva", comprobante.fecha},
                  {"Vencimiento1", comprobante.fecha.addDays(30)},
                  {"Moneda", 1},
                  {"MonedaCotizacion", importe(100)},
                  {"Alta", alta},
                  {"IdCliente", comprobante.cliente},
                  {"IdVendedor", esCompra(comprobante.tipo) ? 0 : 1},
                  {"IdLista", empresa(kEmpresa).listaPrincipal},
                  {"condicion", 2},
                  {"NombreCondVenta", QStringLiteral("Cuenta Corriente")},
                  {"IVA_Tipo", cliente(comprobante.cliente).ivaTipo},
                  {"AfectaStock", "S"},
                  {"Anulada", comprobante.anulado ? "S" : "N"},
                  {"IdEstado", 2},
                  {"PresupuestoConIva", "N"},
                  {"DescuentoPorc", importe(0)},
                  {"DescuentoMonto", importe(0)},
                  {"RecargoPorc", importe(0)},
                  {"RecargoMonto", importe(0)},
                  {"MontoComprobante", importe(t.neto + t.exento + t.iva)},
                  {"ImpNeto", importe(t.neto)},
                  {"ImpExento", importe(t.exento)},
                  {"ImpNoGravado", importe(0)},
                  {"ImpIVA", importe(t.iva)},
                  {"Anterior", QString()},
                  {"Siguiente", QString()},
                  {"YaSeImprimio", "S"},
                  {"CAE", QString()},
                  {"FechaALTA", alta},
                  {"UserALTA", 1},
                  {"FechaMOD", alta},
                  {"UserMOD", 1}});
        // The lines hang from the header by nroInterno. They use the same precio() and alicuota()
        // as totales() and carry no discount, so their Importe values add up to ImpNeto plus
        // ImpExento.
        for (const LineaAnalisis &l : comprobante.lineas) {
            const Producto &p = producto(l.producto);
            const auto [milesimos, gne] = alicuota(comprobante, p);
            // Quantity and rate are scaled to hundredths like the money: 40 units go in as 4000,
            // and a rate of 210 thousandths as 2100, which is 21.00 percent.
            insertar(c, QStringLiteral("Facturas_Articulos"),
                     {{"NroInterno", nroInterno},
                      {"IdProducto", p.id},
                      {"IdCombinacion", 0},
                      {"Detalle", QString::fromUtf8(p.nombre)},
                      {"Unidad", 1.0},
                      {"Cantidad", importe(l.cantidad * 100LL)},
                      {"PRECIO", importe(precio(comprobante, p))},
                      {"Descuento", importe(0)},
                      {"Importe", importe(precio(comprobante, p) * l.cantidad)},
                      {"Unidad_1", 0.0},
                      {"Comision", importe(0)},
                      {"Alic_IVA", importe(milesimos * 10LL)},
                      {"GNE", gne},
                      {"Entregado", importe(0)}});
        }
    }
}

}  // namespace demo
