#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace platform::db {
class Connection;
}

// Small tools for writing the demo rows: values are bound as parameters, never pasted into SQL.
namespace demo {

using Valores = std::initializer_list<std::pair<const char *, QVariant>>;

// The demo's vouchers and movements are written as of November 2026, the newest origin voucher on
// the 27th. A demo made for use moves every date it writes by whole days so that this voucher is
// dated `hoy` and the others keep their distance to it: the search windows, which open on the
// current month up to today, then list the newest ones. Tests leave it unset and get the dates as
// written.
void fecharRespectoDe(const QDate &hoy);
// The days dates move; 0 unless fecharRespectoDe was called.
qint64 diasDesplazados();

// Inserts one row with the given columns; dates move by diasDesplazados().
void insertar(platform::db::Connection &connection, const QString &tabla, Valores valores);

// A money amount given in centavos, as the database layer binds money: a double that the drivers
// store rounded to four decimals. Every sum and rounding of the demo is done in whole centavos first.
QVariant importe(qint64 centavos);

// Rounds num / den to the nearest whole number, halves away from zero (den > 0).
qint64 dividirRedondeando(qint64 num, qint64 den);

// The CUIT "XX-XXXXXXXX-D" for the ten digits of type and number, with its check digit; throws
// std::invalid_argument when those ten digits admit no check digit (the remainder gives 10).
QString cuit(const QString &tipoYNumero);

}  // namespace demo
