/*
 * Adds the surcharge to a voucher already saved and supplies the link text to its origin.
 * AplicarRecargo works on the stored voucher, since it finds the amount by NroInterno, so it has
 * to run after the save; the text from Anterior is needed earlier, with the header.
 */
#include "generation/RecargoCadena.h"

#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/EnlaceComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

namespace RecargoCadena {

namespace {

QString Tabla(bool enPresupuestos) {
    return enPresupuestos ? EnlaceComprobante::TablaPresupuestos : EnlaceComprobante::TablaFacturas;
}

}  // namespace

bool ConRecargo(const QString &categoria) {
    return categoria.toUpper() == QLatin1String("R/");
}

void AplicarRecargo(platform::db::Connection &principal, std::int32_t nroInterno, bool enPresupuestos,
                    const QString &porcentaje) {
    // Leaves before the amount is worked out, so nothing is read or written.
    if (!platform::IsNumeric(porcentaje)) return;
    const platform::Currency p = platform::CCur(porcentaje);
    platform::Currency gravado, neto;
    // The call asks for gravado and neto, but only the amount it returns is used here.
    const platform::Currency monto = basfnMontoComprobante::fnMontoComprobante(
        nroInterno, true, enPresupuestos, false, true, true, true, true, gravado, neto, true, true);
    // The product comes before the division: 10 percent of 250 is 2500 / 100 = 25.
    const platform::Currency recargo = p * monto / 100;
    // RecargoTotal is written as text made from the converted percentage, not from the typed
    // string. One statement sets the three columns, so they change together.
    principal.execute(QStringLiteral("UPDATE ") + Tabla(enPresupuestos) +
                      QStringLiteral(" SET RecargoTotal = ") + SqlCorrida::Texto(platform::CStr(p)) +
                      QStringLiteral(", RecargoPorc = ") + SqlCorrida::Monto(p) +
                      QStringLiteral(", RecargoMonto = ") + SqlCorrida::Monto(recargo) +
                      QStringLiteral(" WHERE NroInterno = ") + SqlCorrida::Numero(nroInterno));
}

bool ConCadena(std::int32_t tipoOrigen) {
    return tipoOrigen == 10 || tipoOrigen == 13 || tipoOrigen == 14 || tipoOrigen == 15;
}

QString Anterior(std::int32_t origen) {
    return EnlaceComprobante::Texto(QStringLiteral("P"), origen);
}

}  // namespace RecargoCadena
