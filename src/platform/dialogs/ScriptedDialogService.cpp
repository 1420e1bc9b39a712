/*
 * Answers dialogs from a queue of scripted answers and keeps a record of what was asked. A
 * question goes through record, which stores it and runs the onShown action, and then usually
 * through next, which pops the front answer if its type fits. The queue is first in, first out, so
 * a test must queue its answers in the order the dialogs will appear. While the object lives,
 * Dialogs() returns it, unless the thread holds its dialogs.
 */
#include "platform/dialogs/ScriptedDialogService.h"

#include "platform/db/HeldWork.h"
#include "platform/dialogs/HeldWorkDialogs.h"
#include "platform/runtime/RelojMonotono.h"

#include <QBuffer>
#include <QPdfWriter>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// Every dialog asked passes here first. Through Dialogs() none comes while work is held; one asked of
// this double directly may.
void recordIfWorkHeld(const QString &text) {
    if (db::HeldWork::any()) noteDialogWhileWorkHeld(text);
}

}  // namespace

ScriptedDialogService::ScriptedDialogService() {
    // Only the pointer is kept, so the object must stay where it is until its destructor runs.
    setDialogs(this);
}

ScriptedDialogService::~ScriptedDialogService() {
    // Null sends Dialogs() back to its Qt service, not to a double installed earlier, so doubles
    // do not nest.
    setDialogs(nullptr);
}

QStringList ScriptedDialogService::texts() const {
    QStringList list;
    for (const auto &s : m_shown) list << s.text;
    return list;
}

// The onShown action and the last preview's page count survive this.
void ScriptedDialogService::clear() {
    m_answers.clear();
    m_shown.clear();
}

void ScriptedDialogService::record(const Shown &asked) {
    recordIfWorkHeld(asked.text);
    m_shown.push_back(asked);
    // Runs before the queue is looked at, so the action may itself queue the answer to this very
    // dialog.
    if (m_onShown) m_onShown(asked);
}

template <typename T>
T ScriptedDialogService::take(const Shown &asked) {
    record(asked);
    return next<T>(asked);
}

template <typename T>
T ScriptedDialogService::next(const Shown &asked) {
    // The stored type must match exactly: a text queued with answerText does not serve inputText,
    // which wants an optional one. An answer of the wrong type stays in the queue when this
    // throws.
    if (m_answers.empty() || !std::holds_alternative<T>(m_answers.front()))
        throw std::logic_error(("unscripted dialog " + asked.kind + ": " + asked.text).toStdString());
    T value = std::get<T>(m_answers.front());
    m_answers.pop_front();
    return value;
}

int ScriptedDialogService::messageBox(const QString &text, int style, const QString &title) {
    // The low three bits choose the buttons; the icon and default button bits are ignored here.
    if ((style & 7) == MsgStyle::OkOnly) {
        record({"msgbox", text, style, title, {}});
        return MsgAnswer::Ok;
    }
    return take<int>({"msgbox", text, style, title, {}});
}

int ScriptedDialogService::messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                                    const DataAnswer &data) {
    const Shown asked{"msgbox", text, style, title, {}};
    record(asked);
    // An index, not a reference: a poll may show another dialog, and the growing vector would
    // leave a reference dangling.
    const std::size_t shownAt = m_shown.size() - 1;
    if (m_answers.empty() || !std::holds_alternative<LateAnswer>(m_answers.front())) return next<int>(asked);
    const LateAnswer late = std::get<LateAnswer>(m_answers.front());
    m_answers.pop_front();
    // With answerLate(3, x) and an interval of 500, a second poll that answers ends the wait after
    // 1000 ms and x is dropped; if all three stay silent, x is returned. With 0 polls the data is
    // never asked.
    for (int poll = 0; poll < late.polls; ++poll) {
        RelojEnUso().pausa(data.intervalMs);
        if (const auto answer = data.poll()) {
            m_shown[shownAt].answeredByData = true;
            return *answer;
        }
    }
    return late.answer;
}

QString ScriptedDialogService::browseFolder(const QString &prompt, const QString &startFolder) {
    return take<QString>({"folder", prompt, 0, {}, startFolder});
}

QString ScriptedDialogService::openFile(const QString &title, const QString &, const QString &) {
    return take<QString>({"open", title, 0, title, {}});
}

QString ScriptedDialogService::saveFile(const QString &title, const QString &, const QString &) {
    return take<QString>({"save", title, 0, title, {}});
}

std::optional<QString> ScriptedDialogService::inputText(const QString &prompt, const QString &title,
                                                        const QString &) {
    return take<std::optional<QString>>({"input", prompt, 0, title, {}});
}

std::optional<PrintChoice> ScriptedDialogService::choosePrinter(const PrintRequest &request) {
    Shown asked{"printer", request.printer, 1, request.title, request.proposedFile};
    asked.printers = request.printers;
    asked.note = request.note;
    const auto a = take<PrinterAnswer>(asked);
    if (!a.accepted) return std::nullopt;
    PrintChoice choice;
    choice.copies = a.copies;
    choice.fromPage = a.fromPage;
    choice.toPage = a.toPage;
    // A file wins over a printer name given with it, and choice.printer then stays empty.
    if (!a.outputFile.isEmpty())
        choice.file = a.outputFile;
    else
        choice.printer = a.printerName.isEmpty() ? request.printer : a.printerName;
    // The dialog's "Imprimir" stays off until a printer or a file is chosen.
    if (choice.file.isEmpty() && choice.printer.isEmpty())
        throw std::logic_error("print dialog accepted with nothing chosen: " + request.title.toStdString());
    return choice;
}

std::optional<QColor> ScriptedDialogService::chooseColor(const QColor &initial, const QString &title) {
    return take<std::optional<QColor>>(
        {"color", initial.isValid() ? initial.name() : QString(), 0, title, {}});
}

namespace {

// A PDF writer that counts the pages it is asked to start.
class PdfContado : public QPdfWriter {
public:
    explicit PdfContado(QIODevice *device) : QPdfWriter(device) {}
    bool newPage() override {
        ++paginas;
        return QPdfWriter::newPage();
    }
    // Starts at 1 because the writer opens on its first page without a newPage call: two calls
    // make three pages.
    int paginas = 1;
};

}  // namespace

bool ScriptedDialogService::printPreview(const QString &title, const QString &proposedFile,
                                         const std::function<void(QPagedPaintDevice &)> &paint,
                                         const std::function<bool()> &print) {
    const auto mostrar = [&] {
        // Taken inside the lambda, so each showing needs its own scripted answer and leaves its
        // own record.
        const auto a = take<PreviewAnswer>({"preview", title, 0, title, proposedFile});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PdfContado pdf(&buffer);
        paint(pdf);
        // Overwritten at each showing, so previewPages() tells the last one's count, not a sum.
        m_previewPages = pdf.paginas;
        return a.printed;
    };
    return previewThenPrint(mostrar, print);
}

}  // namespace platform
