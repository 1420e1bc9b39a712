#include "platform/db/LockWait.h"

#include <algorithm>
#include <optional>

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

Statement::Statement() : m_outer(t_statement) {
    t_statement = this;
}

Statement::~Statement() {
    t_statement = m_outer;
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
            if (!t_operationDeadline)
                t_operationDeadline = Clock::now() - waited + std::chrono::milliseconds(limitMs());
            deadline = t_operationDeadline;
        }
        m_wait.start(limit, waited, deadline);
    }
    return m_wait.again();
}

int Statement::remaining(int limit) const {
    if (m_outer) return m_outer->remaining(limit);
    if (m_wait.started()) return m_wait.remainingMs();
    if (t_operations > 0 && t_operationDeadline) return msUntil(*t_operationDeadline);
    return limit;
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
