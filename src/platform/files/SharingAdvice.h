#pragma once

#include "platform/files/WriteAccess.h"

#include <QString>
#include <QStringList>
#include <vector>

// What the administrator runs so that the clerks who share a folder (the server folder) may enter it
// and write what the program keeps there: one shell line each, with `sudo`, ready to copy.
namespace platform::SharingAdvice {

// The group the advice makes for a folder whose own group cannot be the clerks' one.
inline const QString kSharedGroup = QStringLiteral("tramvale");

// For the files and folders of `folder` this user may not write (`refused`; `folder` itself among
// them, also when this user may not even enter it):
// - a folder whose group may be the clerks' one: each file given that group ("sudo chgrp vorn
//   '/x/log.cri'") and its read and write when it lacks them ("sudo chmod g+rw '/x/log.cri'"), the
//   folder the group's read, write, search and setgid when it lacks any ("sudo chmod g+rwxs '/x'"),
//   and this user added to the group when not in it ("sudo usermod -aG vorn luis", saying luis then
//   logs out and in again; a user the account database already lists is told only to log in again);
// - a folder in a clerk's own group, in root's or a system account's, or one everyone writes whose
//   group lists nobody: a group of its own, "tramvale", for every clerk who works there (the one
//   whose group it is, the owners of the folder and of the files in it, this user, and a line to
//   repeat for any other, "USUARIO" standing for the account), and the folder and its files moved
//   to it with the group's write and setgid.
// Nothing for a refusal that is no question of permissions (a disk that takes no writes).
QStringList commands(const std::vector<WriteAccess::Refusal> &refused, const QString &folder);

// What a folder that lets this user write still lacks to be shared well.
enum class Lack {
    Nothing,
    Setgid,       // it lets its group write without setgid: other programs' files keep their maker's group
    Membership,   // everyone writes it, but this user is not in its group yet
    SharedGroup,  // everyone writes it, in a group no clerk shares (root's, nobody's, another clerk's own)
};
struct Sharing {
    Lack lack = Lack::Nothing;
    QString group;  // the folder's group, by name
    QStringList commands;
};
// A folder in this clerk's own group is that clerk's alone (umask 002 makes every folder so):
// nothing to tell until another clerk is refused.
Sharing sharing(const QString &folder);

// The group of a folder by name and, when it cannot be the one its clerks share, why ("es el grupo
// propio de la cuenta root", "no está en él ningún usuario"); empty names when the folder cannot be
// read.
struct FolderGroup {
    QString name;
    QString unfit;
};
FolderGroup folderGroup(const QString &folder);

// For a folder on the way to the server folder that this user may not pass through: passing, without
// seeing what it holds.
QStringList passThrough(const QString &folder);

}  // namespace platform::SharingAdvice
