#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace platform {

// Message-box styles and answers, with the standard values the system passes and tests.
namespace MsgStyle {
constexpr int OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
}  // namespace MsgStyle
namespace MsgAnswer {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// What the data may answer of a question while it is up: asked every `intervalMs` milliseconds, an
// answer from it closes the question as if the user had given it. A box must not hold back work
// whose answer the data has given meanwhile.
struct DataAnswer {
    std::function<std::optional<int>()> poll;
    int intervalMs = 500;
};

// What the print dialog offers: the printers of the bounded listing, the one chosen at first (empty:
// none, the user chooses), the file offered for printing to a PDF file, and the document's pages
// (0: not known).
struct PrintRequest {
    QString title;
    QStringList printers;
    QString printer;
    QString proposedFile;
    int pages = 0;
    // Said above the list when the print server did not answer: the printers are those it knew.
    QString note;
};
// What the user set there: a printer of the list, or a PDF file (then `printer` is empty); the
// copies; the pages from and to (0: all).
struct PrintChoice {
    QString printer;
    int copies = 1;
    int fromPage = 0, toPage = 0;
    QString file;
};

// Every modal question of the program goes through this: Qt dialogs in the program, a script in
// tests, so no test ever waits on a dialog.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual int messageBox(const QString &text, int style, const QString &title) = 0;
    // A message box that closes itself with the answer `data` gives while it is up. A failure of
    // `data.poll` closes the box and reaches the caller.
    virtual int messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                         const DataAnswer &data) = 0;
    // Empty text when cancelled.
    virtual QString browseFolder(const QString &prompt, const QString &startFolder) = 0;
    virtual QString openFile(const QString &title, const QString &filter, const QString &start) = 0;
    virtual QString saveFile(const QString &title, const QString &filter, const QString &start) = 0;
    virtual std::optional<QString> inputText(const QString &prompt, const QString &title,
                                             const QString &defaultText) = 0;
    // The program's print dialog: never asks the print server itself (the listing it shows was
    // asked with a bound). Empty when cancelled.
    virtual std::optional<PrintChoice> choosePrinter(const PrintRequest &request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial, const QString &title) = 0;
    // Shows pages for the user to look at before printing; `paint` draws them on the preview's
    // device. "Imprimir..." runs `print`, whose print dialog offers `proposedFile`: true when it
    // printed, false when its dialog was cancelled, which shows the preview again. True when the
    // user printed them.
    virtual bool printPreview(const QString &title, const QString &proposedFile,
                              const std::function<void(QPagedPaintDevice &)> &paint,
                              const std::function<bool()> &print) = 0;
};

// A preview the user may print from: `showPreview` shows it and answers whether the user asked to
// print; `print` then prints (false: its dialog was cancelled and the preview comes again). True
// when the pages were printed; false when the preview was closed without printing.
bool previewThenPrint(const std::function<bool()> &showPreview, const std::function<bool()> &print);

// The service in force: the Qt one unless another was installed.
DialogService &Dialogs();
// Installs a service (not owned); nullptr goes back to the Qt one.
void setDialogs(DialogService *service);

}  // namespace platform
