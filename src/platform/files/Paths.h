#pragma once

#include <QByteArray>
#include <QString>

namespace platform::Paths {

// The program folder: TRAMVALE_HOME when set; else, for an installed program, the user's own
// ${XDG_DATA_HOME:-$HOME/.local/share}/tramvale (bin/ is no folder a clerk can write); else, for a
// program run from its build folder, the folder of the executable.
QString programFolder();

// The folder of the running executable.
QString executableFolder();
// True for a program installed with its data files (bin/ beside share/tramvale), false for one run
// from its build folder.
bool isInstalled();
// The data files installed with the program (share/tramvale, holding schema/): beside bin/ for an
// installed program; in a build folder, share/tramvale in the executable's folder or the nearest
// of its two parents (the tests and benchmarks run from folders under it).
QString dataFolder();
// The SQL files of the databases: TRAMVALE_SCHEMA_DIR when set, else schema/ of the data files.
QString schemaFolder();

// Joins a name written the Windows way ("\Temporal\X.mdb", "Bases.ini") to a folder, with "/"
// separators, taking each part that already exists under its real spelling, without regard to case.
// An empty folder gives an empty path: nothing is read or written in its place.
QString join(const QString &folder, const QString &name);

// An existing path under its real spelling (case ignored part by part), or the path with "/"
// separators when no such file exists.
QString resolve(const QString &path);

bool exists(const QString &path);

// Replaces a file whole: the content goes to a temporary file beside it, which is written, flushed
// to the disk and checked before it is renamed over the file, so a full disk or any other failure
// keeps the earlier content. The file behind a symbolic link is the one replaced, and an earlier
// file's permissions are kept; in a folder that lets its group write, the file lets that group
// write too (WriteAccess::shareWithFolderGroup). On failure `failure`, when given, receives the
// user's message ("No se pudo escribir el archivo <path>: <reason>.") with the cause the system
// gave.
bool replaceFile(const QString &path, const QByteArray &content, QString *failure = nullptr);

// Writes a file only while it is missing, aside then in one step like replaceFile: a file found
// there, or put there meanwhile by another program, is kept as it is; a symbolic link to nothing
// is replaced by the file. False, with `failure` as replaceFile gives it, when the file could not
// be made.
bool writeIfMissing(const QString &path, const QByteArray &content, QString *failure = nullptr);

// Why a file cannot be written at that path, in Spanish words for the user ("no hay permiso para
// escribir en la carpeta /x"); empty when nothing stops it.
QString writeFailureReason(const QString &path);
// "No se pudo escribir el archivo <path>: <reason>.", for a write that failed; with the system's
// error number of the failure, the reason names that cause.
QString writeFailureMessage(const QString &path, int error = 0);

// A name for a temporary file in the folder of `target`, unique to this process and call, and apart
// from every name an earlier process or another machine made: ".<name>.<host>.<pid>-<unique>.tmp"
// (TemporaryName).
QString temporaryBeside(const QString &target);

// Removes from `folder` the temporary files of temporaryBeside (and SQLite's -wal, -shm and -journal
// of them) that a program of this machine left when it ended: a write cut short by a crash leaves
// them for good otherwise. Those of a running process, of this one, of another machine and of a
// terminal cloned from this one's disk are writes in progress and stay (TemporaryName::isLeftover).
void clearLeftovers(const QString &folder);

// Puts a finished temporary file in place in one step, so `target` is never seen half written:
// Replace renames it over `target`; KeepExisting puts it there only while `target` is missing (a
// file that another program made first is kept and the temporary one dropped). The temporary
// file is gone afterwards. True when `target` now holds the temporary file's content.
enum class Publish { Replace, KeepExisting };
bool publish(const QString &temporary, const QString &target, Publish mode);

// Gives `from` the name `to` only while no file has that name, in one step: a file that another
// program put there meanwhile is never replaced. A symbolic link to nothing names no file and is
// replaced. False, with `from` where it was, when `to` exists or the move failed.
bool renameIfMissing(const QString &from, const QString &to);

}  // namespace platform::Paths
