#pragma once

#include "platform/runtime/Currency.h"

#include <QVariant>

namespace platform::db {
class Recordset;
}

// Values of the rows the run reads, as its statements and vouchers take them.
namespace CamposCorrida {

// The amount in a field of the current row; a Null reads as porDefecto.
platform::Currency Monto(platform::db::Recordset &fila, const QString &campo, const char *porDefecto = "0");
// The amount of a value as the run has always taken it: through its text (CStr, then CCur of the
// text), a Null as porDefecto. Numbers whose text holds them whole skip the text.
platform::Currency Monto(const QVariant &valor, const char *porDefecto = "0");

}  // namespace CamposCorrida
