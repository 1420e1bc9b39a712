#pragma once

#include "platform/db/BoundedWait.h"

#include <chrono>

// Waiting for a lock another copy of the program holds, as a BoundedWait of its own kind: one
// statement waits at most limitMs() in all, however many times its engine finds the lock held, and
// the attempts of one operation that retries (a fresh key, a lock given up) share that bound too.
namespace platform::db::LockWait {

// The bound of every wait, 30 s unless a test sets a shorter one (0 puts it back).
inline int limitMs() {
    return BoundedWait::limitMs(BoundedWait::Kind::Lock);
}
inline void setLimitMs(int milliseconds) {
    BoundedWait::setLimitMs(BoundedWait::Kind::Lock, milliseconds);
}

// The waits of one statement: one clock from its first wait, one notice. Made around the
// statement; the engine calls again() whenever it finds the lock still held. One made while another
// lives on the thread is part of it and waits on its clock. Its record lasts until it is destroyed,
// however long the statement took to tell its failure once the wait gave up.
class Statement {
public:
    Statement();
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // True while the statement may go on waiting (at most `limit` ms from its first wait, and
    // never past the operation's bound); shows the notice and serves the windows once the wait
    // has grown long. An engine that tells of a wait only once it has lasted a while says how long.
    bool again(int limit, std::chrono::milliseconds waited = std::chrono::milliseconds(0));
    // Whether a try the engine bounds by its own measure (`slice` at the longest) ends within what
    // is left of the wait; before the first wait, of `limit`. One that fits is kept in the wait's
    // record as a step.
    bool fits(int limit, std::chrono::milliseconds slice);
    // Sleeps `most` at the longest between two tries, never past the wait's deadline.
    void pause(std::chrono::microseconds most);
    // What is left of the wait, in ms (the whole `limit` before the first wait).
    int remaining(int limit) const;
    // The engine's own wait, bounded by what was left of this one, ran out without the lock: the
    // wait ended at its deadline, not with an answer.
    void outlasted();
    // The statement this thread runs now, if any.
    static Statement *current();

private:
    Statement *m_outer;
    int m_exceptions;  // in flight when it was made: one more at its end is the statement's failure
    BoundedWait m_wait{BoundedWait::Kind::Lock};
};

// The attempts of one operation that retries: while one lives on this thread, every statement's
// wait ends by the deadline set at the first wait inside it (limitMs() after it).
class Operation {
public:
    Operation();
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
    // The operation waited its whole bound: a further attempt would find the lock held again.
    bool exhausted() const;
};

}  // namespace platform::db::LockWait
