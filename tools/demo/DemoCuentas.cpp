// The demo's ledgers as an office finds them on the first day with the program: each customer and
// supplier account with its opening balance and each branch's cash register with the money it
// started with. The stored vouchers' own movements are written with them; what the generated
// vouchers post comes on top. Keys follow those already written.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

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

int ultimaClave(platform::db::Connection &c, const char *columna, const char *tabla) {
    const platform::db::QueryResult r = c.driver().query(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(columna), QLatin1String(tabla)));
    return r.rows.empty() ? 0 : r.rows.front().front().toInt();
}

void cargarSaldosIniciales(platform::db::Connection &c) {
    int id = ultimaClave(c, "IdCtaCte", "CtaCte");
    for (const SaldoInicial &s : kSaldos) {
        const Cliente &k = cliente(s.cliente);
        const bool proveedor = QLatin1String(k.tipo) == QLatin1String("P");
        insertar(c, "CtaCte",
                 {{"IdCtaCte", ++id},
                  {"IdCliente", k.id},
                  {"Operacion", proveedor ? "DP" : "DC"},
                  {"Fecha", kApertura},
                  {"Empresa", k.empresa},
                  {"Sucursal", sucursalDe(k)},
                  {"FechaDeuda", kApertura},
                  {"FechaVencimiento", kApertura},
                  {"Cuota", 0},
                  {"IdFactura", 0},
                  {"IdFactura2", 0},
                  {"IdCobroPago", 0},
                  {"IdCobroPago2", 0},
                  {"Debe", importe(proveedor ? 0 : s.centavos)},
                  {"Haber", importe(proveedor ? s.centavos : 0)},
                  {"Obs", "Saldo inicial"},
                  {"InteresMonto", importe(0)},
                  {"Anulado", "N"},
                  {"SaldoInicial", "S"},
                  {"Moneda", kMonedaPesos},
                  {"MonedaCotizacion", importe(100)}});
    }
}

void cargarCajas(platform::db::Connection &c) {
    int codigo = ultimaClave(c, "CodCaja", "Caja");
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

}  // namespace

void cargarCuentas(platform::db::Connection &connection) {
    cargarSaldosIniciales(connection);
    cargarCajas(connection);
}

}  // namespace demo
