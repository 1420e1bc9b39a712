#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// A wait for what another program holds: a lock another copy of this one took, the answer of the
// print server. Every wait is bounded. One that lasts past kNoticeAfterMs is shown, and while it
// lasts the windows are kept painted (paints and timers, never the user's input) through what the
// windows' layer installs; a wait for the print server serves nothing while this thread holds work
// other terminals wait for. A statement the served windows start (a timer's) is refused: it would
// run inside the call that waits.
//
// Each wait keeps its own record: why it ended, the blocking steps it asked of the system (through
// step(), in terms of what is left of the deadline; noteStep() for one of its own measure), and how
// long it went on past its deadline on its own account, up to where the caller is told (a wait ended
// with conclude() is recorded when it is destroyed). A test checks that record, not the wall clock of a
// process a loaded machine may leave unscheduled: time the waiting thread stood ready to run while others
// ran after its deadline, or the check another thread made for the wait was itself kept from running,
// does not count against it; the two may be the same time, so only the larger is excused.
namespace platform::db {

class BoundedWait {
public:
    // MailComposer: the first moments of the mail composer, watched for an early failure.
    enum class Kind { Lock, PrintServer, MailComposer };
    // Why a wait ended: what it waited for came, its deadline passed, or it stopped before its
    // deadline for another reason (a refusal, a broken connection); LateAnswer: what it waited for
    // came, but only past its deadline.
    enum class Ending { Answer, Deadline, Other, LateAnswer };
    using Clock = std::chrono::steady_clock;

    static constexpr int kNoticeAfterMs = 2000;

    // What one wait did, as it kept it.
    struct Record {
        Kind kind = Kind::Lock;
        Ending ending = Ending::Other;
        int limitMs = 0;    // its bound
        int grantedMs = 0;  // from its start to its deadline as it ended: the bound, or more if renewed
        int renewals = 0;
        int steps = 0;        // blocking steps asked (step(), noteStep())
        int askedPastMs = 0;  // the most a step was asked to end past the deadline; 0: none was
        // How long it went on past its deadline on its own account (see the top of this file).
        int overrunMs = 0;
        int wallMs = 0;          // from its start to its end by the wall clock, all counted
        std::thread::id thread;  // the thread that waited
    };

    // While one lives, the record of every wait of the kind that ends, on any thread, is kept for
    // it; one at a time per kind.
    class Recorder {
    public:
        explicit Recorder(Kind kind);
        ~Recorder();
        Recorder(const Recorder &) = delete;
        Recorder &operator=(const Recorder &) = delete;
        std::vector<Record> records() const;
        void clear();

    private:
        Kind m_kind;
    };

    // show(text, true) once a wait passes kNoticeAfterMs and show(text, false) when it ends;
    // serve() often while it lasts.
    struct Notice {
        std::function<void(const QString &text, bool shown)> show;
        std::function<void()> serve;
    };
    static void installNotice(Notice notice);

    // The bound of every wait of the kind (30 s for a lock, 5 s for the print server, half a second
    // for the mail composer) unless a test sets another; 0 puts it back.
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
    // counts again from now, never past `ceiling` nor the `deadline` given at the start.
    void renew(Clock::time_point ceiling);
    // True while the wait may go on; shows the notice and serves the windows once it has grown long.
    bool again();
    // What is left of a started wait, in ms (0 once it is over).
    int remainingMs() const;
    bool expired() const;
    Clock::time_point deadline() const { return m_deadline; }

    // How long one blocking step may be asked now (a poll's timeout, a condition variable's wait, a
    // connection attempt): at most `most`, never past the deadline, at least 1 ms while any time is
    // left; 0 once the deadline passed, when no step may be taken. Recorded.
    std::chrono::milliseconds step(std::chrono::milliseconds most);
    // A blocking step asked to end at `until` by its own measure (an engine's fixed pause): recorded
    // as asked, past the deadline or not.
    void noteStep(Clock::time_point until);
    // A check another thread made for this wait (a watchdog that cuts a connection at the deadline)
    // came late after it was due, its thread kept from running for `late` of it.
    void excuse(Clock::duration late);
    // Ends the wait's record now, saying why. Otherwise its end says: Deadline when its deadline
    // passed or again() said no, else Answer.
    void finish(Ending ending);
    // Says why the wait ended; its record goes on until it is destroyed, so what the caller does
    // before it is told (letting go of what it waited for, the failure's text) counts too. The
    // first reason given stands.
    void conclude(Ending ending);
    bool gaveUp() const { return m_gaveUp; }

    // How long this thread has stood ready to run while others ran, since it began (the kernel's
    // scheduler statistics); unknown where the kernel does not keep them.
    static std::optional<Clock::duration> heldBack();

private:
    void close(Ending ending);
    // Ending::LateAnswer for an answer that came past the deadline.
    Ending answered(Ending ending) const;
    void takeStep(Clock::time_point now, Clock::time_point until);
    // Reads what the scheduler held this thread back, as the baseline of what is excused, when a
    // step is taken that reaches the deadline (or the wait finds it passed with none).
    void markDeadline(Clock::time_point now, Clock::time_point until);

    Kind m_kind;
    bool m_started = false;
    bool m_shown = false;
    bool m_finished = false;
    bool m_gaveUp = false;
    Clock::time_point m_start{};
    Clock::time_point m_deadline{};
    std::chrono::milliseconds m_limit{0};
    std::optional<Clock::time_point> m_cap;
    Clock::time_point m_served{};
    Record m_record;
    std::optional<Ending> m_concluded;
    // What the scheduler held this thread back at the deadline, or at the last step before it that
    // reached it; unknown: nothing of its own is excused.
    std::optional<Clock::duration> m_heldAtDeadline;
    // The lateness of the checks other threads made for the wait, as far as they were held back.
    Clock::duration m_excused{};
};

}  // namespace platform::db
