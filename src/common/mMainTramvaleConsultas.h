#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// Look-ups of the start-up module over the family database (run untranslated).
namespace mMainTramvale {

// `Simbolo` of the currency in `Monedas`; "" when the row is missing, the value is Null or the
// query fails (the failure is passed over and left in the error state).
QString SimboloMoneda(platform::db::Connection &conexionPrincipal, int codigoMoneda);
// The same on the session's ConexionPrincipal; "" while it is not open.
QString SimboloMoneda(int codigoMoneda);

// True when the company keeps a customers' additional field whose name begins, in any case, with
// "DOMICILIOENTREGA". A failure reaches the caller.
bool UsaDomicilioEntrega(platform::db::Connection &conexionPrincipal, long empresaActual);
// The same for the session's ConexionPrincipal and EmpresaActual.
bool UsaDomicilioEntrega();

}  // namespace mMainTramvale
