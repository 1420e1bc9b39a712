#pragma once

#include <QString>
#include <functional>

namespace mMainTramvale {

// The detail line of the please-wait window, for code below the windows. The windows' layer
// installs the writer at start-up; until then a detail goes nowhere.
using EscritorDetalleEspera = std::function<void(const QString &texto)>;
void EstablecerDetalleEspera(EscritorDetalleEspera escritor);
void MostrarDetalleEspera(const QString &texto);

}  // namespace mMainTramvale
