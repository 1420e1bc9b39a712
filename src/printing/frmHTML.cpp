/*
 * Shows an HTML report, prints it and saves copies of it. Cargar loads the file into the browser
 * and then replaces the font families its text names; ShowHTMLReport does the same and opens the
 * window. Printing works on the document in the browser, with those families, while saving reads
 * the file at m_ruta again, so a copy holds the original bytes. Both buttons need a file loaded by
 * Cargar first.
 */
#include "printing/frmHTML.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/DocumentoDeTexto.h"
#include "platform/printer/FamiliasImpresas.h"
#include "platform/printer/ImprimirConDialogo.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

namespace {

namespace FamiliasImpresas = platform::printer::FamiliasImpresas;

// The page is shown and printed with the families that draw each font it names, as every printed
// page is, so its lines break alike on every machine. Unstyled text is the browser's Times New Roman.
void fijarFamilias(QTextBrowser &navegador) {
    QTextDocument &documento = *navegador.document();
    struct Cambio {
        int desde, hasta;
        QString familia;
    };
    // Gathered first: a format changed under the iterator would merge the fragments it walks.
    std::vector<Cambio> cambios;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QStringList nombres = f.charFormat().fontFamilies().toStringList();
            // Text that names no family is left out and keeps the base font set in the
            // constructor.
            if (!nombres.isEmpty())
                cambios.push_back(
                    {f.position(), f.position() + f.length(), FamiliasImpresas::familia(nombres)});
        }
    QTextCursor cursor(&documento);
    for (const Cambio &c : cambios) {
        // The stored positions stay valid through the loop because a format change moves no text.
        cursor.setPosition(c.desde);
        cursor.setPosition(c.hasta, QTextCursor::KeepAnchor);
        // Holds nothing but the family, so the merge keeps size, weight and colour as they were.
        QTextCharFormat formato;
        formato.setFontFamilies(QStringList{c.familia});
        cursor.mergeCharFormat(formato);
    }
}

}  // namespace

frmHTML::frmHTML(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("Informe"));
    wbrHTML = new QTextBrowser(this);
    wbrHTML->setObjectName(QStringLiteral("wbrHTML"));
    QFont base = wbrHTML->font();
    // The document takes the browser's font as its default, which is what unstyled text is drawn
    // with.
    base.setFamilies({FamiliasImpresas::familia(QStringLiteral("Times New Roman"))});
    wbrHTML->setFont(base);
    cmdPrint = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSave = new QPushButton(QStringLiteral("&Guardar"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdPrint);
    botones->addWidget(cmdSave);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(wbrHTML, 1);
    principal->addLayout(botones);
    connect(cmdPrint, &QPushButton::clicked, this, &frmHTML::cmdPrint_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmHTML::cmdSave_Click);
}

void frmHTML::Cargar(const QString &ruta) {
    // Kept as it was given: cmdSave_Click resolves it again and names it in its error message.
    m_ruta = ruta;
    // Must run before fijarFamilias, since loading replaces the content and its formats.
    wbrHTML->setSource(QUrl::fromLocalFile(platform::Paths::resolve(ruta)));
    fijarFamilias(*wbrHTML);
}

void frmHTML::ShowHTMLReport(const QString &ruta) {
    Cargar(ruta);
    setWindowState(Qt::WindowMaximized);
    exec();
}

// The print dialog, as the browser's print command shows it. A printer that took nothing is told,
// as every print tells it; the failure is not kept.
void frmHTML::cmdPrint_Click() {
    try {
        platform::printer::ImprimirConDialogo(
            windowTitle(), QString(),
            {platform::printer::DocumentoDeTexto(*wbrHTML->document(), windowTitle())});
    } catch (const platform::VbError &e) {
        platform::ErrorState::clear();
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        platform::printer::DecirCancelacionesRechazadas();
    }
}

QString frmHTML::NombreCopia(const QString &respuesta) {
    QString nombre = respuesta;
    // These characters cannot stand in a Windows file name or would split the path: "a/b" becomes
    // "a#b".
    for (const QChar c : QStringLiteral("/\\:*?\"'<>|")) nombre.replace(c, QLatin1Char('#'));
    // cmdSave_Click adds the extension itself, so a typed one is cut: "ventas.html" gives
    // "ventas". ".html" alone gives an empty name, hence no copy. The test minds case, so
    // "ventas.HTML" keeps its ending.
    if (nombre.endsWith(QLatin1String(".html"))) nombre.chop(5);
    return nombre;
}

void frmHTML::cmdSave_Click() {
    const auto respuesta = platform::Dialogs().inputText(QStringLiteral("Ingrese un Nombre para el Informe"),
                                                         QStringLiteral("Guardar Informe"), QString());
    // A dialog that returned no value counts as an empty name, and the method ends without a
    // message.
    const QString nombre = NombreCopia(respuesta.value_or(QString()));
    if (nombre.isEmpty()) return;
    const QString carpeta =
        platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Historico"));
    QFile origen(platform::Paths::resolve(m_ruta));
    QString falla;
    // The steps form one chain: the first that fails writes falla and the later ones are skipped.
    // mkpath also succeeds when the folder is already there, so it can run on each save.
    if (!QDir().mkpath(carpeta))
        falla = QStringLiteral("No se pudo crear la carpeta ") + carpeta;
    else if (!origen.open(QIODevice::ReadOnly))
        falla = QStringLiteral("No se pudo leer el archivo ") + m_ruta;
    else
        platform::Paths::replaceFile(QDir(carpeta).filePath(nombre + QStringLiteral(".html")),
                                     origen.readAll(), &falla);
    // An empty falla is the sign of success, so each failing step has to put a text in it.
    if (!falla.isEmpty()) {
        mMainTramvale::MsgBoxTraducido(falla, platform::MsgStyle::Exclamation);
        return;
    }
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Informe Guardado"), platform::MsgStyle::Information);
}
