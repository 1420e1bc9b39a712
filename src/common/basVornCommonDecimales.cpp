/*
 * Turns the decimal counts for quantities, prices, general figures and units into number masks and
 * keeps both in the session state. EstablecerDecimales writes counts and masks together, so each
 * mask agrees with its count; changing a count directly in the session would leave its mask
 * behind. The accessors only read the session, and those of the masks return references into it,
 * so a reference that is held shows later changes.
 */
#include "common/basVornCommonDecimales.h"

#include "session/EstadoSesion.h"

#include <algorithm>

namespace basVornCommon {

// With 2 decimals the mask is "##########,##0.00"; with 0 or -1 it ends at the point, because the
// clamp keeps the repeat count from going negative.
QString MascaraNumero(short decimales) {
    return QStringLiteral("##########,##0.") + QString(std::max<short>(decimales, 0), '0');
}

void EstablecerDecimales(short decimalesCantidad, short decimalesPrecio, short decimales,
                         short decimalesUnidades) {
    mMainTramvale::EstadoSesion &s = mMainTramvale::Sesion();
    s.DecimalesCantidad = decimalesCantidad;
    s.DecimalesPrecio = decimalesPrecio;
    s.Decimales = decimales;
    s.DecimalesUnidades = decimalesUnidades;
    // Whole quantities are shown without grouping or decimal point; the other masks keep the
    // trailing point even with no decimals.
    s.FormatoCantidad =
        decimalesCantidad > 0 ? MascaraNumero(decimalesCantidad) : QStringLiteral("##########");
    s.FormatoPrecio = MascaraNumero(decimalesPrecio);
    s.FormatoGeneral = MascaraNumero(decimales);
    s.FormatoUnidades = MascaraNumero(decimalesUnidades);
}

short DecimalesCantidad() {
    return static_cast<short>(mMainTramvale::Sesion().DecimalesCantidad);
}
short DecimalesPrecio() {
    return static_cast<short>(mMainTramvale::Sesion().DecimalesPrecio);
}
short Decimales() {
    return static_cast<short>(mMainTramvale::Sesion().Decimales);
}
short DecimalesUnidades() {
    return static_cast<short>(mMainTramvale::Sesion().DecimalesUnidades);
}

const QString &FormatoCantidad() {
    return mMainTramvale::Sesion().FormatoCantidad;
}
const QString &FormatoPrecio() {
    return mMainTramvale::Sesion().FormatoPrecio;
}
const QString &FormatoGeneral() {
    return mMainTramvale::Sesion().FormatoGeneral;
}
const QString &FormatoUnidades() {
    return mMainTramvale::Sesion().FormatoUnidades;
}

}  // namespace basVornCommon
