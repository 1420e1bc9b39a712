#include "platform/db/LockWait.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

namespace platform::db::LockWait {

namespace {

using Clock = BoundedWait::Clock;

thread_local Statement *t_statement = nullptr;
// The operation's deadline, once its first wait set it.
thread_local int t_operations = 0;
thread_local std::optional<Clock::time_point> t_operationDeadline;

int msUntil(Clock::time_point deadline) {
    return int(std::max<Clock::rep>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

}  // namespace

Statement::Statement() : m_outer(t_statement), m_exceptions(std::uncaught_exceptions()) {
    t_statement = this;
}

Statement::~Statement() {
    t_statement = m_outer;
    // The wait's record ends here, where the caller gets the statement's end: what followed a
    // give-up (the engine's return, the failure's text) is waited by the clerk as well.
    if (!m_wait.gaveUp())
        m_wait.conclude(std::uncaught_exceptions() > m_exceptions ? BoundedWait::Ending::Other
                                                                  : BoundedWait::Ending::Answer);
}

Statement *Statement::current() {
    return t_statement;
}

bool Statement::again(int limit, std::chrono::milliseconds waited) {
    // A statement made of several (a Jet statement the engine runs in steps) waits on one clock.
    if (m_outer) return m_outer->again(limit, waited);
    if (!m_wait.started()) {
        std::optional<Clock::time_point> deadline;
        if (t_operations > 0) {
            const bool first = !t_operationDeadline;
            if (first) t_operationDeadline = Clock::now() - waited + std::chrono::milliseconds(limitMs());
            // The operation's first wait, which set its deadline, ends by it only when its own bound
            // is longer: the clock read a moment apart would otherwise cut it short of its bound.
            if (!first || limit > limitMs()) deadline = t_operationDeadline;
        }
        m_wait.start(limit, waited, deadline);
    }
    return m_wait.again();
}

bool Statement::fits(int limit, std::chrono::milliseconds slice) {
    if (m_outer) return m_outer->fits(limit, slice);
    // Not begun yet: a try that turns into a wait is counted from its start (again()'s `waited`).
    if (!m_wait.started()) return slice.count() <= remaining(limit);
    const Clock::time_point until = Clock::now() + slice;
    if (until > m_wait.deadline()) return false;
    m_wait.noteStep(until);
    return true;
}

void Statement::pause(std::chrono::microseconds most) {
    if (m_outer) return m_outer->pause(most);
    const std::chrono::milliseconds allowed = m_wait.step(std::chrono::ceil<std::chrono::milliseconds>(most));
    if (allowed.count() > 0) std::this_thread::sleep_for(std::min<std::chrono::microseconds>(most, allowed));
}

int Statement::remaining(int limit) const {
    if (m_outer) return m_outer->remaining(limit);
    if (m_wait.started()) return m_wait.remainingMs();
    if (t_operations > 0 && t_operationDeadline) return msUntil(*t_operationDeadline);
    return limit;
}

void Statement::outlasted() {
    if (m_outer) return m_outer->outlasted();
    m_wait.conclude(BoundedWait::Ending::Deadline);
}

Operation::Operation() {
    if (t_operations++ == 0) t_operationDeadline.reset();
}

Operation::~Operation() {
    if (--t_operations == 0) t_operationDeadline.reset();
}

bool Operation::exhausted() const {
    return t_operationDeadline && Clock::now() >= *t_operationDeadline;
}

}  // namespace platform::db::LockWait
