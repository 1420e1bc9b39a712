#pragma once

#include <QString>

namespace basVornCommon {

// Days of the month, 0 for a month outside 1 to 12. A year of 0 stands for the current year and
// the caller's variable receives it.
int DiasDelMes(short mes, short &anio);

// True when the path (written with "\" or "/", names matched without regard to case) is a folder.
bool ExisteDirectorio(const QString &ruta);

// True when the path, taken as a file pattern with "*" and "?", names at least one plain file:
// folders and hidden files do not count.
bool ExisteArchivo(const QString &ruta);

}  // namespace basVornCommon
