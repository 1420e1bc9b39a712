#include "platform/dialogs/QtDialogService.h"

#include "platform/dialogs/DialogoImprimir.h"
#include "platform/dialogs/VentanaVistaPrevia.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <exception>
#include <optional>
#include <vector>

namespace platform {

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The captions a Spanish-speaking desktop shows, whatever Qt translations are installed.
QString caption(int answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return QStringLiteral("Aceptar");
        case MsgAnswer::Cancel:
            return QStringLiteral("Cancelar");
        case MsgAnswer::Abort:
            return QStringLiteral("Anular");
        case MsgAnswer::Retry:
            return QStringLiteral("Reintentar");
        case MsgAnswer::Ignore:
            return QStringLiteral("Omitir");
        case MsgAnswer::Yes:
            return QStringLiteral("Sí");
        default:
            return QStringLiteral("No");
    }
}

std::vector<ButtonSpec> buttonsFor(int style) {
    using B = QMessageBox;
    switch (style & 7) {
        case MsgStyle::OkCancel:
            return {{B::Ok, MsgAnswer::Ok}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgStyle::AbortRetryIgnore:
            return {
                {B::Abort, MsgAnswer::Abort}, {B::Retry, MsgAnswer::Retry}, {B::Ignore, MsgAnswer::Ignore}};
        case MsgStyle::YesNoCancel:
            return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgStyle::YesNo:
            return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
        case MsgStyle::RetryCancel:
            return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
        default:
            return {{B::Ok, MsgAnswer::Ok}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
        case MsgStyle::Critical:
            return QMessageBox::Critical;
        case MsgStyle::Question:
            return QMessageBox::Question;
        case MsgStyle::Exclamation:
            return QMessageBox::Warning;
        case MsgStyle::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A file dialog of Qt's own widgets, so its window takes the on-top hint like the others.
QString runFileDialog(QFileDialog &dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    showAboveWaitWindow(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

}  // namespace

void showAboveWaitWindow(QWidget &window) {
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

namespace {

// The box of a message, answered by the user or, when `data` is given, by the data meanwhile.
int runMessageBox(const QString &text, int style, const QString &title, const DataAnswer *data) {
    QMessageBox box(iconFor(style), title.isEmpty() ? QApplication::applicationName() : title, text);
    const auto buttons = buttonsFor(style);
    for (const auto &b : buttons) box.addButton(b.button)->setText(caption(b.answer));
    const int defaultIndex = (style & 0x300) >> 8;
    if (defaultIndex < int(buttons.size())) box.setDefaultButton(buttons[defaultIndex].button);
    showAboveWaitWindow(box);
    std::optional<int> fromData;
    std::exception_ptr failure;
    QTimer poll;
    if (data) {
        poll.setInterval(data->intervalMs);
        // Nothing escapes the event handler: a failing poll closes the box and is thrown after it.
        QObject::connect(&poll, &QTimer::timeout, &box, [&] {
            try {
                fromData = data->poll();
            } catch (...) {
                failure = std::current_exception();
            }
            if (fromData || failure) {
                poll.stop();
                box.done(QMessageBox::NoButton);
            }
        });
        poll.start();
    }
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (failure) std::rethrow_exception(failure);
    if (fromData) return *fromData;
    for (const auto &b : buttons)
        if (b.button == pressed) return b.answer;
    // Closing the box answers as its cancelling button would.
    return buttons.size() == 1 ? buttons.front().answer : MsgAnswer::Cancel;
}

}  // namespace

int QtDialogService::messageBox(const QString &text, int style, const QString &title) {
    return runMessageBox(text, style, title, nullptr);
}

int QtDialogService::messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                              const DataAnswer &data) {
    return runMessageBox(text, style, title, &data);
}

QString QtDialogService::browseFolder(const QString &prompt, const QString &startFolder) {
    QFileDialog dialog(nullptr, prompt, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dialog);
}

QString QtDialogService::openFile(const QString &title, const QString &filter, const QString &start) {
    QFileDialog dialog(nullptr, title, start, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

QString QtDialogService::saveFile(const QString &title, const QString &filter, const QString &start) {
    QFileDialog dialog(nullptr, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Whoever asks for a target asks its own overwrite question; Qt's would be a second one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(dialog);
}

std::optional<QString> QtDialogService::inputText(const QString &prompt, const QString &title,
                                                  const QString &defaultText) {
    QInputDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    showAboveWaitWindow(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<PrintChoice> QtDialogService::choosePrinter(const PrintRequest &request) {
    DialogoImprimir dialog(request);
    showAboveWaitWindow(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.eleccion();
}

std::optional<QColor> QtDialogService::chooseColor(const QColor &initial, const QString &title) {
    QColorDialog dialog(initial);
    dialog.setWindowTitle(title);
    showAboveWaitWindow(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

bool QtDialogService::printPreview(const QString &title, const QString &,
                                   const std::function<void(QPagedPaintDevice &)> &paint,
                                   const std::function<bool()> &print) {
    QScreen *pantalla = QGuiApplication::primaryScreen();
    VentanaVistaPrevia ventana(title, paint, pantalla ? pantalla->availableGeometry() : QRect());
    showAboveWaitWindow(ventana);
    // The print runs from the preview's own button, so the preview stays on screen while the print
    // asks the server for its printers (as long as the server's bound, when it is silent) and while
    // its dialog waits; its buttons rest and it cannot be closed meanwhile. A cancelled dialog
    // leaves the user in the preview; a failure closes it and reaches the caller, never thrown
    // through Qt.
    bool impreso = false;
    std::exception_ptr falla;
    QObject::connect(ventana.imprimir, &QPushButton::clicked, &ventana, [&] {
        ventana.imprimiendo(true);
        try {
            impreso = print();
        } catch (...) {
            falla = std::current_exception();
        }
        ventana.imprimiendo(false);
        if (impreso || falla) ventana.accept();
    });
    ventana.exec();
    if (falla) std::rethrow_exception(falla);
    return impreso;
}

namespace {
DialogService *g_service = nullptr;
}

// What a HeldDialogs scope installs on its thread (HeldDialogs.cpp); null when none lives.
DialogService *heldDialogService();

DialogService &Dialogs() {
    static QtDialogService qtService;
    if (DialogService *held = heldDialogService()) return *held;
    return g_service ? *g_service : qtService;
}

void setDialogs(DialogService *service) {
    g_service = service;
}

}  // namespace platform
