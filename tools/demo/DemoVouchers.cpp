// The demo's origin vouchers and the vouchers made from them, with their lines and totals worked
// out the way the voucher amounts read them back: line amounts after the line discount, the general
// discount per VAT rate, the VAT of each rate on the discounted base.
#include "demo/DemoCatalog.h"
#include "demo/DemoComprobantes.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "vouchers/EnlaceComprobante.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace demo {

namespace {

// The header writer picks between these two by whether the voucher has a next link: an empty link
// leaves it pending, any text marks it processed.
constexpr int kEstadoPendiente = 1, kEstadoProcesado = 2;
constexpr int kUsuario = 1;

// The position of a voucher in this list matters. NroInterno follows list order within each table,
// so inserting an entry shifts the internal numbers of the later ones in the same table, and the
// first delivery note or invoice listed also gets the delivery address row. Type, company, branch
// and number together must be unique; number 1201 appears three times among the delivery notes
// only because company or branch differs.
std::vector<Origen> origenes() {
    return {
        {kPedido,
         1,
         2,
         100,
         {2026, 11, 10},
         1,
         1,
         true,
         2,
         0,
         "F",
         "Entregado con la factura del 12/11",
         {{1, 5, 0, 0}}},
        {kPedido,
         1,
         2,
         101,
         {2026, 11, 16},
         1,
         1,
         true,
         2,
         0,
         "",
         "Entregar por la mañana",
         {{1, 10, 0, 0}, {2, 24, 0, 0}, {4, 12, 5, 0}}},
        {kPedido, 1, 2, 102, {2026, 11, 18}, 2, 2, false, 0, 0, "", "", {{3, 6, 0, 0}, {5, 4, 0, 2}}},
        {kPedido,
         1,
         2,
         103,
         {2026, 11, 20},
         3,
         1,
         false,
         2,
         5,
         "",
         "Para el acto de fin de año",
         {{6, 3, 0, 0}, {2, 10, 0, 0}}},
        {kPresupuesto,
         1,
         2,
         51,
         {2026, 11, 19},
         5,
         2,
         false,
         0,
         0,
         "",
         "Validez: 10 días",
         {{4, 6, 0, 0}, {5, 6, 10, 0}}},
        {kPresupuesto, 1, 2, 52, {2026, 11, 23}, 4, 1, false, 0, 0, "", "", {{1, 2, 0, 0}, {6, 1, 0, 0}}},
        {kRemito, 1, 3, 1201, {2026, 11, 17}, 1, 1, true, 2, 0, "", "", {{1, 20, 0, 0}, {3, 12, 0, 0}}},
        {kRemito,
         1,
         3,
         1202,
         {2026, 11, 24},
         3,
         2,
         false,
         2,
         0,
         "",
         "",
         {{6, 5, 0, 0}, {2, 8, 0, 0}, {4, 6, 0, 0}}},
        {kPedido,
         4,
         5,
         101,
         {2026, 11, 17},
         7,
         3,
         true,
         2,
         0,
         "",
         "Retira el cliente",
         {{7, 4, 0, 0}, {9, 2, 0, 0}, {10, 10, 0, 0}}},
        {kPedido, 4, 5, 102, {2026, 11, 21}, 8, 4, false, 0, 0, "", "", {{8, 3, 0, 0}, {11, 5, 0, 0}}},
        {kPresupuesto,
         4,
         6,
         51,
         {2026, 11, 22},
         9,
         3,
         false,
         2,
         10,
         "",
         "Precios sujetos a cambio sin aviso",
         {{12, 10, 0, 0}, {7, 2, 0, 0}}},
        {kRemito, 4, 6, 1201, {2026, 11, 18}, 11, 4, false, 0, 0, "", "", {{9, 1, 0, 0}, {11, 3, 0, 0}}},
        {kRemito, 4, 5, 1201, {2026, 11, 25}, 10, 3, false, 0, 0, "", "", {{8, 2, 0, 0}}},
    };
}

// An explicit letter wins over the default of the type. The test is for a null pointer, so an
// empty string counts as a letter and is returned as it is.
QString letra(const Origen &o) {
    if (o.letra) return QString::fromLatin1(o.letra);
    return o.tipo == kFactura  ? QStringLiteral("A")
           : o.tipo == kRemito ? QStringLiteral("R")
                               : QStringLiteral("X");
}
// The result starts the key of a counter row, such as PED-X-0001. A type that is not named here
// falls through to PRE.
QString prefijo(int tipo) {
    return tipo == kFactura  ? QStringLiteral("FAC")
           : tipo == kRemito ? QStringLiteral("REM")
           : tipo == kPedido ? QStringLiteral("PED")
                             : QStringLiteral("PRE");
}

// Decides both which counter numbers a voucher and which table receives it. The two uses must
// agree, or links and lines would carry numbers from the wrong table.
bool enFacturas(int tipo) {
    return tipo == kRemito || tipo == kFactura;
}

// The NroInterno of every voucher, numbered in list order within its table.
using NumerosInternos = std::map<std::tuple<int, int, int, int>, int>;

// Budgets and orders share one sequence, delivery notes and invoices another, each starting at 1.
// The fixed origins take 1 to 9 in Presupuestos and 1 to 4 in Facturas, so the vouchers appended
// after them continue at 10 and 5. The letter is not part of the key: two vouchers that differ
// only in letter would collapse into one entry, and both would be written with the later number.
NumerosInternos numerarInternos(const std::vector<Origen> &lista) {
    NumerosInternos numeros;
    int siguientePresupuesto = 1, siguienteFactura = 1;
    for (const Origen &o : lista)
        numeros[{o.tipo, o.empresa, o.sucursal, o.numero}] =
            enFacturas(o.tipo) ? siguienteFactura++ : siguientePresupuesto++;
    return numeros;
}

// The chain columns, written as the generation run writes them.
QString anterior(const Origen &o, const NumerosInternos &numeros) {
    // Number 0 means that no source voucher is set, and the column stays empty.
    if (o.desde.numero == 0) return QString();
    // The lookup throws std::out_of_range when the linked voucher is not in the loaded list, so a
    // chain has to be loaded complete.
    return EnlaceComprobante::Texto(
        EnlaceComprobante::PrefijoTipoComp(std::int16_t(o.desde.tipo)),
        numeros.at({o.desde.tipo, o.desde.empresa, o.desde.sucursal, o.desde.numero}));
}
// With no target voucher, the literal text stored in the origin is used, which can mark a voucher
// as processed without linking it to a row. With a target, the link carries the target's
// NroInterno, which may belong to a voucher later in the list because numbering is finished before
// any row is written.
QString siguiente(const Origen &o, const NumerosInternos &numeros) {
    if (o.hacia.numero == 0) return QString::fromLatin1(o.siguiente);
    return EnlaceComprobante::Texto(
        EnlaceComprobante::Procesado,
        numeros.at({o.hacia.tipo, o.hacia.empresa, o.hacia.sucursal, o.hacia.numero}));
}

int boca(int empresaCodigo, int sucursal) {
    for (const Sucursal &s : empresa(empresaCodigo).sucursales)
        if (s.codigo == sucursal) return s.boca;
    // A branch not found in its company gets 1. The header and the counter key both call this
    // function, so they stay consistent even then.
    return 1;
}

QString nombreCondicion(int condicion) {
    return condicion == 0 ? QStringLiteral("Contado") : QStringLiteral("Cuenta Corriente");
}

// All amounts share the unit of the list prices. The discount is kept only to be reported: neto
// and exento are already reduced by it, so monto must not subtract it again.
struct Totales {
    qint64 neto = 0, exento = 0, iva = 0, descuento = 0, ivaNoInscripto = 0;
    qint64 monto() const { return neto + exento + iva + ivaNoInscripto; }
};

// Multiplies before dividing, so rounding happens once per line. A price of 1000 for 12 units with
// 5 percent off gives 1000 * 12 * 95 / 100 = 11400.
qint64 importeLinea(long long precio, const Linea &l) {
    return dividirRedondeando(precio * l.cantidad * (100 - l.descuento), 100);
}

// Lines are first summed by VAT rate; discount and VAT are then worked out and rounded once per
// rate, not per line. The list id must be the one used to write the lines, or the header would not
// match them.
Totales calcularTotales(const Origen &o, int idLista) {
    std::map<int, qint64> porAlicuota;  // VAT in thousandths -> sum of line amounts
    std::map<int, bool> esExento;
    for (const Linea &l : o.lineas) {
        const Producto &p = producto(l.producto);
        const Impuesto &i = impuesto(p.impuesto);
        porAlicuota[i.alicuotaMilesimos] += importeLinea(precioEnLista(p, idLista), l);
        // The flag is kept per rate, like the sum, so products that share a rate must agree on
        // being exempt.
        esExento[i.alicuotaMilesimos] = QString::fromLatin1(i.gne) == QLatin1String("E");
    }
    Totales t;
    for (const auto &[alicuota, suma] : porAlicuota) {
        // The general discount comes off before VAT. A rate sum of 10000 with 5 percent gives a
        // discount of 500 and a base of 9500.
        const qint64 descuento = dividirRedondeando(suma * o.descuentoGeneral, 100);
        const qint64 base = suma - descuento;
        t.descuento += descuento;
        if (esExento[alicuota]) {
            t.exento += base;
        } else if (o.tipo == kFactura && !QStringLiteral("AME").contains(letra(o))) {
            // Letters B and C carry the VAT inside the line amounts.
            const qint64 iva = base - dividirRedondeando(base * 1000, 1000 + alicuota);
            // VAT is the remainder after extracting the net amount, so net plus VAT equals the
            // base exactly, whatever the rounding. A base of 1210 at 210 thousandths splits into
            // 1000 and 210. An invoice with letter X also comes this way.
            t.neto += base - iva;
            t.iva += iva;
        } else {
            // Invoices A, M and E come here, and so does every voucher that is not an invoice,
            // whatever its letter. The base is net and VAT is added on top: 1000 at 210
            // thousandths adds 210.
            t.neto += base;
            t.iva += dividirRedondeando(base * alicuota, 1000);
        }
        // Customers charged half the rate again pay it on every invoice letter but X.
        if (!esExento[alicuota] && o.tipo == kFactura && letra(o) != QLatin1String("X") &&
            cliente(o.cliente).ivaTipo == TipoIva::ResponsableNoInscripto)
            t.ivaNoInscripto += dividirRedondeando(base * alicuota, 2000);
    }
    return t;
}

// The amount for customers charged half the rate again has no column of its own here; it reaches
// the row only inside MontoComprobante, which then exceeds the sum of ImpNeto, ImpExento and
// ImpIVA by that amount.
void escribirCabecera(platform::db::Connection &c, const QString &tabla, int nroInterno, const Origen &o,
                      int idLista, const Totales &t, const NumerosInternos &numeros) {
    // Resolved once because two columns depend on it: Siguiente stores the text and IdEstado
    // follows from whether it is empty.
    const QString enlaceSiguiente = siguiente(o, numeros);
    const Cliente &k = cliente(o.cliente);
    const Vendedor &v = vendedor(o.vendedor);
    // Creation and modification times derive from the voucher's own date at a fixed hour, so no
    // clock is read here.
    const QDateTime alta(o.fecha, QTime(10, 30));
    insertar(c, tabla,
             {{"NroInterno", nroInterno},
              {"Empresa", o.empresa},
              {"Sucursal", o.sucursal},
              {"Tipo", o.tipo},
              {"Letra", letra(o)},
              {"Boca", boca(o.empresa, o.sucursal)},
              {"Numero", o.numero},
              {"Fecha", o.fecha},
              {"FechaIva", o.fecha},
              {"Vencimiento1", o.fecha.addDays(15)},
              {"Obs", QString::fromUtf8(o.obs)},
              {"Moneda", 1},
              {"MonedaCotizacion", importe(100)},
              {"Alta", alta},
              {"IdCliente", k.id},
              {"IdVendedor", v.id},
              {"IdLista", idLista},
              {"IdFinanciacion", 0},
              {"condicion", o.condicion},
              {"NombreCondVenta", nombreCondicion(o.condicion)},
              {"IVA_Tipo", k.ivaTipo},
              {"VendedorComision", importe(v.comisionCentesimos)},
              {"AfectaStock", o.tipo == kRemito ? "S" : "N"},  // an invoice of a delivery note moves no stock
              {"Anulada", "N"},
              {"IdEstado", enlaceSiguiente.isEmpty() ? kEstadoPendiente : kEstadoProcesado},
              {"PresupuestoConIva", "N"},
              {"ImpuestosInternos", importe(0)},
              {"PercepcionIIBB", importe(0)},
              {"PercepcionIVA", importe(0)},
              {"ConceptosNoGrav", importe(0)},
              {"InteresIVA", 0},
              {"InteresMonto", importe(0)},
              {"InteresPorcentaje", importe(0)},
              {"DescuentoTotal", o.descuentoGeneral ? QString::number(o.descuentoGeneral) : QString()},
              {"DescuentoPorc", importe(o.descuentoGeneral * 100)},
              {"DescuentoMonto", importe(t.descuento)},
              {"RecargoPorc", importe(0)},
              {"RecargoMonto", importe(0)},
              {"MontoComprobante", importe(t.monto())},
              {"ImpNeto", importe(t.neto)},
              {"ImpExento", importe(t.exento)},
              {"ImpNoGravado", importe(0)},
              {"ImpIVA", importe(t.iva)},
              {"REMITO", ""},
              {"RemitoFactura", 0},
              {"OCompra", QString::fromUtf8(o.ordenCompra)},
              {"Anterior", anterior(o, numeros)},
              {"Siguiente", enlaceSiguiente},
              {"YaSeImprimio", o.impreso ? "S" : "N"},
              {"CAE", QString::fromLatin1(o.cae)},
              {"CAE_Vencimiento", o.caeVencimiento.isValid() ? QVariant(o.caeVencimiento) : QVariant()},
              {"FechaALTA", alta},
              {"UserALTA", kUsuario},
              {"FechaMOD", alta},
              {"UserMOD", kUsuario}});
}

// Importe comes from the same function that feeds the header totals and is stored before the
// general discount, which appears only in the header.
void escribirLineas(platform::db::Connection &c, const QString &tabla, int nroInterno, const Origen &o,
                    int idLista) {
    const Vendedor &v = vendedor(o.vendedor);
    for (const Linea &l : o.lineas) {
        const Producto &p = producto(l.producto);
        const Impuesto &i = impuesto(p.impuesto);
        const long long precio = precioEnLista(p, idLista);
        // Values passed to importe are scaled to hundredths: 5 units go in as 500, and a rate of
        // 210 thousandths goes in as 2100, that is 21.00 percent.
        insertar(c, tabla,
                 {{"NroInterno", nroInterno},
                  {"IdProducto", p.id},
                  {"IdCombinacion", 0},
                  {"Detalle", QString::fromUtf8(p.nombre)},
                  {"Unidad", 1.0},
                  {"Cantidad", importe(l.cantidad * 100LL)},
                  {"PRECIO", importe(precio)},
                  {"Descuento", importe(l.descuento * 100LL)},
                  {"DescuentoTexto", l.descuento ? QString::number(l.descuento) : QString()},
                  {"Importe", importe(importeLinea(precio, l))},
                  {"Unidad_1", 0.0},
                  {"Comision", importe(v.comisionCentesimos)},
                  {"Alic_IVA", importe(i.alicuotaMilesimos * 10LL)},
                  {"GNE", i.gne},
                  {"Cuenta_IVA", ""},
                  {"Despacho", ""},
                  {"Entregado", importe(l.entregado * 100LL)}});
    }
}

// Counter rows: the last number of every series used, the invoice series still unused, and the
// lock row of the whole database.
void escribirNumeradores(platform::db::Connection &c, const std::vector<Origen> &lista) {
    std::map<std::tuple<int, int, QString>, int> ultimos;
    for (const Origen &o : lista) {
        const QString clave = prefijo(o.tipo) + '-' + letra(o) + '-' +
                              QString::number(boca(o.empresa, o.sucursal)).rightJustified(4, '0');
        int &ultimo = ultimos[{o.empresa, o.sucursal, clave}];
        // The maximum is taken because the list need not be in number order within a series. A
        // series seen for the first time starts from the 0 that the map creates.
        ultimo = std::max(ultimo, o.numero);
    }
    // try_emplace leaves a series that already has a last number untouched and adds the others at
    // 0. Running this before the loop over the vouchers would give the same rows, but plain
    // assignment here would reset used series.
    for (const Empresa &e : empresas())
        for (const Sucursal &s : e.sucursales)
            for (const char *serie : {"FAC-A-", "FAC-B-"})
                ultimos.try_emplace(
                    {e.codigo, s.codigo,
                     QString::fromLatin1(serie) + QString::number(s.boca).rightJustified(4, '0')},
                    0);
    for (const auto &[clave, numero] : ultimos)
        insertar(c, "xNumeradores",
                 {{"LockedText", std::get<2>(clave)},
                  {"Numerador", numero},
                  {"Empresa", std::get<0>(clave)},
                  {"Sucursal", std::get<1>(clave)}});
    insertar(c, "xNumeradores", {{"LockedText", "BLOQUEO"}, {"Numerador", 1}});
}

}  // namespace

void cargarComprobantes(platform::db::Connection &connection) {
    // All the lists are joined before numbering, since links may cross from one to another and the
    // counters need the highest number over all of them. The order of the appends fixes the
    // internal numbers.
    std::vector<Origen> lista = origenes();
    for (Origen &o : comprobantesEncadenados()) lista.push_back(std::move(o));
    for (Origen &o : facturasParaImprimir()) lista.push_back(std::move(o));
    for (Origen &o : pedidosDosFilas()) lista.push_back(std::move(o));
    const NumerosInternos numeros = numerarInternos(lista);
    for (const Origen &o : lista) {
        const int nroInterno = numeros.at({o.tipo, o.empresa, o.sucursal, o.numero});
        const Empresa &e = empresa(o.empresa);
        // The chosen price list goes to the totals, the header and the lines alike, which keeps
        // IdLista and the amounts in step.
        const int idLista = o.listaSecundaria ? e.listaSecundaria : e.listaPrincipal;
        const QString tabla =
            enFacturas(o.tipo) ? QStringLiteral("Facturas") : QStringLiteral("Presupuestos");
        escribirCabecera(connection, tabla, nroInterno, o, idLista, calcularTotales(o, idLista), numeros);
        escribirLineas(connection, tabla + QStringLiteral("_Articulos"), nroInterno, o, idLista);
        // Both tables have a row numbered 1, so the table test is needed too. The match is
        // delivery note 1201 of company 1, branch 3, the first entry of its table.
        if (enFacturas(o.tipo) && nroInterno == 1)
            insertar(connection, "DomiciliosEntrega",
                     {{"NroInterno", nroInterno},
                      {"Tabla", "F"},
                      {"Domicilio", QString::fromUtf8("Depósito: Av. Presidente Perón 5120, Rosario")}});
    }
    escribirNumeradores(connection, lista);
}

}  // namespace demo
