#include "printing/frmHTML.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

frmHTML::frmHTML(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("Informe"));
    wbrHTML = new QTextBrowser(this);
    wbrHTML->setObjectName(QStringLiteral("wbrHTML"));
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
    m_ruta = ruta;
    wbrHTML->setSource(QUrl::fromLocalFile(platform::Paths::resolve(ruta)));
}

void frmHTML::ShowHTMLReport(const QString &ruta) {
    Cargar(ruta);
    setWindowState(Qt::WindowMaximized);
    exec();
}

// The print dialog, as the browser's print command shows it; any failure is cleared unseen.
void frmHTML::cmdPrint_Click() {
    try {
        platform::printWithDialog(
            platform::Dialogs(), windowTitle(), QString(),
            [this](QPagedPaintDevice &dispositivo) { wbrHTML->document()->print(&dispositivo); });
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

QString frmHTML::NombreCopia(const QString &respuesta) {
    QString nombre = respuesta;
    for (const QChar c : QStringLiteral("/\\:*?\"'<>|")) nombre.replace(c, QLatin1Char('#'));
    if (nombre.endsWith(QLatin1String(".html"))) nombre.chop(5);
    return nombre;
}

void frmHTML::cmdSave_Click() {
    const auto respuesta = platform::Dialogs().inputText(QStringLiteral("Ingrese un Nombre para el Informe"),
                                                         QStringLiteral("Guardar Informe"), QString());
    const QString nombre = NombreCopia(respuesta.value_or(QString()));
    if (nombre.isEmpty()) return;
    const QString carpeta =
        platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Historico"));
    QFile origen(platform::Paths::resolve(m_ruta));
    QString falla;
    if (!QDir().mkpath(carpeta))
        falla = QStringLiteral("No se pudo crear la carpeta ") + carpeta;
    else if (!origen.open(QIODevice::ReadOnly))
        falla = QStringLiteral("No se pudo leer el archivo ") + m_ruta;
    else
        platform::Paths::replaceFile(QDir(carpeta).filePath(nombre + QStringLiteral(".html")),
                                     origen.readAll(), &falla);
    if (!falla.isEmpty()) {
        mMainTramvale::MsgBoxTraducido(falla, platform::MsgStyle::Exclamation);
        return;
    }
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Informe Guardado"), platform::MsgStyle::Information);
}
