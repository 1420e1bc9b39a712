#pragma once

#include <QString>

// Why a program may not work with the database of a server folder, told before any engine opens
// it: by the start-up when a folder is chosen, and by the tools that open the database without a
// window, which say it on their error output and end, with no question nobody could answer.
namespace mMainTramvale {

// The cause, as the start-up tells it: the folder not reached or not entered, no `archivoBase` in it,
// a network folder, files this user may not write, a file that is plainly no database; each with
// the lines the administrator runs where they mend it. Empty when none stops it: whether the
// database then opens is the open's to say.
QString TextoBaseInaccesible(const QString &carpeta, const QString &archivoBase);

}  // namespace mMainTramvale
