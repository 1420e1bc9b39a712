#pragma once

#include <QString>

// The decimal counts of the option table and the four number masks built from them, set once at
// start-up and kept in the session state (mMainTramvale::Sesion()). Until then the counts are 0 and
// the masks empty. The accessors read the session state.
namespace basVornCommon {

void EstablecerDecimales(short decimalesCantidad, short decimalesPrecio, short decimales,
                         short decimalesUnidades);

short DecimalesCantidad();
short DecimalesPrecio();
short Decimales();
short DecimalesUnidades();

const QString &FormatoCantidad();
const QString &FormatoPrecio();
const QString &FormatoGeneral();
const QString &FormatoUnidades();

// "##########,##0." followed by `decimales` zeros; a negative count counts as 0.
QString MascaraNumero(short decimales);

}  // namespace basVornCommon
