#pragma once

#include "platform/db/BoundedWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace testsupport {

// How long a wait may go on past its deadline on its own account (its record's overrunMs): the
// little it does once it gave up, never a wait.
constexpr int kHolguraPropiaMs = 300;

// The record the waits of one kind keep while it lives (db::BoundedWait::Recorder), and the checks
// a test of a bounded wait makes of it: what the program controls, on its own account, so that a
// loaded machine that leaves the process unscheduled does not fail a wait that gave up in time.
class RegistroDeEsperas {
public:
    using BoundedWait = platform::db::BoundedWait;

    explicit RegistroDeEsperas(BoundedWait::Kind kind = BoundedWait::Kind::PrintServer)
        : m_kind(kind), m_recorder(kind) {}

    std::vector<BoundedWait::Record> esperas() const { return m_recorder.records(); }
    void limpiar() { m_recorder.clear(); }

    // Waits of this thread that ended because their deadline passed, having waited their whole
    // bound (the background's, of cancels an earlier test left, are not the test's).
    int vencidas() const {
        const auto todas = esperas();
        return int(std::count_if(todas.begin(), todas.end(), [](const BoundedWait::Record &r) {
            return r.thread == std::this_thread::get_id() && r.ending == BoundedWait::Ending::Deadline &&
                   r.grantedMs >= r.limitMs;
        }));
    }
    // Whether some wait lasted at least `ms` by the wall clock.
    bool algunaDuro(int ms) const {
        const auto todas = esperas();
        return std::any_of(todas.begin(), todas.end(),
                           [ms](const BoundedWait::Record &r) { return r.wallMs >= ms; });
    }

    // Every wait kept to its deadline: its bound was no more than the kind's (and no more than
    // `renovable` times it where renewals moved it: a document the print server took), it asked no
    // blocking step to end past its deadline, and it went on past it no longer than
    // kHolguraPropiaMs on its own account.
    void comprobar(int renovable = 1) const {
        const int limite = BoundedWait::limitMs(m_kind);
        for (const BoundedWait::Record &r : esperas()) {
            SCOPED_TRACE(testing::Message()
                         << "a wait of bound " << r.limitMs << " ms given " << r.grantedMs << " ms, ended "
                         << int(r.ending) << " after " << r.wallMs << " ms by the wall clock");
            EXPECT_LE(r.limitMs, limite);
            EXPECT_LE(r.grantedMs, r.limitMs * (r.renewals > 0 ? renovable : 1));
            EXPECT_LE(r.askedPastMs, 0);
            EXPECT_LE(r.overrunMs, kHolguraPropiaMs);
        }
    }

private:
    BoundedWait::Kind m_kind;
    BoundedWait::Recorder m_recorder;
};

}  // namespace testsupport
