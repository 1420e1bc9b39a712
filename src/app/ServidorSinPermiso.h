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

// Shows TextoServidorSinPermiso and ends the program (code 1) when it is not empty. Else it clears
// what writes cut short by a crash left in the folder and tells what a folder this user may write
// still lacks to be shared well (setgid; a group the clerks share, or this user in it), with the
// lines that mend it: in a box the first time this clerk's program meets that lack of that folder
// (VornLocal.ini remembers it), in the activity log after.
void RechazarServidorSinPermiso(const QString &carpeta, const QString &archivoBase);

}  // namespace mMainTramvale
