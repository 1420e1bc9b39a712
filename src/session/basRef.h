#pragma once

#include <QString>

namespace basRef {

// Writes the default module flags of the session.
void ModulosPorDefecto();
// True exactly when program folder + "\set.ini" [MODULOS] holds "S" (case counts) under the key.
bool ModuloEnSetIni(const QString &clave);
void LeerModuloSQL();
void LeerModuloDES();

// Flags set from set.ini.
constexpr int ModuloSQL = 70;
constexpr int ModuloDespachos = 61;

}  // namespace basRef
