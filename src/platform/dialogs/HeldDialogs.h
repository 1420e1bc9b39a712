#pragma once

#include <QString>
#include <vector>

namespace platform {

// While work holds what other terminals need (a transaction, a batch of them, a named lock), nobody
// is asked anything: one person reading a box must never stall another terminal. While an object of
// this lives on a thread, or the thread holds work (db::HeldWork::any()), every message and question
// that goes through Dialogs() is kept instead of shown and answered at once with the answer that
// gives up (OK, Cancel, No, Abort); the other dialogs answer as cancelled. Whoever ends the work
// tells what its scope kept once nothing is held; what was kept with no scope around it is shown
// when the thread's outermost unit of work ends. Scopes nest: what an inner one kept and did not
// hand out goes to the one around it.
class HeldDialogs {
public:
    struct Message {
        QString text;
        int style = 0;
        QString title;
        bool isQuestion() const;
        // The style it is told with once nothing is held: a question as a plain warning, since its
        // answer was given already.
        int toldStyle() const;
    };

    HeldDialogs();
    ~HeldDialogs();
    HeldDialogs(const HeldDialogs &) = delete;
    HeldDialogs &operator=(const HeldDialogs &) = delete;

    // What was kept so far, in order; the scope goes on keeping.
    std::vector<Message> take();
    // The work ended: the scope keeps nothing more; what it kept goes to the scope around it, or,
    // with none, is shown now (a question as a plain message: its answer was given already).
    void release();

    // Dialogs() keeps what is asked on this thread: a scope lives on it, or it holds work.
    static bool holding();
    // The answer given to a question kept in `style`.
    static int givingUpAnswer(int style);

private:
    HeldDialogs *m_outer;
    std::vector<Message> m_messages;
    bool m_released = false;
    friend class HeldDialogService;
};

// DoEvents, unless HeldDialogs::holding(): the user's input must not start anything while the work
// holds what other terminals need, nor have its questions answered by giving up.
void serveEvents();
// Lets `milliseconds` pass serving the events, or, while HeldDialogs::holding(), without serving
// them.
void waitServingEvents(int milliseconds);

}  // namespace platform
