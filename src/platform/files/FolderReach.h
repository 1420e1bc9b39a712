#pragma once

#include <QString>

// Whether this user reaches a folder, and what stops it when not: the server folder that a clerk's
// start-up does not find is told by its cause, not by a guess at the network.
namespace platform::FolderReach {

enum class Reach {
    Folder,        // there, and this user may enter it and list it
    Missing,       // no such folder
    NotAFolder,    // a file has its name
    NoPermission,  // this user may not enter it, or a folder on its way (`Answer::blocking`)
    Unreachable,   // the system failed to answer for it (a disk or a network share gone)
};

struct Answer {
    Reach reach = Reach::Folder;
    QString blocking;  // NoPermission: the folder this user may not enter
    int error = 0;     // Unreachable: the system's error
};

Answer of(const QString &folder);

}  // namespace platform::FolderReach
