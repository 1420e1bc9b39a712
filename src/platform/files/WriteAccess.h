#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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
// Every one of `paths` this user may not write, in their order.
std::vector<Refusal> refusals(const QStringList &paths);

// What the user reads: the file or folder and the cause, e.g. "este usuario no tiene permiso para
// escribir en el archivo /srv/vorn/datos/SS.mdb (es de la cuenta ana y del grupo vorn, con permisos
// rw-r--r--)". A refusal of the permissions says whose the file is and, for a folder of a group this
// user is not in, says that too.
QString describe(const Refusal &refusal);

// The command lines an administrator runs so that the group of `folder` may write what `refused`
// names: the group and its read and write given to each file ("sudo chgrp vorn '/x/log.cri'",
// "sudo chmod g+rw '/x/log.cri'"), the folder made the group's, and this user added to that group
// when not in it ("sudo usermod -aG vorn luis", saying that luis then logs out and in again; a
// user the account database already puts in it is told only that). A folder that lets its group
// write without setgid gets "sudo chmod g+s"; one in a clerk's own group (a group named as that
// account, with no other member) is moved to a group of its own, "tramvale", with both clerks in
// it. A disk that takes no writes needs none: nothing for it.
QStringList groupWriteCommands(const std::vector<Refusal> &refused, const QString &folder);

// What a folder that already lets this user write still needs to be shared well, as
// groupWriteCommands words it: "sudo chmod g+s" for a folder that lets its group write without
// setgid (new files of other programs there take the clerk's own group). Empty for any other
// folder, and for one in a clerk's own group: that clerk's alone until another is refused.
QStringList sharingCommands(const QString &folder);

// Where permissions do not bite (tests running as root), the answer for a path is asked of `refusal`
// (0: it may be written) instead of the system; an empty function gives the system's answer back.
void setCheckForTests(std::function<int(const QString &path)> refusal);

// A file made in a folder that lets its group write (the server folder several accounts share,
// setgid as the README makes it, or not; one that lets everyone write too) is that group's to read
// and write, whatever the umask of the clerk who made it: the open file `fd` in `folder` takes the
// folder's group (when this user belongs to it) and read and write for it. Nothing changes in any
// other folder, nor in one with the sticky bit (as /tmp: each account keeps its own files there).
void shareWithFolderGroup(int fd, const QString &folder);

// The engine's file `path` beside `database` (its -wal, -shm or journal) is made ready before the
// engine opens it, so that no other clerk finds it in this clerk's own group: in a folder shared
// as above, a missing one is made empty with the database's mode, the folder's group and the
// group's read and write, all given before it takes its name; one this user owns that lacks them
// gets them. Nothing happens where the folder's group cannot be given.
void prepareBeside(const QString &path, const QString &database);

// Makes the folder `path` when missing (its parent is there). In a folder shared as above it is
// that group's to read, write and enter whatever the umask, as is one this user made there
// earlier without it. False when there is no folder at `path` afterwards.
bool makeSharedFolder(const QString &path);

// A database file a library made with a fixed mode gets what every other new file of the program
// gets: read and write for all, less the user's umask, shared with its folder's group as above.
void giveNewFileMode(const QString &path);

}  // namespace platform::WriteAccess
