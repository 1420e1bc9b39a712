// The demo's ledgers as an office finds them on the first day with the program: each customer and
// supplier account with its opening balance, each branch's cash register with the money it started
// with, and what the demo's stored invoices and notes posted when they were written. What the
// generated vouchers post comes on top.
#include "common/basVornCommonCodigos.h"
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace demo {

namespace {

const QDateTime kApertura(QDate(2026, 11, 1), QTime(0, 0));
const QDateTime kAlta(QDate(2026, 11, 2), QTime(9, 0));
constexpr int kUsuario = 1;
constexpr int kCuentaVentas = 1;
constexpr int kMonedaPesos = 1;

struct SaldoInicial {
    int cliente;
    qint64 centavos;  // what the customer owes, or what the business owes the supplier
};

// The final consumers buy in cash and have no account.
const SaldoInicial kSaldos[] = {
    {1, 18540000}, {2, 4275050}, {3, 960000},  {5, 1230000}, {6, 125000000},
    {7, 35690000}, {8, 1824000}, {9, 6400000}, {11, 987025}, {12, 84231580},
};

struct CajaInicial {
    int empresa;
    int sucursal;
    qint64 centavos;
};

const CajaInicial kCajas[] = {{1, 2, 15000000}, {1, 3, 8000000}, {4, 5, 12000000}, {4, 6, 4500000}};

// The branch an account is kept in: its company's first.
int sucursalDe(const Cliente &k) {
    return empresa(k.empresa).sucursales[0].codigo;
}

// One movement as the voucher writer posts it: the amount on the side its operation takes.
struct Movimiento {
    int id;
    int cliente;
    QString operacion;
    QDateTime fecha, vencimiento;
    int empresa, sucursal;
    int factura;
    qint64 centavos;
    bool saldoInicial;
};

void insertarCtaCte(platform::db::Connection &c, const Movimiento &m) {
    const bool alDebe = m.operacion == QLatin1String("DC") || m.operacion == QLatin1String("CP");
    insertar(c, "CtaCte",
             {{"IdCtaCte", m.id},
              {"IdCliente", m.cliente},
              {"Operacion", m.operacion},
              {"Fecha", m.fecha},
              {"Empresa", m.empresa},
              {"Sucursal", m.sucursal},
              {"FechaDeuda", m.vencimiento},
              {"FechaVencimiento", m.vencimiento},
              {"Cuota", m.saldoInicial ? 0 : 1},
              {"IdFactura", m.factura},
              {"IdFactura2", 0},
              {"IdCobroPago", 0},
              {"IdCobroPago2", 0},
              {"Debe", importe(alDebe ? m.centavos : 0)},
              {"Haber", importe(alDebe ? 0 : m.centavos)},
              {"Obs", m.saldoInicial ? QStringLiteral("Saldo inicial") : QString()},
              {"InteresMonto", importe(0)},
              {"Anulado", "N"},
              {"SaldoInicial", m.saldoInicial ? QVariant(QStringLiteral("S")) : QVariant()},
              {"Moneda", kMonedaPesos},
              {"MonedaCotizacion", importe(100)}});
}

void cargarSaldosIniciales(platform::db::Connection &c) {
    int id = 0;
    for (const SaldoInicial &s : kSaldos) {
        const Cliente &k = cliente(s.cliente);
        const bool proveedor = QLatin1String(k.tipo) == QLatin1String("P");
        insertarCtaCte(c, {++id, k.id, proveedor ? QStringLiteral("DP") : QStringLiteral("DC"), kApertura,
                           kApertura, k.empresa, sucursalDe(k), 0, s.centavos, true});
    }
}

void cargarCajas(platform::db::Connection &c) {
    int codigo = 0;
    for (const CajaInicial &k : kCajas)
        insertar(c, "Caja",
                 {{"CodCaja", ++codigo},
                  {"Empresa", k.empresa},
                  {"Sucursal", k.sucursal},
                  {"Fecha", kApertura},
                  {"Hora", QDateTime(kApertura.date(), QTime(8, 0))},
                  {"IdCuenta", kCuentaVentas},
                  {"Concepto", "Saldo inicial de caja"},
                  {"Ingresos", importe(k.centavos)},
                  {"Egresos", importe(0)},
                  {"Tipo", "M"},
                  {"IdFactura", -1},
                  {"IdCobroPago", -1},
                  {"IdMedioPago", 0},
                  {"IdVendedor", -1},
                  {"Moneda", kMonedaPesos},
                  {"CotizacionMoneda", importe(100)},
                  {"NroCaja", 0},
                  {"FechaALTA", kAlta},
                  {"UserALTA", kUsuario},
                  {"FechaMOD", kAlta},
                  {"UserMOD", kUsuario}});
}

int ultimaClave(platform::db::Connection &c, const char *columna, const char *tabla) {
    const platform::db::QueryResult r = c.driver().query(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(columna), QLatin1String(tabla)));
    return r.rows.empty() ? 0 : r.rows.front().front().toInt();
}

// Each stored invoice or note on current-account terms posts its total on its side of the account.
void cargarMovimientosDeComprobantes(platform::db::Connection &c) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT NroInterno, Tipo, Fecha, Vencimiento1, Empresa, Sucursal, IdCliente, "
                           "MontoComprobante FROM Facturas WHERE condicion = 2 ORDER BY NroInterno"),
            c);
    int id = ultimaClave(c, "IdCtaCte", "CtaCte");
    for (; !rs.EOF_(); rs.moveNext()) {
        const QString operacion = basVornCommon::OperacionCtaCteDeTipo(
            static_cast<short>(rs.value(QStringLiteral("Tipo")).toInt()));
        if (operacion.isEmpty()) continue;
        const QVariant vencimiento = rs.value(QStringLiteral("Vencimiento1"));
        insertarCtaCte(
            c, {++id, rs.value(QStringLiteral("IdCliente")).toInt(), operacion,
                rs.value(QStringLiteral("Fecha")).toDateTime(), vencimiento.toDateTime(),
                rs.value(QStringLiteral("Empresa")).toInt(), rs.value(QStringLiteral("Sucursal")).toInt(),
                rs.value(QStringLiteral("NroInterno")).toInt(),
                qRound64(rs.value(QStringLiteral("MontoComprobante")).toDouble() * 100), false});
    }
}

}  // namespace

void cargarCuentas(platform::db::Connection &connection) {
    cargarSaldosIniciales(connection);
    cargarCajas(connection);
    cargarMovimientosDeComprobantes(connection);
}

}  // namespace demo
