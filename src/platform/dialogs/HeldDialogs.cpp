#include "platform/dialogs/HeldDialogs.h"

#include "platform/dialogs/DialogService.h"

#include <QCoreApplication>
#include <cassert>
#include <utility>

namespace platform {

namespace {

thread_local HeldDialogs *t_current = nullptr;

constexpr int ButtonsMask = 7;

}  // namespace

// Keeps what the work would have asked, for the innermost scope.
class HeldDialogService : public DialogService {
public:
    int messageBox(const QString &text, int style, const QString &title) override {
        assert(t_current);
        t_current->m_messages.push_back({text, style, title});
        return HeldDialogs::givingUpAnswer(style);
    }
    QString browseFolder(const QString &, const QString &) override { return QString(); }
    QString openFile(const QString &, const QString &, const QString &) override { return QString(); }
    QString saveFile(const QString &, const QString &, const QString &) override { return QString(); }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &, const QString &) override { return false; }
    std::optional<QColor> chooseColor(const QColor &, const QString &) override { return std::nullopt; }
    bool printPreview(const QString &, const QString &,
                      const std::function<void(QPagedPaintDevice &)> &) override {
        return false;
    }
};

DialogService *heldDialogService() {
    if (!t_current) return nullptr;
    thread_local HeldDialogService service;
    return &service;
}

bool HeldDialogs::Message::isQuestion() const {
    return (style & ButtonsMask) != MsgStyle::OkOnly;
}

int HeldDialogs::Message::toldStyle() const {
    return isQuestion() ? MsgStyle::Exclamation : style;
}

HeldDialogs::HeldDialogs() : m_outer(t_current) {
    t_current = this;
}

HeldDialogs::~HeldDialogs() {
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
    t_current = m_outer;
    std::vector<Message> messages = take();
    if (m_outer) {
        m_outer->m_messages.insert(m_outer->m_messages.end(), messages.begin(), messages.end());
        return;
    }
    for (const Message &m : messages) Dialogs().messageBox(m.text, m.toldStyle(), m.title);
}

bool HeldDialogs::active() {
    return t_current != nullptr;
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
            return MsgAnswer::Ok;
    }
}

void serveEvents() {
    if (!HeldDialogs::active() && QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace platform
