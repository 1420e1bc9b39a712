#pragma once

#include <QString>

// Currency names and the numbers of the feature modules.
namespace mMainTramvale {

// 1 "Pesos", 2 "Dólares", 3 "Euros"; any other code has the empty name.
QString NombreMoneda(long codigoMoneda);

// The number (1 to 68) of a module name, compared exactly; 0 for a name not in the list. The empty
// text is the name of module 15.
int IndiceModulo(const QString &nombreModulo);

// The name of a module number, for the module-flag defaults; the empty text for a number without a
// module (and for 15).
QString NombreModulo(int indice);

}  // namespace mMainTramvale
