#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace platform::db {
class Connection;
}

// The billing analysis: the run's work table Tramelo regrouped per product, with the quantities
// of the period's purchase and sale invoices (less their credit notes) split by letter X or not,
// and the quantity still to invoice. The sums are read on ConexionPrincipal over every company and
// branch; Tramelo and its scratch copy Tramelo2 live in the temporary database of the connection
// given.
namespace AnalisisFacturacion {

// The quantity rule as the review window shows it, from the top.
inline const std::array<QString, 4> LeyendaRegla = {
    QStringLiteral("Si FC_A - FV_A = 0 -> Devuelvo 0"),
    QStringLiteral("Si FC_A - FV_A < 0 -> Devuelvo FC_A - FV_A"),
    QStringLiteral("Si (FC_A - FV_A) < FV_X -> Devuelvo FC_A - FV_A"),
    QStringLiteral("Si (FC_A - FV_A) >= FV_X -> Devuelvo FV_X"),
};

// A product's sums in the period: ComprasA purchase invoices (type 0) less credit notes of type 6,
// VentasA sale invoices (type 1) less credit notes of type 3, both of letters other than X;
// VentasX the same sales of letter X; ComprasX purchase invoices of letter X alone.
struct Sumas {
    platform::Currency ComprasA;
    platform::Currency VentasA;
    platform::Currency VentasX;
    platform::Currency ComprasX;
};

struct Resultado {
    Sumas sumas;
    bool Borrar = false;  // nothing to invoice: the product's rows leave Tramelo
    platform::Currency Cantidad;
};

// With x = ComprasA - VentasA: 0 deletes; a negative x, or one below VentasX, is the quantity;
// otherwise VentasX. Exact to four decimals.
Resultado CantidadAFacturar(const Sumas &sumas);

// The sums of each product in the period, both ends included. Vouchers annulled ("S") do not
// count; a Null Anulada counts as not annulled. A product without lines has no entry. Failures
// reach the caller.
std::map<std::int32_t, Sumas> SumasDelPeriodo(const QDateTime &desde, const QDateTime &hasta,
                                              const std::vector<std::int32_t> &productos);

// The four sums and the quantity of one product; the period as date texts. Error 13 for a text
// that is not a date; other failures reach the caller too.
Resultado CalcularCantidadAnalisis(const QString &fechaDesde, const QString &fechaHasta,
                                   std::int32_t IdProducto);

// Regroups Tramelo into one row per product, rate, detail, code, type and customer with the
// quantities added up, adds the sum columns and writes into each row its product's sums and
// quantity to invoice, deleting the rows with nothing to invoice; progress goes to the first panel
// of the main window's status bar. False when a failure stopped it: the user was told and Tramelo
// is either as it came or regrouped without sums.
bool AnalizarFacturacion(platform::db::Connection &trabajo, const QString &fechaDesde,
                         const QString &fechaHasta);

// The rubro rebuild: Tramelo becomes one row per product with its sums, its current name as
// Detalle and the ids and names of its rubro and sub-rubro; every other column, the marks and the
// prices among them, is Null. False when a failure stopped it: the user was told and Tramelo is as
// it came.
bool AgregarRubros(platform::db::Connection &trabajo);

}  // namespace AnalisisFacturacion
