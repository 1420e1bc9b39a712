#pragma once

#include <sys/types.h>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Whether this user may write the files a program shares with other accounts of the machine (the
// database files of the server folder), said before the engine's bare "read-only" answer is, and
// the mode new files get where a library ignores the user's umask.
namespace platform::WriteAccess {

// The first of `paths` this user may not write (a folder: may not make files in), with the system's
// error; paths that do not exist are passed over, and so are those gone while they are looked at (an
// engine's -wal or -shm the last program on the database removed). An empty path when every one may
// be written.
struct Refusal {
    QString path;
    int error = 0;
};
Refusal firstRefusal(const QStringList &paths);
// Every one of `paths` this user may not write, in their order, passed over as above.
std::vector<Refusal> refusals(const QStringList &paths);

// What the user reads: the file or folder and the cause, e.g. "este usuario no tiene permiso para
// escribir en el archivo /srv/vorn/datos/SS.mdb (es de la cuenta ana y del grupo vorn, con permisos
// rw-r--r--)". A refusal of the permissions says whose the file is and, for a folder of a group this
// session is not in, whether the account is not in it or is only since the session began.
QString describe(const Refusal &refusal);
// Its parts: whose the file or folder is, " (es de la cuenta root y del grupo vorn, con permisos
// rwxrws---)"; and, for a folder of a group this session is not in, why: " y este usuario, luis, no
// pertenece al grupo vorn", or that the session began before the account entered it. Empty when the
// path cannot be read, and the second for any other folder.
QString whose(const QString &path);
QString outsideGroup(const QString &folder);

// Whom a folder lets write besides its owner: nobody (or each account its own files, with the sticky
// bit, as /tmp), its group, or everyone.
enum class FolderSharing { None, Group, Everyone };
FolderSharing folderSharing(mode_t mode);

// Where permissions do not bite (tests running as root), the answer for a path is asked of `refusal`
// (0: it may be written) instead of the system; an empty function gives the system's answer back.
void setCheckForTests(std::function<int(const QString &path)> refusal);

// A file made in a folder that lets its group write (the server folder several accounts share,
// setgid as the README makes it, or not; one that lets everyone write too) is that group's to read
// and write, whatever the umask of the clerk who made it: the open file `fd` in `folder` takes the
// folder's group (when this user belongs to it) and read and write for it. In a folder everyone
// writes, everyone may read and write it too, whatever groups this user is in: other clerks may
// work there without being in the folder's group. Nothing changes in any other folder, nor in one
// with the sticky bit (as /tmp: each account keeps its own files there).
void shareWithFolderGroup(int fd, const QString &folder);

// The engine's file `path` beside `database` (its -wal, -shm or journal) is made ready before the
// engine opens it, so that no other clerk finds it in this clerk's own group: in a folder shared
// as above, a missing one is made empty with the database's mode and what shareWithFolderGroup
// gives, all given before it takes its name; one this user owns that lacks them gets them. Nothing
// happens where neither the folder's group nor everyone's write can be given.
void prepareBeside(const QString &path, const QString &database);

// Makes the folder `path` when missing (its parent is there). In a folder shared as above it is
// that group's to read, write and enter whatever the umask, as is one this user made there
// earlier without it. False when there is no folder at `path` afterwards.
bool makeSharedFolder(const QString &path);

// A database file a library made with a fixed mode gets what every other new file of the program
// gets: read and write for all, less the user's umask, shared with its folder's group as above.
void giveNewFileMode(const QString &path);

}  // namespace platform::WriteAccess
