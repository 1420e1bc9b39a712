#pragma once

namespace platform::db {
class Connection;
}

// What this thread holds that other copies of the program may be waiting for: a transaction open
// on one of its connections, or a lock of the server taken by name. Nothing that waits on a person
// (a message, a question, an event loop) may come while any is held: one person reading a box
// would stall every other terminal.
namespace platform::db::HeldWork {

// True while a connection opened on this thread has a transaction open (however it was begun), or
// a lock by name taken on this thread is held. A connection that cannot be asked holds nothing.
bool any();

// Kept by Connection: the connections whose transactions any() looks at.
void connectionOpened(Connection *connection);
void connectionClosed(Connection *connection);

// Kept by whoever takes a lock by name: one call each when it is taken and when it goes.
void namedLockTaken();
void namedLockReleased();

// Runs `ended` once this thread holds nothing any more, looked at wherever its work may end: a
// commit, a rollback, a statement, a closed connection, a lock let go. One at a time: a later call
// replaces it.
void whenNoneHeld(void (*ended)());
// Called where this thread's work may have ended.
void mayHaveEnded();

}  // namespace platform::db::HeldWork
