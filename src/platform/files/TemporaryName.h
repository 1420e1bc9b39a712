#pragma once

#include <QString>

// The names of the files a write makes aside before it renames them into place. A name tells the
// machine (EstaMaquina: its id, not its host name, which two terminals may share) and the process
// that made it, by pid, boot and start time, and a part unique to that process:
// ".<name>.<machine>-<boot>.<pid>.<start>-<unique>.tmp".
namespace platform::TemporaryName {

// A new name beside `target` for this process; no two calls give the same one.
QString beside(const QString &target);

// Whether the file named `fileName` (no folder) is a temporary file, or SQLite's -wal, -shm or
// -journal of one, that a program of this machine left when it ended: a write cut short. Those of
// another machine, of a running process (or one of another account, or whose start cannot be read)
// and of this process stay. The forms of earlier versions are judged as those versions did:
// ".<name>.<host>.<pid>-<unique>.tmp" as this host's, ".<name>.<pid>-<n>.tmp" as this machine's,
// and either, with this process's pid, as an earlier process's. `writtenMs` is when the file was
// last written (ms since the epoch): one of another boot of this machine id written after this boot
// began is a cloned terminal's, and stays.
bool isLeftover(const QString &fileName, qint64 writtenMs);

// This machine's host name as the earlier versions' temporary names spell it: letters, digits, "-" and "_"
// only.
QString hostPart();

}  // namespace platform::TemporaryName
