#pragma once

#include <QString>

// The files the program reads from its folder and never writes (the template Temporal.mdb,
// IDIOMAS.MDB, the report files) come with the program, in its data files beside schema/. A
// per-user program folder starts without them: the program puts the package's copy there, and a
// copy the shop changed stays as it is.
namespace platform::ArchivosInstalados {

// Puts in `programa` each installed file it lacks (names compared without regard to case), whole
// or not at all; a symbolic link there that points at nothing is replaced. A file the package lacks
// too is left for its reader to report. Throws VbError when a copy cannot be read whole or written,
// naming the file and the cause. First it clears what writes cut short by a crash left in the
// folder and in its Temporal folder.
void Completar(const QString &programa);

// The folder the copies come from: the data files of the program, or, when given, another one
// (a test's package without a file). An empty folder goes back to the data files.
void UsarOrigen(const QString &carpeta);

}  // namespace platform::ArchivosInstalados
