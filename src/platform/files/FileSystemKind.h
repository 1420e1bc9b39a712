#pragma once

#include <QString>
#include <functional>

// What kind of file system holds a folder. SQLite's WAL keeps its shared index in memory that
// only the programs of one machine can share: a file on a network file system reached by several
// machines is corrupted, so the family's SQLite files must be local.
namespace platform::FileSystemKind {

// The file system's type number for a path, as statfs gives it (0 when it cannot be read).
using TypeReader = std::function<long(const QString &path)>;

// True when the folder is on NFS or SMB/CIFS.
bool isNetwork(const QString &path);

// Replaces the reader (tests); an empty one restores statfs.
void setTypeReader(TypeReader reader);

}  // namespace platform::FileSystemKind
