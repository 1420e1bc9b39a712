#pragma once

#include <QString>

namespace basFuncionesCompartidasADO {

// Creates one folder level; an existing folder or a missing parent is passed over.
void CrearCarpeta(const QString &carpeta);

// True when every character is one of "a"-"z", "ñ", "A"-"Z", "Ñ", "0"-"9"; true for the empty text.
bool EsAlfanumerico(const QString &texto);

}  // namespace basFuncionesCompartidasADO
