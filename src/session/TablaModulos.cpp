/*
 * Puts one range check, which throws before the array is touched, in front of both reading and
 * writing a module flag: index 100 passes, while -1 and 101 raise error 9.
 */
#include "session/TablaModulos.h"

#include "platform/runtime/ErrorState.h"

namespace mMainTramvale {

void TablaModulos::verificarIndice(int indice) {
    if (indice < Minimo || indice > Maximo)
        throw platform::VbError(9, QStringLiteral("El subíndice está fuera del intervalo"));
}

bool TablaModulos::operator[](int indice) const {
    verificarIndice(indice);
    return m_flags[size_t(indice)];
}

void TablaModulos::set(int indice, bool activo) {
    verificarIndice(indice);
    m_flags[size_t(indice)] = activo;
}

}  // namespace mMainTramvale
