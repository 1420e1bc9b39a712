#pragma once

#include <QString>

// Several accounts of one machine share the server folder: an account the folder or its database
// files (the family's and the activity log, with the engine's files beside them) do not let write
// would meet "sólo lectura" at every write, or lose its log rows without a word. It is told once,
// at start, in one box, which files or folder refuse and why, what the administrator runs, and the
// program ends.
namespace mMainTramvale {

// The message, or an empty text when this user may write the database `archivoBase` of `carpeta`
// and its activity log.
QString TextoServidorSinPermiso(const QString &carpeta, const QString &archivoBase);

// For a folder this user may write that is still not shared well (it lets its group write without
// setgid; everyone writes it but its group is not one the clerks share), what it lacks and the
// lines that mend it; the program works meanwhile. Empty for any other folder.
QString TextoCarpetaMalCompartida(const QString &carpeta);

// Shows TextoServidorSinPermiso and ends the program (code 1) when it is not empty. Else it clears
// what writes cut short by a crash left in the folder and tells TextoCarpetaMalCompartida: in a box
// the first time this clerk's program works in that folder (VornLocal.ini remembers it), in the
// activity log after.
void RechazarServidorSinPermiso(const QString &carpeta, const QString &archivoBase);

}  // namespace mMainTramvale
