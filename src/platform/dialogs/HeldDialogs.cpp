/*
 * Keeps the messages asked for on a thread while it must not stop for a user, answers them at
 * once, and shows them later. The scopes form a stack per thread, with t_current at the innermost
 * and m_outer leading outwards, so they must end in the reverse order of their creation. Messages
 * move outwards as scopes end, until the outermost release() shows them through Dialogs(). Those
 * asked with no scope wait in t_forWorkEnd until db::HeldWork calls tellAtWorkEnd().
 */
#include "platform/dialogs/HeldDialogs.h"

#include "platform/db/HeldWork.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldWorkDialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cassert>
#include <chrono>
#include <thread>
#include <utility>

namespace platform {

namespace {

thread_local HeldDialogs *t_current = nullptr;
// Kept while work was held with no scope around it, for the end of the thread's outermost unit.
thread_local std::vector<HeldDialogs::Message> t_forWorkEnd;

// The button sets, 0 to 5, fit in the low three bits; icons start at 16 and default buttons at
// 256. YesNo + Question + DefaultButton2 is 292, and 292 & 7 gives 4, YesNo again.
constexpr int ButtonsMask = 7;

void tellAtWorkEnd() {
    // The list is emptied before the first box shows: a message kept while a box is up then goes
    // to a new list, not into the one being walked.
    for (const HeldDialogs::Message &m : std::exchange(t_forWorkEnd, {}))
        Dialogs().messageBox(m.text, m.toldStyle(), m.title);
}

}  // namespace

// Keeps what the work would have asked, for the innermost scope or, with none, for the end of the
// work.
class HeldDialogService : public DialogService {
public:
    int messageBox(const QString &text, int style, const QString &title) override {
        if (t_current) {
            t_current->m_messages.push_back({text, style, title});
        } else {
            noteDialogWhileWorkHeld(text);
            t_forWorkEnd.push_back({text, style, title});
            // Asked for after the message is in the list, so that it is there whenever the call
            // comes. A repeated call finds the list empty and shows nothing.
            db::HeldWork::whenNoneHeld(&tellAtWorkEnd);
        }
        return HeldDialogs::givingUpAnswer(style);
    }
    int messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                 const DataAnswer &) override {
        // The data is not polled: while holding, the answer is the giving-up one.
        return messageBox(text, style, title);
    }
    QString browseFolder(const QString &prompt, const QString &) override {
        return cancelled<QString>(prompt);
    }
    QString openFile(const QString &title, const QString &, const QString &) override {
        return cancelled<QString>(title);
    }
    QString saveFile(const QString &title, const QString &, const QString &) override {
        return cancelled<QString>(title);
    }
    std::optional<QString> inputText(const QString &prompt, const QString &, const QString &) override {
        return cancelled<std::optional<QString>>(prompt);
    }
    std::optional<PrintChoice> choosePrinter(const PrintRequest &request) override {
        return cancelled<std::optional<PrintChoice>>(request.title);
    }
    std::optional<QColor> chooseColor(const QColor &, const QString &title) override {
        return cancelled<std::optional<QColor>>(title);
    }
    bool printPreview(const QString &title, const QString &, const std::function<void(QPagedPaintDevice &)> &,
                      const std::function<bool()> &) override {
        return cancelled<bool>(title);
    }

private:
    template <typename T>
    static T cancelled(const QString &text) {
        // T() is the cancelled answer of each dialog: an empty text, no value, or false. Unlike
        // messages, these are not shown later.
        if (!t_current) noteDialogWhileWorkHeld(text);
        return T();
    }
};

DialogService *heldDialogService() {
    if (!HeldDialogs::holding()) return nullptr;
    // One per thread is enough, as it has no fields: what it keeps goes to the scope or to
    // t_forWorkEnd.
    thread_local HeldDialogService service;
    return &service;
}

bool HeldDialogs::Message::isQuestion() const {
    return (style & ButtonsMask) != MsgStyle::OkOnly;
}

int HeldDialogs::Message::toldStyle() const {
    // YesNo + Question (36) is told as 48, a warning with only OK; a plain Information (64) stays
    // 64.
    return isQuestion() ? MsgStyle::Exclamation : style;
}

HeldDialogs::HeldDialogs() : m_outer(t_current) {
    t_current = this;
}

HeldDialogs::~HeldDialogs() {
    // release() already took this scope off the stack and passed its messages on.
    if (m_released) return;
    assert(t_current == this);
    t_current = m_outer;
    // Nobody told it: the scope around keeps it, or it goes with the work that failed.
    if (m_outer) m_outer->m_messages.insert(m_outer->m_messages.end(), m_messages.begin(), m_messages.end());
}

std::vector<HeldDialogs::Message> HeldDialogs::take() {
    return std::exchange(m_messages, {});
}

void HeldDialogs::release() {
    if (m_released) return;
    assert(t_current == this);
    m_released = true;
    // Off the stack before anything is shown; otherwise holding() would still be true because of
    // this very scope, and its messages would be kept again.
    t_current = m_outer;
    std::vector<Message> messages = take();
    if (m_outer) {
        m_outer->m_messages.insert(m_outer->m_messages.end(), messages.begin(), messages.end());
        return;
    }
    for (const Message &m : messages) Dialogs().messageBox(m.text, m.toldStyle(), m.title);
}

bool HeldDialogs::holding() {
    return t_current != nullptr || db::HeldWork::any();
}

int HeldDialogs::givingUpAnswer(int style) {
    switch (style & ButtonsMask) {
        case MsgStyle::OkCancel:
        case MsgStyle::YesNoCancel:
        case MsgStyle::RetryCancel:
            return MsgAnswer::Cancel;
        case MsgStyle::AbortRetryIgnore:
            return MsgAnswer::Abort;
        case MsgStyle::YesNo:
            return MsgAnswer::No;
        default:
            // OkOnly, and also 6 and 7, which are no button set named here.
            return MsgAnswer::Ok;
    }
}

void serveEvents() {
    if (!HeldDialogs::holding() && QCoreApplication::instance()) QCoreApplication::processEvents();
}

void waitServingEvents(int milliseconds) {
    if (HeldDialogs::holding() || !QCoreApplication::instance()) {
        // Blocks the thread, so no event handler can run in the middle of the work.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    // Handlers may run before this returns, so callers must expect state to have changed
    // meanwhile.
    wait.exec();
}

}  // namespace platform
