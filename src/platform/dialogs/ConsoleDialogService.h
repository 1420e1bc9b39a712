#pragma once

#include "platform/dialogs/DialogService.h"

#include <cstdio>

namespace platform {

// The dialogs of a program that nobody watches (a job of the night, a terminal over SSH): every
// message and question is written to the stream as one line, "program: text", and answered as
// giving up (OK, Cancel, No, Abort); every other dialog is written as what it asked for and answers
// as cancelled. No window opens, so nothing waits for a click nobody can give.
class ConsoleDialogService : public DialogService {
public:
    explicit ConsoleDialogService(std::FILE *stream = stderr) : m_stream(stream) {}

    // How many lines were written: the program ends with a failure when any was.
    int written() const { return m_written; }

    int messageBox(const QString &text, int style, const QString &title) override;
    int messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                 const DataAnswer &data) override;
    QString browseFolder(const QString &prompt, const QString &startFolder) override;
    QString openFile(const QString &title, const QString &filter, const QString &start) override;
    QString saveFile(const QString &title, const QString &filter, const QString &start) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;
    std::optional<PrintChoice> choosePrinter(const PrintRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title) override;
    bool printPreview(const QString &title, const QString &proposedFile,
                      const std::function<void(QPagedPaintDevice &)> &paint,
                      const std::function<bool()> &print) override;

private:
    void write(const QString &title, const QString &text);

    std::FILE *m_stream;
    int m_written = 0;
};

}  // namespace platform
