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

// Kept by whoever takes a lock by name: one call each when it is taken and when it goes. The code
// that ends the work lets it go with namedLockReleased(), which tells what was kept for the end of
// the work; a destructor with namedLockDropped(), which tells nothing: what was kept waits for the
// next end of work that code tells of.
void namedLockTaken();
void namedLockReleased();
void namedLockDropped();

// Runs `ended` once this thread holds nothing any more, looked at wherever its work may end: a
// commit, a rollback, a statement, a closed connection, a lock let go. Each is run once however
// often it was asked for, in the order first asked.
void whenNoneHeld(void (*ended)());
// Called where this thread's work may have ended, by the code that ends it (never a destructor).
// Nothing is run while an exception unwinds the stack: the code that handles it ends the work.
void mayHaveEnded();

}  // namespace platform::db::HeldWork
