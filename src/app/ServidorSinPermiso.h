#pragma once

#include <QString>

// Several accounts of one machine share the server folder: an account the folder or its database
// files do not let write would meet "sólo lectura" at every write, naming nothing. It is told once,
// at start, which file or folder refuses and why, and the program ends.
namespace mMainTramvale {

// The message, or an empty text when this user may write the database `archivoBase` of `carpeta`.
QString TextoServidorSinPermiso(const QString &carpeta, const QString &archivoBase);

// Shows TextoServidorSinPermiso and ends the program (code 1) when it is not empty.
void RechazarServidorSinPermiso(const QString &carpeta, const QString &archivoBase);

}  // namespace mMainTramvale
