#include "platform/db/LockWait.h"

#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <atomic>
#include <optional>

namespace platform::db::LockWait {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> g_limitMs{kLimitMs};
Notice g_notice;

thread_local Statement *t_statement = nullptr;
thread_local bool t_serving = false;
// The operation's deadline, once its first wait set it.
thread_local int t_operations = 0;
thread_local std::optional<Clock::time_point> t_operationDeadline;

// Serving the windows more often than this costs the wait its quick retries.
constexpr auto kServeEvery = std::chrono::milliseconds(50);

class Serving {
public:
    Serving() { t_serving = true; }
    ~Serving() { t_serving = false; }
};

// The notice runs inside an engine's wait (for SQLite, inside its C code): nothing may escape it,
// and what fails there only costs the user the notice.
template <typename F>
void notify(F &&f) {
    const Serving serving;
    try {
        f();
    } catch (...) {
        // The wait itself goes on, bounded as ever.
    }
}

}  // namespace

int limitMs() {
    return g_limitMs.load();
}

void setLimitMs(int milliseconds) {
    g_limitMs.store(milliseconds > 0 ? milliseconds : kLimitMs);
}

void installNotice(Notice notice) {
    g_notice = std::move(notice);
}

bool serving() {
    return t_serving;
}

void refuseWhileServing() {
    if (t_serving)
        throw VbError(ErrorCode::ProviderFailure,
                      QStringLiteral("La base de datos está ocupada esperando a otra terminal."));
}

Statement::Statement() : m_outer(t_statement) {
    t_statement = this;
}

Statement::~Statement() {
    t_statement = m_outer;
    if (m_shown && g_notice.show) notify([] { g_notice.show(false); });
}

Statement *Statement::current() {
    return t_statement;
}

bool Statement::again(int limit, std::chrono::milliseconds waited) {
    // A statement made of several (a Jet statement the engine runs in steps) waits on one clock.
    if (m_outer) return m_outer->again(limit, waited);
    const Clock::time_point now = Clock::now();
    if (!m_started) {
        m_started = true;
        m_start = now - waited;
        m_deadline = m_start + std::chrono::milliseconds(limit);
        if (t_operations > 0) {
            if (!t_operationDeadline) t_operationDeadline = m_start + std::chrono::milliseconds(limitMs());
            m_deadline = std::min(m_deadline, *t_operationDeadline);
        }
    }
    if (now >= m_deadline) return false;
    if (now - m_start < std::chrono::milliseconds(kNoticeAfterMs)) return true;
    if (t_serving) return true;
    if (!m_shown) {
        m_shown = true;
        if (g_notice.show) notify([] { g_notice.show(true); });
    }
    if (g_notice.serve && now - m_served >= kServeEvery) {
        m_served = now;
        notify([] { g_notice.serve(); });
    }
    return true;
}

int Statement::remaining(int limit) const {
    if (m_outer) return m_outer->remaining(limit);
    if (!m_started) {
        if (t_operations > 0 && t_operationDeadline)
            return int(std::max<Clock::rep>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(*t_operationDeadline - Clock::now())
                       .count()));
        return limit;
    }
    return int(std::max<Clock::rep>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count()));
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
