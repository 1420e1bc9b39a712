#include "generation/CamposCorrida.h"

#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"

namespace CamposCorrida {

platform::Currency Monto(platform::db::Recordset &fila, const char *campo, const char *porDefecto) {
    return platform::CCur(basFuncionesCompartidas::NullDefault(fila.value(QString::fromLatin1(campo)),
                                                               QString::fromLatin1(porDefecto)));
}

}  // namespace CamposCorrida
