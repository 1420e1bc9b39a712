/*
 * Two independent helpers: one creates a folder, the other checks that a text holds only plain
 * letters and digits.
 */
#include "common/basFuncionesCompartidasADOArchivos.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>

namespace basFuncionesCompartidasADO {

void CrearCarpeta(const QString &carpeta) {
    if (!QDir().mkdir(platform::Paths::resolve(carpeta))) platform::ErrorState::clear();
}

bool EsAlfanumerico(const QString &texto) {
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Accented vowels, spaces and punctuation fail: "Año1" passes, "Perú" does not.
        const bool valido = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                            u == u'ñ' || u == u'Ñ';
        if (!valido) return false;
    }
    return true;
}

}  // namespace basFuncionesCompartidasADO
