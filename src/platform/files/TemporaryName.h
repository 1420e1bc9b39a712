#pragma once

#include <QString>

// The names of the files a write makes aside before it renames them into place. A name tells the
// machine and the process that made it, and a part no earlier process with the same pid, nor a
// copy on another machine sharing the folder, can have made: ".<name>.<host>.<pid>-<unique>.tmp".
namespace platform::TemporaryName {

// A new name beside `target` for this process; no two calls give the same one.
QString beside(const QString &target);

// Whether the file named `fileName` (no folder) is a temporary file, or SQLite's -wal, -shm or
// -journal of one, that a program of this machine left when it ended: a write cut short. Those of
// another machine, of a running process (or one of another account) and of this process stay. The
// older form ".<name>.<pid>-<n>.tmp" is taken as this machine's and, with this process's pid, as an
// earlier process's.
bool isLeftover(const QString &fileName);

// This machine's name as the temporary names spell it: letters, digits, "-" and "_" only.
QString hostPart();

}  // namespace platform::TemporaryName
