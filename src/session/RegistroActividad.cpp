/*
 * Forwards each activity entry straight to one replaceable writer held in a function-local static;
 * installing an empty one silences the entries again.
 */
#include "session/RegistroActividad.h"

namespace mMainTramvale {

namespace {
EscritorActividad &escritor() {
    static EscritorActividad actual;
    return actual;
}
}  // namespace

void EstablecerEscritorActividad(EscritorActividad nuevo) {
    escritor() = std::move(nuevo);
}

void RegistrarActividad(long accion, const QString &descripcion) {
    if (escritor()) escritor()(accion, descripcion);
}

}  // namespace mMainTramvale
