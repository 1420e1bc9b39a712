#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;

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
    // The print dialog on that printer: what the user sets there (the printer, copies, printing to
    // a file and its name) stays in it. `proposedFile` is the file it offers for printing to a file
    // (empty: the dialog's own). False when cancelled.
    virtual bool choosePrinter(QPrinter &printer, const QString &proposedFile) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial, const QString &title) = 0;
    // Shows pages for the user to look at before printing; `paint` draws them on whatever device it
    // is given (the preview, or the printer the user then picks, whose dialog offers
    // `proposedFile`). True when the user printed them.
    virtual bool printPreview(const QString &title, const QString &proposedFile,
                              const std::function<void(QPagedPaintDevice &)> &paint) = 0;
};

// Printing pages through the print dialog (`dialogs.choosePrinter`, offering `proposedFile`): draws
// the pages on the printer as the dialog left it: an installed printer or a PDF file, written whole
// under a temporary name and then put in place. True when the pages reached the printer or the
// file; false when the user cancelled. A file that cannot be written is error 75 naming the file
// and the reason; any other failure of the printer is error 482.
bool printWithDialog(DialogService &dialogs, const QString &title, const QString &proposedFile,
                     const std::function<void(QPagedPaintDevice &)> &paint);

// A preview the user may print from: `showPreview` shows it and answers whether the user asked to
// print; the print dialog then comes as in printWithDialog, and cancelling it shows the preview
// again. True when the pages were printed; false when the preview was closed without printing.
bool previewThenPrint(DialogService &dialogs, const std::function<bool()> &showPreview, const QString &title,
                      const QString &proposedFile, const std::function<void(QPagedPaintDevice &)> &paint);

// The service in force: the Qt one unless another was installed.
DialogService &Dialogs();
// Installs a service (not owned); nullptr goes back to the Qt one.
void setDialogs(DialogService *service);

}  // namespace platform
