#pragma once

#include <QString>
#include <functional>

namespace mMainTramvale {

// Entries for the activity log LogActividad. The log's own code installs the writer when it
// creates LogActividad; until then an entry goes nowhere.
using EscritorActividad = std::function<void(long accion, const QString &descripcion)>;
void EstablecerEscritorActividad(EscritorActividad escritor);
void RegistrarActividad(long accion, const QString &descripcion);

}  // namespace mMainTramvale
