#pragma once

#include <sys/types.h>
#include <QString>

// What the machine's account database says of the people who share a folder: names of accounts and
// groups, who is in a group (in this session, or once the clerk logs in again), and whose own group
// a group is.
namespace platform::Accounts {

// The name, or the number when the database has none.
QString accountName(uid_t uid);
QString groupName(gid_t gid);
// The account this program runs as.
QString thisAccount();

// Whether this session may use the rights of `gid`: its groups are those it began with.
bool inGroup(gid_t gid);
// Whether the account database puts this user in `gid`, whatever this session's groups are.
bool listedInGroup(gid_t gid);
// Whether the database lists any account in `gid` besides the one whose own group it is.
bool hasListedMembers(gid_t gid);

// An account a person logs in with: neither root nor a system account (below UID_MIN of
// /etc/login.defs), nor "nobody".
bool isPerson(uid_t uid);

// The account whose own group `gid` is (a group named as that account, its primary group, with no
// other member), root and system accounts included; an empty text for any other group.
QString ownGroupOwner(gid_t gid);
// The same, only when that account is a person: root's group and those of system accounts are no
// clerk's own.
QString privateGroupOwner(gid_t gid);

}  // namespace platform::Accounts
