#include "platform/db/BoundedWait.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/HeldWork.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>
#include <vector>

namespace platform::db {

namespace {

using Kind = BoundedWait::Kind;

struct KindText {
    int limitMs;
    const char *notice;
    const char *refusal;
    // A lock is waited for inside the statement of the work itself, which the served windows cannot
    // enter (their statements are refused); the print server is waited for outside any statement,
    // so while work is held nothing is served.
    bool servesWithWorkHeld;
};

constexpr KindText kKinds[] = {
    {30000, "Esperando a otra terminal…", "La base de datos está ocupada esperando a otra terminal.", true},
    {5000, "Esperando al servidor de impresión…",
     "La base de datos está ocupada esperando al servidor de impresión.", false},
};
constexpr std::size_t kKindCount = std::size(kKinds);

const KindText &textOf(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

std::atomic<int> g_limitMs[kKindCount] = {kKinds[0].limitMs, kKinds[1].limitMs};
std::atomic<int> g_longestMs[kKindCount] = {0, 0};
BoundedWait::Notice g_notice;

// The kind of the wait that serves the windows on this thread, if one does.
thread_local std::optional<Kind> t_serving;

// The waits alive on this thread, and what waits for their end.
thread_local int t_waits = 0;
thread_local std::vector<std::function<void()>> t_afterWaits;

// Serving the windows more often than this costs a lock's wait its quick retries.
constexpr auto kServeEvery = std::chrono::milliseconds(50);

class Serving {
public:
    explicit Serving(Kind kind) : m_outer(t_serving) { t_serving = kind; }
    ~Serving() { t_serving = m_outer; }

private:
    std::optional<Kind> m_outer;
};

// The notice runs inside an engine's or the print library's wait: nothing may escape it, and what
// fails there only costs the user the notice.
template <typename F>
void notify(Kind kind, F &&f) {
    const Serving serving(kind);
    try {
        f();
    } catch (...) {
        // The wait itself goes on, bounded as ever.
    }
}

int sinceMs(BoundedWait::Clock::time_point from, BoundedWait::Clock::time_point to) {
    return int(std::max<BoundedWait::Clock::rep>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count()));
}

}  // namespace

void BoundedWait::installNotice(Notice notice) {
    g_notice = std::move(notice);
}

int BoundedWait::limitMs(Kind kind) {
    return g_limitMs[static_cast<std::size_t>(kind)].load();
}

void BoundedWait::setLimitMs(Kind kind, int milliseconds) {
    g_limitMs[static_cast<std::size_t>(kind)].store(milliseconds > 0 ? milliseconds : textOf(kind).limitMs);
}

QString BoundedWait::noticeText(Kind kind) {
    return QString::fromUtf8(textOf(kind).notice);
}

bool BoundedWait::serving() {
    return t_serving.has_value();
}

void BoundedWait::refuseWhileServing() {
    if (t_serving) throw VbError(ErrorCode::ProviderFailure, QString::fromUtf8(textOf(*t_serving).refusal));
}

void BoundedWait::afterWaits(std::function<void()> work) {
    if (t_waits == 0) {
        work();
        return;
    }
    t_afterWaits.push_back(std::move(work));
}

int BoundedWait::longestMs(Kind kind) {
    return g_longestMs[static_cast<std::size_t>(kind)].load();
}

void BoundedWait::resetLongest(Kind kind) {
    g_longestMs[static_cast<std::size_t>(kind)].store(0);
}

BoundedWait::BoundedWait(Kind kind) : m_kind(kind) {
    ++t_waits;
}

BoundedWait::~BoundedWait() {
    if (m_started) {
        const int waited = sinceMs(m_start, Clock::now());
        std::atomic<int> &longest = g_longestMs[static_cast<std::size_t>(m_kind)];
        int before = longest.load();
        while (waited > before && !longest.compare_exchange_weak(before, waited)) {
        }
        if (m_shown && g_notice.show) notify(m_kind, [this] { g_notice.show(noticeText(m_kind), false); });
    }
    if (--t_waits == 0 && !t_afterWaits.empty())
        for (const std::function<void()> &work : std::exchange(t_afterWaits, {})) work();
}

void BoundedWait::start(int limit, std::chrono::milliseconds waited,
                        std::optional<Clock::time_point> deadline) {
    if (m_started) return;
    m_started = true;
    m_start = Clock::now() - waited;
    m_limit = std::chrono::milliseconds(limit);
    m_cap = deadline;
    m_deadline = m_start + m_limit;
    if (deadline) m_deadline = std::min(m_deadline, *deadline);
}

void BoundedWait::renew() {
    assert(m_started);
    m_deadline = Clock::now() + m_limit;
    if (m_cap) m_deadline = std::min(m_deadline, *m_cap);
}

bool BoundedWait::again() {
    assert(m_started);
    const Clock::time_point now = Clock::now();
    if (now >= m_deadline) return false;
    if (now - m_start < std::chrono::milliseconds(kNoticeAfterMs)) return true;
    // A wait begun from the served windows is part of the one that serves them.
    if (t_serving) return true;
    if (!m_shown) {
        m_shown = true;
        if (g_notice.show) notify(m_kind, [this] { g_notice.show(noticeText(m_kind), true); });
    }
    if (g_notice.serve && now - m_served >= kServeEvery &&
        (textOf(m_kind).servesWithWorkHeld || !HeldWork::any())) {
        m_served = now;
        notify(m_kind, [] { g_notice.serve(); });
    }
    return true;
}

int BoundedWait::remainingMs() const {
    return sinceMs(Clock::now(), m_deadline);
}

bool BoundedWait::expired() const {
    return m_started && Clock::now() >= m_deadline;
}

}  // namespace platform::db
