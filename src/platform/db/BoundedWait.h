#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// A wait for what another program holds: a lock another copy of this one took, the answer of the
// print server. Every wait is bounded. One that lasts past kNoticeAfterMs is shown, and while it
// lasts the windows are kept painted (paints and timers, never the user's input) through what the
// windows' layer installs; a wait for the print server serves nothing while this thread holds work
// other terminals wait for. A statement the served windows start (a timer's) is refused: it would
// run inside the call that waits.
namespace platform::db {

class BoundedWait {
public:
    enum class Kind { Lock, PrintServer };
    using Clock = std::chrono::steady_clock;

    static constexpr int kNoticeAfterMs = 2000;

    // show(text, true) once a wait passes kNoticeAfterMs and show(text, false) when it ends;
    // serve() often while it lasts.
    struct Notice {
        std::function<void(const QString &text, bool shown)> show;
        std::function<void()> serve;
    };
    static void installNotice(Notice notice);

    // The bound of every wait of the kind (30 s for a lock, 5 s for the print server) unless a test
    // sets another; 0 puts it back.
    static int limitMs(Kind kind);
    static void setLimitMs(Kind kind, int milliseconds);
    // What the notice of the kind says.
    static QString noticeText(Kind kind);

    // True while a wait on this thread serves the windows.
    static bool serving();
    // Throws the refusal, in Spanish, when serving(): the drivers call it before every statement.
    static void refuseWhileServing();
    // Runs `work` once every wait on this thread has ended (at once when none lasts): what the served
    // windows let go (a connection they destroy) may be in use by the wait, on this thread or another.
    static void afterWaits(std::function<void()> work);

    // The longest that one wait of the kind lasted since the count was last set back, in ms.
    static int longestMs(Kind kind);
    static void resetLongest(Kind kind);

    explicit BoundedWait(Kind kind);
    ~BoundedWait();
    BoundedWait(const BoundedWait &) = delete;
    BoundedWait &operator=(const BoundedWait &) = delete;

    // Starts the clock unless it runs already: the wait began `waited` ago and ends `limit` ms after
    // that, or at `deadline` when that comes first.
    void start(int limit, std::chrono::milliseconds waited = std::chrono::milliseconds(0),
               std::optional<Clock::time_point> deadline = std::nullopt);
    bool started() const { return m_started; }
    // The awaited side showed it is at work (a print server reading what was sent): the limit
    // counts again from now, still never past the `deadline` given at the start.
    void renew();
    // True while the wait may go on; shows the notice and serves the windows once it has grown long.
    bool again();
    // What is left of a started wait, in ms (0 once it is over).
    int remainingMs() const;
    bool expired() const;

private:
    Kind m_kind;
    bool m_started = false;
    bool m_shown = false;
    Clock::time_point m_start{};
    Clock::time_point m_deadline{};
    std::chrono::milliseconds m_limit{0};
    std::optional<Clock::time_point> m_cap;
    Clock::time_point m_served{};
};

}  // namespace platform::db
