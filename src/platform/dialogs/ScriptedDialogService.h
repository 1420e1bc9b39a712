#pragma once

#include "platform/dialogs/DialogService.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace platform {

// The test double: answers from a script and records what was asked. A box with only an OK
// button answers OK by itself and takes nothing from the script; any other question without a scripted answer
// throws, so a test never hangs on a dialog it did not expect.
class ScriptedDialogService : public DialogService {
public:
    struct Shown {
        QString kind;  // "msgbox", "folder", "open", "save", "input", "printer", "color", "preview"
        QString text;
        int style = 0;
        QString title;
        QString proposedFile;         // what a print dialog or a preview's print dialog offers; the
                                      // folder a folder dialog opens on
        QStringList printers = {};    // what a print dialog lists
        QString note = {};            // what a print dialog says above its list
        bool answeredByData = false;  // the data answered the question before the user did
    };
    // What the user sets in the print dialog: a printer (empty: the one offered stays; accepting
    // with none offered and none set throws, as the dialog cannot), the copies, to print to a PDF
    // file its path, and the pages from and to (0: all).
    struct PrinterAnswer {
        bool accepted = true;
        QString printerName;
        int copies = 1;
        QString outputFile;
        int fromPage = 0, toPage = 0;
    };
    struct PreviewAnswer {
        bool printed = false;  // the user printed from the preview
    };
    // A user slow to answer a question the data may answer: `polls` of its intervals pass on the
    // clock in use (platform::RelojEnUso), each followed by the data's poll, before `answer`.
    struct LateAnswer {
        int polls = 0;
        int answer = 0;
    };
    using Answer = std::variant<int, QString, std::optional<QString>, PrinterAnswer, std::optional<QColor>,
                                PreviewAnswer, LateAnswer>;

    ScriptedDialogService();            // installs itself
    ~ScriptedDialogService() override;  // puts back the Qt service

    void answer(int msgBoxAnswer) { m_answers.emplace_back(msgBoxAnswer); }
    void answerText(const QString &text) { m_answers.emplace_back(text); }
    void answerInput(std::optional<QString> text) { m_answers.emplace_back(std::move(text)); }
    void answerPrinter(PrinterAnswer a) { m_answers.emplace_back(std::move(a)); }
    void answerColor(std::optional<QColor> c) { m_answers.emplace_back(std::move(c)); }
    void answerPreview(bool printed) { m_answers.emplace_back(PreviewAnswer{printed}); }
    void answerLate(int polls, int msgBoxAnswer) { m_answers.emplace_back(LateAnswer{polls, msgBoxAnswer}); }

    // Runs when a dialog is shown, before it is answered (a test changes the world the user would).
    void onShown(std::function<void(const Shown &)> action) { m_onShown = std::move(action); }

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    size_t pendingAnswers() const { return m_answers.size(); }
    void clear();

    int messageBox(const QString &text, int style, const QString &title) override;
    // Answered at once by a plain answer; a LateAnswer lets the data answer first.
    int messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                 const DataAnswer &data) override;
    QString browseFolder(const QString &prompt, const QString &startFolder) override;
    QString openFile(const QString &title, const QString &filter, const QString &start) override;
    QString saveFile(const QString &title, const QString &filter, const QString &start) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;
    std::optional<PrintChoice> choosePrinter(const PrintRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title) override;
    // Paints the pages into a PDF in memory, so the drawing runs as it would on screen; the pages
    // painted are counted in previewPages(). A preview answered as printed then prints as the
    // program's own preview does; a print dialog cancelled shows the preview again, which takes
    // another answer.
    bool printPreview(const QString &title, const QString &proposedFile,
                      const std::function<void(QPagedPaintDevice &)> &paint,
                      const std::function<bool()> &print) override;
    int previewPages() const { return m_previewPages; }

private:
    template <typename T>
    T take(const Shown &asked);
    void record(const Shown &asked);
    template <typename T>
    T next(const Shown &asked);

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    std::function<void(const Shown &)> m_onShown;
    int m_previewPages = 0;
};

}  // namespace platform
