#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Whether this user may write the files a program shares with other accounts of the machine (the
// database files of the server folder), said before the engine's bare "read-only" answer is, and
// the mode new files get where a library ignores the user's umask.
namespace platform::WriteAccess {

// The first of `paths` this user may not write (a folder: may not make files in), with the system's
// error; paths that do not exist are passed over. An empty path when every one may be written.
struct Refusal {
    QString path;
    int error = 0;
};
Refusal firstRefusal(const QStringList &paths);

// What the user reads: the file or folder and the cause, e.g. "no hay permiso para escribir en el
// archivo /srv/vorn/datos/SS.mdb".
QString describe(const Refusal &refusal);

// Where permissions do not bite (tests running as root), the answer for a path is asked of `refusal`
// (0: it may be written) instead of the system; an empty function gives the system's answer back.
void setCheckForTests(std::function<int(const QString &path)> refusal);

// A database file a library made with a fixed mode gets what every other new file of the program
// gets: read and write for all, less the user's umask (a shared folder's group keeps its writes).
void giveUmaskMode(const QString &path);

}  // namespace platform::WriteAccess
