/*
 * Holds the installed writer in a function-local static, so it exists from first use, whichever
 * start-up code runs first.
 */
#include "session/AvisoEspera.h"

namespace mMainTramvale {

namespace {
EscritorDetalleEspera &escritor() {
    static EscritorDetalleEspera actual;
    return actual;
}
}  // namespace

void EstablecerDetalleEspera(EscritorDetalleEspera nuevo) {
    escritor() = std::move(nuevo);
}

void MostrarDetalleEspera(const QString &texto) {
    if (escritor()) escritor()(texto);
}

}  // namespace mMainTramvale
