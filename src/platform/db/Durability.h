#pragma once

namespace platform::db {

// What a commit leaves on the disk when it returns.
enum class Durability {
    // On the disk: a power loss right after it takes nothing (an authorised invoice must not vanish).
    Full,
    // A file rebuilt at every start (the temporary database): a power loss may take its last
    // commits, never its consistency, and its commits spare the disk's wait, which would otherwise
    // fall inside the family database's lock.
    Scratch,
};

}  // namespace platform::db
