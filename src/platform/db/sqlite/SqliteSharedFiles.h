#pragma once

// SQLite makes the files beside a database (-wal, -shm, journals) itself, in the group of the clerk
// whose copy opens it first: in a server folder without setgid no other clerk could write them
// while that copy runs. Every SQLite file of the program is opened through a layer over SQLite's
// own file access that has WriteAccess::prepareBeside make them first, in the folder's group.
namespace platform::db::SqliteSharedFiles {

// Makes that layer SQLite's default; the first call does it, the others nothing. Called before
// every open of a SQLite file.
void install();

}  // namespace platform::db::SqliteSharedFiles
