#include "platform/db/HeldWork.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerAnswers.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::db::HeldWork {

namespace {

struct Opened {
    Connection *connection;
    std::thread::id thread;
};

// The connections of every thread in one list, each with the thread that opened it: only that
// thread's transactions are its work. A connection is closed on the thread that opened it (the
// lookup's readers read on other threads, but are opened and closed by the caller's), which any()
// relies on.
std::mutex g_mutex;
std::vector<Opened> g_opened;

thread_local int t_namedLocks = 0;
thread_local std::vector<void (*)()> t_whenNoneHeld;

}  // namespace

void connectionOpened(Connection *connection) {
    const std::lock_guard lock(g_mutex);
    g_opened.push_back({connection, std::this_thread::get_id()});
}

void connectionClosed(Connection *connection) {
    const std::lock_guard lock(g_mutex);
    std::erase_if(g_opened, [connection](const Opened &o) { return o.connection == connection; });
}

void namedLockTaken() {
    ++t_namedLocks;
}

void namedLockReleased() {
    namedLockDropped();
    mayHaveEnded();
}

void namedLockDropped() {
    assert(t_namedLocks > 0);
    --t_namedLocks;
}

void whenNoneHeld(void (*ended)()) {
    if (std::find(t_whenNoneHeld.begin(), t_whenNoneHeld.end(), ended) == t_whenNoneHeld.end())
        t_whenNoneHeld.push_back(ended);
}

void mayHaveEnded() {
    // Asked only while someone waits: any() may cost a question to the server.
    if (t_whenNoneHeld.empty() || std::uncaught_exceptions() > 0 || any()) return;
    for (void (*ended)() : std::exchange(t_whenNoneHeld, {})) ended();
}

bool any() {
    if (t_namedLocks > 0) return true;
    std::vector<Connection *> own;
    {
        const std::lock_guard lock(g_mutex);
        for (const Opened &o : g_opened)
            if (o.thread == std::this_thread::get_id()) own.push_back(o.connection);
    }
    // A connection is closed on the thread that opened it, which is here: none goes meanwhile.
    return std::any_of(own.begin(), own.end(), [](Connection *connection) {
        try {
            return connection->isOpen() && transactionOpen(*connection);
        } catch (const VbError &) {
            return false;  // a lost connection took its transaction with it
        }
    });
}

}  // namespace platform::db::HeldWork
