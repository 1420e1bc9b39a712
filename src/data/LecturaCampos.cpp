/*
 * Turns a field into text, choosing Null's default first so that the default too has its invalid
 * characters replaced.
 */
#include "data/LecturaCampos.h"

#include "common/basFuncionesCompartidas.h"
#include "platform/runtime/Conversions.h"

namespace data::LecturaCampos {

QString Texto(const QVariant &valor, const QString &defecto) {
    return basFuncionesCompartidas::ReemplazarCaracteresInvalidos(
        valor.isNull() ? defecto : platform::CStr(valor), QStringLiteral("_"));
}

}  // namespace data::LecturaCampos
