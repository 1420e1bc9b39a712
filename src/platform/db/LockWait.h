#pragma once

#include <QString>
#include <chrono>
#include <functional>

// Waiting for a lock another copy of the program holds. Every wait is bounded: one statement waits
// at most limitMs() in all, however many times its engine finds the lock held, and the attempts of
// one operation that retries (a fresh key, a lock given up) share that bound too. A wait longer
// than kNoticeAfterMs is shown, and the windows are kept painted while it lasts, through what the
// windows' layer installs.
namespace platform::db::LockWait {

constexpr int kLimitMs = 30000;
constexpr int kNoticeAfterMs = 2000;
inline const QString NoticeText = QStringLiteral("Esperando a otra terminal…");

// The bound of every wait, kLimitMs unless a test sets a shorter one (0 puts it back).
int limitMs();
void setLimitMs(int milliseconds);

// What a long wait shows. show(true) once the wait passes kNoticeAfterMs and show(false) when it
// ends; serve() often while it lasts, to paint the windows (never to take the user's input).
struct Notice {
    std::function<void(bool shown)> show;
    std::function<void()> serve;
};
void installNotice(Notice notice);

// True while serve() runs on this thread: a statement started from there would run inside the one
// that waits, on the same connection; the drivers refuse it.
bool serving();
// Throws the refusal when serving().
void refuseWhileServing();

// The waits of one statement: one clock from its first wait, one notice. Made around the
// statement; the engine calls again() whenever it finds the lock still held. One made while another
// lives on the thread is part of it and waits on its clock.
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
    // What is left of the wait, in ms (the whole `limit` before the first wait).
    int remaining(int limit) const;
    // The statement this thread runs now, if any.
    static Statement *current();

private:
    using Clock = std::chrono::steady_clock;
    Statement *m_outer;
    bool m_started = false;
    bool m_shown = false;
    Clock::time_point m_start{};
    Clock::time_point m_deadline{};
    Clock::time_point m_served{};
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
