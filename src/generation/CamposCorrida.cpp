#include "generation/CamposCorrida.h"

#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"

namespace CamposCorrida {

platform::Currency Monto(platform::db::Recordset &fila, const char *campo, const char *porDefecto) {
    return Monto(fila.value(QString::fromLatin1(campo)), porDefecto);
}

platform::Currency Monto(const QVariant &valor, const char *porDefecto) {
    return platform::CCur(basFuncionesCompartidas::NullDefault(valor, QString::fromLatin1(porDefecto)));
}

}  // namespace CamposCorrida
