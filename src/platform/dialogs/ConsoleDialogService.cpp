/*
 * Answers dialogs without waiting for anybody: the overrides put a line on the stream through
 * write() and return the giving-up or empty result. Only a box whose answer the data already has
 * stays silent, and so does not count in written(). The stream is borrowed, so it must stay open
 * while the service is in use.
 */
#include "platform/dialogs/ConsoleDialogService.h"

#include "platform/dialogs/HeldDialogs.h"

#include <QCoreApplication>

namespace platform {

namespace {

const QString kSinPantalla = QStringLiteral("(sin pantalla para responder)");

}  // namespace

void ConsoleDialogService::write(const QString &title, const QString &text) {
    // The executable's name unless the tool gave its installed one.
    const QString programa = QCoreApplication::applicationName();
    // With program "cierre", title "Aviso" and a text of two lines "Uno" and "Dos", the line is
    // "cierre: Aviso: Uno Dos". An empty name or title takes its colon with it.
    QString linea = programa.isEmpty() ? QString() : programa + QStringLiteral(": ");
    if (!title.isEmpty()) linea += title + QStringLiteral(": ");
    // One line per message, whatever line ends its text has.
    linea += text.simplified() + QLatin1Char('\n');
    std::fputs(linea.toUtf8().constData(), m_stream);
    std::fflush(m_stream);
    ++m_written;
}

int ConsoleDialogService::messageBox(const QString &text, int style, const QString &title) {
    write(title, text);
    return HeldDialogs::givingUpAnswer(style);
}

// Nobody answers here: what the data says now is the answer, else giving up.
int ConsoleDialogService::messageBoxAnsweredByData(const QString &text, int style, const QString &title,
                                                   const DataAnswer &data) {
    // Asked once, not every `intervalMs`, since no box stays up meanwhile. The optional is tested,
    // not the number in it.
    if (const auto answer = data.poll()) return *answer;
    return messageBox(text, style, title);
}

QString ConsoleDialogService::browseFolder(const QString &prompt, const QString &) {
    write(prompt, kSinPantalla);
    return QString();
}

QString ConsoleDialogService::openFile(const QString &title, const QString &, const QString &) {
    write(title, kSinPantalla);
    return QString();
}

QString ConsoleDialogService::saveFile(const QString &title, const QString &, const QString &) {
    write(title, kSinPantalla);
    return QString();
}

std::optional<QString> ConsoleDialogService::inputText(const QString &prompt, const QString &title,
                                                       const QString &) {
    write(title, prompt + QLatin1Char(' ') + kSinPantalla);
    // No value, rather than an empty text, which a user could have typed and accepted.
    return std::nullopt;
}

std::optional<PrintChoice> ConsoleDialogService::choosePrinter(const PrintRequest &) {
    write(QStringLiteral("Imprimir"), kSinPantalla);
    return std::nullopt;
}

std::optional<QColor> ConsoleDialogService::chooseColor(const QColor &, const QString &title) {
    write(title, kSinPantalla);
    return std::nullopt;
}

bool ConsoleDialogService::printPreview(const QString &title, const QString &,
                                        const std::function<void(QPagedPaintDevice &)> &,
                                        const std::function<bool()> &) {
    write(title, QStringLiteral("Vista previa ") + kSinPantalla);
    // The pages count as not printed; neither `paint` nor `print` is ever run.
    return false;
}

}  // namespace platform
