// The demo's ledgers as an office finds them on the first day with the program: each customer and
// supplier account with its opening balance, each branch's cash register with the money it
// started with, and the first receipts and payment order of the 3rd, paid in cash, cheques, card
// and bank deposits. The stored vouchers' own movements are written with them; what the generated
// vouchers post comes on top. Keys follow those already written.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <iterator>

namespace demo {

namespace {

// Midnight of the 1st dates the opening balances and the opening cash, two days before the
// receipts, so a ledger sorted by date starts with them.
const QDateTime kApertura(QDate(2026, 11, 1), QTime(0, 0));
const QDateTime kAlta(QDate(2026, 11, 2), QTime(9, 0));
constexpr int kUsuario = 1;
constexpr int kCuentaVentas = 1;
constexpr int kMonedaPesos = 1;

// The amount is always positive; the customer's type decides in cargarSaldosIniciales whether it
// becomes a debit or a credit.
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

// One row per branch of the catalogue; a branch added there starts without opening cash unless it
// gets a row here as well.
const CajaInicial kCajas[] = {{1, 2, 15000000}, {1, 3, 8000000}, {4, 5, 12000000}, {4, 6, 4500000}};

// The branch an account is kept in: its company's first.
int sucursalDe(const Cliente &k) {
    // Company 1 gives branch 2 and company 4 branch 5, so balances and receipts never fall in
    // branches 3 or 6, although those have cash of their own.
    return empresa(k.empresa).sucursales[0].codigo;
}

// Column and table are pasted into the SQL text, so pass only fixed identifiers. Callers add 1
// before using the result.
int ultimaClave(platform::db::Connection &c, const char *columna, const char *tabla) {
    const platform::db::QueryResult r = c.driver().query(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(columna), QLatin1String(tabla)));
    return r.rows.empty() ? 0 : r.rows.front().front().toInt();
}

void cargarSaldosIniciales(platform::db::Connection &c) {
    int id = ultimaClave(c, "IdCtaCte", "CtaCte");
    for (const SaldoInicial &s : kSaldos) {
        const Cliente &k = cliente(s.cliente);
        // What a customer owes goes to Debe under DC, what is owed to a supplier goes to Haber
        // under DP. Receipts and payments later post to the opposite side, which is how they bring
        // the balance down.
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
    // Continues from the last key, and cargarRecibos reads the maximum again afterwards. From an
    // empty table the four openings take 1 to 4 and the first receipt's cash row takes 5.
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

// The position in this list is the IdMedioPago, both in the Medios_Pago table and in each payment
// row. Moving an entry would rename payments already written.
const char *const kMediosPago[] = {"Efectivo",           "Dólares", "Cheque",
                                   "Tarjeta de Crédito", "Tickets", "Depósito / Transferencia"};
// The values are indexes into kMediosPago, so they must follow its order. Only the means the demo
// receipts use have a name here.
enum Medio { Efectivo = 0, Cheque = 2, Tarjeta = 3, Deposito = 5 };

const QDateTime kCobranza(QDate(2026, 11, 3), QTime(0, 0));
// Serves both as the time of the cash movement and as the creation stamp of the rows the receipts
// write.
const QDateTime kAltaCobranza(QDate(2026, 11, 3), QTime(11, 15));
constexpr int kCuentaPagos = 2;
// Must be the IdCuenta of a row cargarRecibos adds to MovimientosBancoCuentas, as every bank
// movement here points to it.
constexpr int kCuentaBancaria = 1;

struct MedioDemo {
    Medio medio;
    qint64 centavos;
    const char *detalle;  // the cheque's number, the card's code or the bank's operation
};

// Type 9 reverses the direction of the money throughout: cash, bank and account rows swap their
// sides. Numbers run separately for each type, so receipt 1 and payment order 1 coexist.
struct ReciboDemo {
    int tipo;  // 8 receipt, 9 payment order
    int cliente;
    int numero;
    const char *obs;
    // Both places must be filled. A missing second one would be zero-initialised, which reads as
    // Efectivo, and would write a payment and a cash row of 0.
    MedioDemo medios[2];
};

// Each settles the opening balance of its account, or part of it.
const ReciboDemo kRecibos[] = {
    {8, 2, 1, "Cancela saldo", {{Efectivo, 1275050, ""}, {Cheque, 3000000, "00452187"}}},
    {8, 3, 2, "Cancela saldo", {{Tarjeta, 460000, "VISA"}, {Deposito, 500000, "TRF 88213"}}},
    {8, 5, 3, "Pago a cuenta", {{Efectivo, 230000, ""}, {Cheque, 1000000, "10293847"}}},
    {9, 6, 1, "Pago a cuenta", {{Cheque, 20000000, "00000001"}, {Deposito, 5000000, "TRF 90114"}}},
};

// The last key used in each table, shared by reference through the whole load: a row's key is
// obtained by incrementing its member first. All are int, so a change in the order of the members
// must be repeated in the initialiser in cargarRecibos, which would otherwise still compile.
struct Claves {
    int cobroPago, detalle, medio, caja, cheque, banco, ctaCte;
};

// Writes one means of payment and the rows it needs. Cash makes a Caja row; a card adds a card
// slip to that. A deposit makes a bank movement and a deposit row. A customer's cheque only enters
// the cheque register, while one of our own also makes a bank movement. The caller must have
// advanced id.cobroPago and id.detalle already, since the rows link to the current values.
void cargarMedioDemo(platform::db::Connection &c, const ReciboDemo &r, const Cliente &k, const MedioDemo &m,
                     Claves &id) {
    const bool pago = r.tipo == 9;
    const int sucursal = sucursalDe(k);
    ++id.medio;
    // Stays 0 for cheques and deposits, which do not pass through the cash register, and is stored
    // so in IdCaja.
    int caja = 0;
    if (m.medio == Efectivo || m.medio == Tarjeta) {
        caja = ++id.caja;
        // The concept reads like "COB X 0001 00000001 - Efectivo - (name)", cut at 150 characters.
        // Means and name are filled in by a single arg() call, so a percent sign in a name is not
        // taken for a placeholder.
        insertar(c, "Caja",
                 {{"CodCaja", caja},
                  {"Empresa", k.empresa},
                  {"Sucursal", sucursal},
                  {"Fecha", kCobranza},
                  {"Hora", kAltaCobranza},
                  {"IdCuenta", pago ? kCuentaPagos : kCuentaVentas},
                  {"Concepto", QStringLiteral("%1 X 0001 %2 - %3 - (%4)")
                                   .arg(pago ? "PAG" : "COB")
                                   .arg(r.numero, 8, 10, QLatin1Char('0'))
                                   .arg(QString::fromUtf8(kMediosPago[m.medio]), QString::fromUtf8(k.nombre))
                                   .left(150)},
                  {"Ingresos", importe(pago ? 0 : m.centavos)},
                  {"Egresos", importe(pago ? m.centavos : 0)},
                  {"Tipo", "A"},
                  {"IdFactura", -1},
                  {"IdCobroPago", id.cobroPago},
                  {"IdMedioPago", int(m.medio)},
                  {"IdVendedor", -1},
                  {"Moneda", kMonedaPesos},
                  {"CotizacionMoneda", importe(100)},
                  {"NroCaja", 1},
                  {"FechaALTA", kAltaCobranza},
                  {"UserALTA", kUsuario},
                  {"FechaMOD", kAltaCobranza},
                  {"UserMOD", kUsuario}});
    }
    // Written after the cash row because it stores that row's key; IdDetalle ties it to the
    // receipt's single imputation.
    insertar(c, "CobrosPagos_Medios",
             {{"IdMedio", id.medio},
              {"IdCobroPago", id.cobroPago},
              {"IdMedioPago", int(m.medio)},
              {"IdCaja", caja},
              {"Importe", importe(m.centavos)},
              {"CodMoneda", kMonedaPesos},
              {"Cotizacion", importe(100)},
              {"IdDetalle", id.detalle}});
    int movimiento = 0;
    // A customer's cheque is left out: it has not reached the bank yet. The movement's key is kept
    // for the cheque or deposit row below, and stays 0 when there is none.
    if (m.medio == Deposito || (m.medio == Cheque && pago)) {
        movimiento = ++id.banco;
        // Debe is money coming into the bank account and Haber money leaving it. A deposit is
        // dated the same day, a cheque of our own is debited two days later, on the 5th.
        insertar(c, "MovimientosBanco",
                 {{"IdMovBanco", movimiento},
                  {"CodCaja", 0},
                  {"CodBanco", "011"},
                  {"Empresa", k.empresa},
                  {"Sucursal", sucursal},
                  {"Fecha", kCobranza},
                  {"IdCuentaBancaria", kCuentaBancaria},
                  {"CodOperacion", 1},
                  {"FechaDebCred", kCobranza.addDays(m.medio == Cheque ? 2 : 0)},
                  {"Descripcion",
                   QStringLiteral("%1 %2").arg(QString::fromUtf8(m.detalle), QString::fromUtf8(k.nombre))},
                  {"Debe", importe(pago ? 0 : m.centavos)},
                  {"Haber", importe(pago ? m.centavos : 0)},
                  {"Conciliado", 0},
                  {"Tipo", m.medio == Cheque ? "CH" : "DEP"},
                  {"NroCheque", m.medio == Cheque ? m.detalle : ""},
                  {"FechaALTA", kAltaCobranza},
                  {"UserALTA", kUsuario},
                  {"FechaMOD", kAltaCobranza},
                  {"UserMOD", kUsuario}});
    }
    // The states 5 and 0 are those cargarEstadosDeCheques names PROPIO and CARTERA. EnBanco holds
    // the bank movement of our own cheque and 0 for a customer's, and the due date falls 30 days
    // after issue, on 3 December.
    if (m.medio == Cheque)
        // A customer's cheque waits in the portfolio; the payment's is one of our own, issued.
        insertar(c, "RegistroCheques",
                 {{"ChNroInterno", ++id.cheque},
                  {"IdCobroPago", id.cobroPago},
                  {"IdMedio", id.medio},
                  {"ChFechaIngreso", kCobranza},
                  {"ChBanco", 11},
                  {"ChNumero", m.detalle},
                  {"ChDiferido", "N"},
                  {"ChFechaEmision", kCobranza},
                  {"ChFechaVencimiento", kCobranza.addDays(30)},
                  {"ChOrigen", pago ? "C" : "R"},
                  {"ChEstado", pago ? 5 : 0},
                  {"ChClearing", 48},
                  {"Importe", importe(m.centavos)},
                  {"ChPropio", pago ? "S" : "N"},
                  {"EnCaja", pago ? 0 : 1},
                  {"IdCliente", k.id},
                  {"IngresoManual", "N"},
                  {"Empresa", k.empresa},
                  {"Sucursal", sucursal},
                  {"EnBanco", movimiento},
                  {"FechaALTA", kAltaCobranza},
                  {"UserALTA", kUsuario},
                  {"FechaMOD", kAltaCobranza},
                  {"UserMOD", kUsuario}});
    // Cash and cheques are complete at this point.
    if (m.medio != Tarjeta && m.medio != Deposito) return;
    // A card slip names its card, a deposit the bank movement it made.
    const bool tarjeta = m.medio == Tarjeta;
    // The two tables share every column but one, so the table, that column's name and its value
    // are chosen together; changing one of the three alone would break the insert or the link.
    insertar(c, tarjeta ? "RegistroTarjetasCredito" : "RegistroDepositos",
             {{"IdCobroPago", id.cobroPago},
              {tarjeta ? "TarjCodigo" : "IdMovBanco", tarjeta ? 1 : movimiento},
              {"Importe", importe(m.centavos)},
              {"Empresa", k.empresa},
              {"Sucursal", sucursal},
              {"FechaAlta", kAltaCobranza},
              {"UserAlta", kUsuario}});
}

// Writes the receipt, its imputation and the account movement, each for the full amount, and then
// one set of rows per means of payment. The first receipt adds 1275050 and 3000000 centavos,
// exactly the 4275050 its customer owed.
void cargarRecibo(platform::db::Connection &c, const ReciboDemo &r, Claves &id) {
    const Cliente &k = cliente(r.cliente);
    const bool pago = r.tipo == 9;
    const qint64 total = r.medios[0].centavos + r.medios[1].centavos;
    // Advanced before anything is inserted: the header, the imputation, the account movement and
    // every means of payment use these same two values.
    ++id.cobroPago;
    ++id.detalle;
    insertar(c, "CobrosPagos",
             {{"IdCobroPago", id.cobroPago},
              {"Empresa", k.empresa},
              {"Sucursal", sucursalDe(k)},
              {"Tipo", r.tipo},
              {"Letra", "X"},
              {"Boca", 1},
              {"Recibo", r.numero},
              {"Fecha", kCobranza},
              {"Obs", r.obs},
              {"IdCliente", k.id},
              {"Anulado", "N"},
              {"FechaALTA", kAltaCobranza},
              {"UserALTA", kUsuario},
              {"FechaMOD", kAltaCobranza},
              {"UserMOD", kUsuario}});
    // Imputed to the opening balance, which is no voucher.
    insertar(c, "CobrosPagos_Detalles",
             {{"IdDetalle", id.detalle},
              {"FechaFac", kApertura},
              {"IdCobroPago", id.cobroPago},
              {"IdFactura", 0},
              {"Cuota", 0},
              {"Importe", importe(total)}});
    // Posts on the side opposite to the opening balance. Payment order 1 puts 25000000 in Debe
    // against an opening Haber of 125000000, leaving 100000000 owed to the supplier.
    insertar(c, "CtaCte",
             {{"IdCtaCte", ++id.ctaCte},
              {"IdCliente", k.id},
              {"Operacion", pago ? "PA" : "CO"},
              {"Fecha", kCobranza},
              {"Empresa", k.empresa},
              {"Sucursal", sucursalDe(k)},
              {"FechaDeuda", kApertura},
              {"FechaVencimiento", kApertura},
              {"Cuota", 0},
              {"IdFactura", 0},
              {"IdFactura2", 0},
              {"IdCobroPago", id.cobroPago},
              {"IdCobroPago2", 0},
              {"Debe", importe(pago ? total : 0)},
              {"Haber", importe(pago ? 0 : total)},
              {"Obs", ""},
              {"InteresMonto", importe(0)},
              {"Anulado", "N"},
              {"SaldoInicial", "N"},
              {"Moneda", kMonedaPesos},
              {"MonedaCotizacion", importe(100)}});
    // Comes last because each means refers to the receipt and imputation keys set above.
    for (const MedioDemo &m : r.medios) cargarMedioDemo(c, r, k, m, id);
}

void cargarRecibos(platform::db::Connection &c) {
    // The index is the key, so the names land on the same numbers the Medio values store.
    for (int i = 0; i < int(std::size(kMediosPago)); ++i)
        insertar(c, "Medios_Pago", {{"IdMedioPago", i}, {"Nombre", kMediosPago[i]}});
    insertar(c, "MovimientosBancoCuentas",
             {{"IdCuenta", kCuentaBancaria}, {"Descripcion", "Banco Nación Cta. Cte."}});
    insertar(c, "MovimientosBancoCuentas",
             {{"IdCuenta", 2}, {"Descripcion", "Banco Galicia Caja de Ahorro"}});
    // Read after the opening balances and cash are in the tables. Taken any earlier, the maximums
    // would miss those rows and the receipts would repeat their keys in CtaCte and Caja. From here
    // on the keys are counted in memory only.
    Claves id{ultimaClave(c, "IdCobroPago", "CobrosPagos"),
              ultimaClave(c, "IdDetalle", "CobrosPagos_Detalles"),
              ultimaClave(c, "IdMedio", "CobrosPagos_Medios"),
              ultimaClave(c, "CodCaja", "Caja"),
              ultimaClave(c, "ChNroInterno", "RegistroCheques"),
              ultimaClave(c, "IdMovBanco", "MovimientosBanco"),
              ultimaClave(c, "IdCtaCte", "CtaCte")};
    for (const ReciboDemo &r : kRecibos) cargarRecibo(c, r, id);
}

}  // namespace

// The cheque states by name, which the cash-flow totals look up.
void cargarEstadosDeCheques(platform::db::Connection &c) {
    // The demo's receipts use 0 and 5; the numbers here must stay equal to the ChEstado values
    // written with the cheques.
    const std::pair<int, const char *> estados[] = {
        {0, "CARTERA"}, {1, "DEPOSITADO"}, {2, "ACREDITADO"}, {4, "ENDOSADO"}, {5, "PROPIO"}};
    for (const auto &[estado, valor] : estados)
        insertar(c, "xEstados", {{"Tabla", "CHEQUES"}, {"Estado", estado}, {"Valor", valor}});
}

// The receipts must follow the balances and the cash, since their keys continue from those rows.
// Running it twice on one database would add the balances and receipts again, as nothing looks for
// earlier ones.
void cargarCuentas(platform::db::Connection &connection) {
    cargarEstadosDeCheques(connection);
    cargarSaldosIniciales(connection);
    cargarCajas(connection);
    cargarRecibos(connection);
}

}  // namespace demo
