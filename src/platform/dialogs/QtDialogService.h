#pragma once

#include "platform/dialogs/DialogService.h"

class QWidget;

namespace platform {

// The wait window stays above every window while long work runs; a question or message, and any
// modal window shown meanwhile, must open above it or its buttons stay hidden.
void showAboveWaitWindow(QWidget &window);

class QtDialogService : public DialogService {
public:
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
};

}  // namespace platform
