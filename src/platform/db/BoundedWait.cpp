#include "platform/db/BoundedWait.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/HeldWork.h"
#include "platform/runtime/ErrorState.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <mutex>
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
    // The mail composer is watched only for an early failure: too short a wait to be shown.
    {500, nullptr, nullptr, false},
};
constexpr std::size_t kKindCount = std::size(kKinds);

const KindText &textOf(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

std::atomic<int> g_limitMs[kKindCount] = {kKinds[0].limitMs, kKinds[1].limitMs, kKinds[2].limitMs};
BoundedWait::Notice g_notice;

// The records kept for the Recorder of each kind, if one lives.
std::mutex g_recordsMutex;
std::atomic<bool> g_recording[kKindCount] = {false, false};
std::vector<BoundedWait::Record> g_records[kKindCount];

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

int wholeMs(BoundedWait::Clock::duration d) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

std::optional<BoundedWait::Clock::duration> BoundedWait::heldBack() {
    // The second field of the kernel's scheduler statistics.
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long running = 0, ready = 0;
    if (n <= 0 || std::sscanf(text, "%llu %llu", &running, &ready) != 2) return std::nullopt;
    return std::chrono::nanoseconds(ready);
}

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

BoundedWait::Recorder::Recorder(Kind kind) : m_kind(kind) {
    const std::lock_guard<std::mutex> lock(g_recordsMutex);
    assert(!g_recording[static_cast<std::size_t>(kind)]);
    g_records[static_cast<std::size_t>(kind)].clear();
    g_recording[static_cast<std::size_t>(kind)] = true;
}

BoundedWait::Recorder::~Recorder() {
    const std::lock_guard<std::mutex> lock(g_recordsMutex);
    g_recording[static_cast<std::size_t>(m_kind)] = false;
    g_records[static_cast<std::size_t>(m_kind)].clear();
}

std::vector<BoundedWait::Record> BoundedWait::Recorder::records() const {
    const std::lock_guard<std::mutex> lock(g_recordsMutex);
    return g_records[static_cast<std::size_t>(m_kind)];
}

void BoundedWait::Recorder::clear() {
    const std::lock_guard<std::mutex> lock(g_recordsMutex);
    g_records[static_cast<std::size_t>(m_kind)].clear();
}

BoundedWait::BoundedWait(Kind kind) : m_kind(kind) {
    ++t_waits;
    m_record.kind = kind;
    m_record.thread = std::this_thread::get_id();
}

BoundedWait::~BoundedWait() {
    if (m_started) {
        if (!m_finished)
            close(m_concluded ? *m_concluded : (m_gaveUp || expired() ? Ending::Deadline : Ending::Answer));
        if (m_shown && g_notice.show) notify(m_kind, [this] { g_notice.show(noticeText(m_kind), false); });
    }
    if (--t_waits == 0 && !t_afterWaits.empty())
        for (const std::function<void()> &work : std::exchange(t_afterWaits, {})) work();
}

void BoundedWait::start(int limit, std::chrono::milliseconds waited,
                        std::optional<Clock::time_point> deadline) {
    if (m_started) return;
    m_started = true;
    const Clock::time_point now = Clock::now();
    m_start = now - waited;
    m_limit = std::chrono::milliseconds(limit);
    m_cap = deadline;
    m_deadline = m_start + m_limit;
    if (deadline) m_deadline = std::min(m_deadline, *deadline);
    m_record.limitMs = limit;
    // Begun past its deadline (a later statement of an operation that spent its bound).
    markDeadline(now, now);
}

void BoundedWait::renew(Clock::time_point ceiling) {
    assert(m_started);
    Clock::time_point renewed = std::min(Clock::now() + m_limit, ceiling);
    if (m_cap) renewed = std::min(renewed, *m_cap);
    if (renewed <= m_deadline) return;
    m_deadline = renewed;
    m_heldAtDeadline.reset();
    ++m_record.renewals;
}

std::chrono::milliseconds BoundedWait::step(std::chrono::milliseconds most) {
    assert(m_started);
    const Clock::time_point now = Clock::now();
    if (now >= m_deadline) {
        markDeadline(now, now);
        return std::chrono::milliseconds(0);
    }
    // Rounded up: a step of 0 ms is no step, and a library asked for 0 may wait with no bound.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - now);
    const std::chrono::milliseconds asked = std::max(std::chrono::milliseconds(1), std::min(most, left));
    takeStep(now, now + asked);
    return asked;
}

void BoundedWait::noteStep(Clock::time_point until) {
    takeStep(Clock::now(), until);
}

void BoundedWait::takeStep(Clock::time_point now, Clock::time_point until) {
    ++m_record.steps;
    m_record.askedPastMs = std::max(m_record.askedPastMs, wholeMs(until - m_deadline));
    markDeadline(now, until);
}

void BoundedWait::markDeadline(Clock::time_point now, Clock::time_point until) {
    if (until < m_deadline || !g_recording[static_cast<std::size_t>(m_kind)]) return;
    // A step taken before the deadline is the last one; once past it, the first reading stands.
    if (now < m_deadline || !m_heldAtDeadline) m_heldAtDeadline = heldBack();
}

void BoundedWait::excuse(Clock::duration late) {
    if (late > Clock::duration::zero()) m_excused += late;
}

void BoundedWait::finish(Ending ending) {
    if (m_started && !m_finished) close(answered(ending));
}

void BoundedWait::conclude(Ending ending) {
    if (m_started && !m_finished && !m_concluded) m_concluded = answered(ending);
}

BoundedWait::Ending BoundedWait::answered(Ending ending) const {
    return ending == Ending::Answer && expired() ? Ending::LateAnswer : ending;
}

void BoundedWait::close(Ending ending) {
    m_finished = true;
    const Clock::time_point end = Clock::now();
    m_record.ending = ending;
    m_record.grantedMs = sinceMs(m_start, m_deadline);
    m_record.wallMs = sinceMs(m_start, end);
    if (!g_recording[static_cast<std::size_t>(m_kind)]) return;
    // Only what came after the deadline is excused, and the same time once.
    Clock::duration ownHeldBack{};
    if (const auto now = heldBack(); now && m_heldAtDeadline && end > m_deadline)
        ownHeldBack = *now - *m_heldAtDeadline;
    const Clock::duration excused = std::max(ownHeldBack, m_excused);
    // One begun past its deadline (a later statement of an operation that spent its bound) went on
    // past it from its start.
    m_record.overrunMs = std::max(0, wholeMs(end - std::max(m_deadline, m_start) - excused));
    const std::lock_guard<std::mutex> lock(g_recordsMutex);
    if (g_recording[static_cast<std::size_t>(m_kind)])
        g_records[static_cast<std::size_t>(m_kind)].push_back(m_record);
}

bool BoundedWait::again() {
    assert(m_started);
    const Clock::time_point now = Clock::now();
    if (now >= m_deadline) {
        markDeadline(now, now);
        m_gaveUp = true;
        return false;
    }
    if (now - m_start < std::chrono::milliseconds(kNoticeAfterMs) || !textOf(m_kind).notice) return true;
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
