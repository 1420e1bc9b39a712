#include "common/basVornCommonDecimales.h"

#include <algorithm>

namespace basVornCommon {

namespace {

struct Mascaras {
    short decimalesCantidad = 0;
    short decimalesPrecio = 0;
    short decimales = 0;
    short decimalesUnidades = 0;
    QString formatoCantidad;
    QString formatoPrecio;
    QString formatoGeneral;
    QString formatoUnidades;
};

Mascaras &mascaras() {
    static Mascaras m;
    return m;
}

}  // namespace

QString MascaraNumero(short decimales) {
    return QStringLiteral("##########,##0.") + QString(std::max<short>(decimales, 0), '0');
}

void EstablecerDecimales(short decimalesCantidad, short decimalesPrecio, short decimales,
                         short decimalesUnidades) {
    Mascaras &m = mascaras();
    m.decimalesCantidad = decimalesCantidad;
    m.decimalesPrecio = decimalesPrecio;
    m.decimales = decimales;
    m.decimalesUnidades = decimalesUnidades;
    // Whole quantities are shown without grouping or decimal point; the other masks keep the
    // trailing point even with no decimals.
    m.formatoCantidad =
        decimalesCantidad > 0 ? MascaraNumero(decimalesCantidad) : QStringLiteral("##########");
    m.formatoPrecio = MascaraNumero(decimalesPrecio);
    m.formatoGeneral = MascaraNumero(decimales);
    m.formatoUnidades = MascaraNumero(decimalesUnidades);
}

short DecimalesCantidad() {
    return mascaras().decimalesCantidad;
}
short DecimalesPrecio() {
    return mascaras().decimalesPrecio;
}
short Decimales() {
    return mascaras().decimales;
}
short DecimalesUnidades() {
    return mascaras().decimalesUnidades;
}

const QString &FormatoCantidad() {
    return mascaras().formatoCantidad;
}
const QString &FormatoPrecio() {
    return mascaras().formatoPrecio;
}
const QString &FormatoGeneral() {
    return mascaras().formatoGeneral;
}
const QString &FormatoUnidades() {
    return mascaras().formatoUnidades;
}

}  // namespace basVornCommon
