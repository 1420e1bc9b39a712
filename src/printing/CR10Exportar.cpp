/*
 * Builds the export and mail menus and writes the report to a file. Menu exports, mail and the
 * direct PDF all end in exportarInforme, which picks the destination and format, shows one message
 * on failure and clears the error, leaving callers only a true or false. ExportReportToPDF stands
 * apart and works on a report handed in by its caller.
 */
#include "common/basVornCommonSistema.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/report/ExportarInforme.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/runtime/ErrorState.h"
#include "printing/CR10.h"
#include "printing/FormatosExportacion.h"
#include "printing/frmCR10_Opciones.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QAction>
#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace ErrorState = platform::ErrorState;
using platform::VbError;
namespace report = platform::report;

void CR10::crearMenus() {
    barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("barraMenu"));
    mnuExportar = barraMenu->addMenu(QStringLiteral("Exportar"));
    mnuExportar->setObjectName(QStringLiteral("mnuExportar"));
    const auto entrada = [](QMenu *menu, const char *nombre, const QString &texto) {
        QAction *a = menu->addAction(texto);
        // The object name is more than a label: ExportarMenu_Click and Mail_Click pass it to
        // FormatoDeEntrada to find the format, so renaming an entry here has to be matched there.
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    mnuExportarExcel = entrada(mnuExportar, "mnuExportarExcel", QStringLiteral("..a Excel"));
    mnuExportarExcel97 = entrada(mnuExportar, "mnuExportarExcel97", QStringLiteral("..a Excel 97"));
    mnuExportarWord = entrada(mnuExportar, "mnuExportarWord", QStringLiteral("..a Word"));
    mnuExportarPDF = entrada(mnuExportar, "mnuExportarPDF", QStringLiteral("..a PDF"));
    mnuExportarTXT = entrada(mnuExportar, "mnuExportarTXT", QStringLiteral("..a TXT"));
    mnuExportar->addSeparator();
    mnuOpcionesExportar = entrada(mnuExportar, "mnuOpcionesExportar", QStringLiteral("Opciones"));
    mnuEnviarMail = barraMenu->addMenu(QStringLiteral("Enviar x Mail"));
    mnuEnviarMail->setObjectName(QStringLiteral("mnuEnviarMail"));
    mnuMailExcel = entrada(mnuEnviarMail, "mnuMailExcel", QStringLiteral("..en Excel"));
    mnuMailWord = entrada(mnuEnviarMail, "mnuMailWord", QStringLiteral("..en Word"));
    mnuMailPDF = entrada(mnuEnviarMail, "mnuMailPDF", QStringLiteral("..en PDF"));
    mnuMailTXT = entrada(mnuEnviarMail, "mnuMailTXT", QStringLiteral("..en TXT"));
    // Needs the layout that crearControles installs; called earlier, layout() would be null.
    layout()->setMenuBar(barraMenu);
    for (QAction *a : {mnuExportarExcel, mnuExportarExcel97, mnuExportarWord, mnuExportarPDF, mnuExportarTXT})
        connect(a, &QAction::triggered, this, [this, a] { ExportarMenu_Click(a); });
    for (QAction *a : {mnuMailExcel, mnuMailWord, mnuMailPDF, mnuMailTXT})
        connect(a, &QAction::triggered, this, [this, a] { Mail_Click(a); });
    connect(mnuOpcionesExportar, &QAction::triggered, this, &CR10::mnuOpcionesExportar_Click);
}

// Gives the folder for saving without asking. An empty result means the user is asked, which
// happens when the setting is anything but a capital "S" or when the folder is blank.
QString CR10::CarpetaAutoguardado() const {
    if (mMainTramvale::LeerIniLocal(QStringLiteral("CR10_Autoguardado"), QStringLiteral("N")) !=
        QLatin1String("S"))
        return {};
    return mMainTramvale::LeerIniLocal(QStringLiteral("CR10_Autoguardado_Carpeta"), QString()).trimmed();
}

QString CR10::SeleccionarArchivoExportar(const QString &filtro, const QString &nombre) {
    const QString elegido =
        platform::Dialogs().saveFile(QStringLiteral("Seleccione la carpeta donde guardarlo"), filtro, nombre);
    // A cancelled dialog gives back the suggested name unchanged, which ExportarMenu_Click
    // recognises and treats as no choice.
    return elegido.isEmpty() ? nombre : elegido;
}

namespace {

// The export of CR10::Exportar: true when the file was written; otherwise its one message was
// shown and the failure cleared, so the caller does not see it.
bool exportarInforme(const report::Informe *informe, int Tipo, const QString &ArchivoEnExportarRPT,
                     QString &FullPath, const QString &CharFieldDelimeter,
                     report::TextoVacio vacio = report::TextoVacio::EntreComillas) {
    // The caller's path is rewritten in place, even when the file name below decides the
    // destination.
    FullPath = SinBarrasEnNombre(FullPath);
    try {
        QString destino = FullPath;
        // With a file name given, the file goes into the export folder, created if needed, and
        // FullPath plays no part in the destination.
        if (!ArchivoEnExportarRPT.isEmpty()) {
            const QString carpeta = CarpetaExportRPT();
            // Thrown inside the try so that a folder failure takes the same route as an export
            // failure: one message, error cleared, false returned.
            if (!QDir().mkpath(carpeta))
                throw VbError(75, QStringLiteral("No se pudo crear la carpeta ") + carpeta);
            destino = QDir(carpeta).filePath(ArchivoEnExportarRPT);
        }
        if (!informe) throw VbError(91, QStringLiteral("No hay un informe abierto para exportar"));
        // A delimiter overrides the requested type: asking for PDF with ";" writes delimited text.
        const int formato = CharFieldDelimeter.isEmpty() ? Tipo : report::FormatoExportacion::Delimitado;
        report::Exportar(*informe, formato, platform::Paths::resolve(destino), CharFieldDelimeter, vacio);
        return true;
    } catch (const VbError &e) {
        platform::Dialogs().messageBox(e.description(), platform::MsgStyle::Exclamation,
                                       QStringLiteral("Error al exportar informe"));
        ErrorState::clear();
        return false;
    }
}

}  // namespace

void CR10::ExportarMenu_Click(QAction *entrada) {
    const EntradaExportacion &f = FormatoDeEntrada(entrada->objectName());
    const QString predeterminado = NombreExportacion(ReportFileName, QLatin1String(f.extension));
    const QString carpeta = CarpetaAutoguardado();
    QString destino = carpeta.isEmpty()
                          ? SeleccionarArchivoExportar(QLatin1String(f.filtro), predeterminado).trimmed()
                          : QDir(carpeta).filePath(predeterminado);
    destino = ConExtension(destino, QLatin1String(f.extension));
    // The bare suggested name means the dialog was cancelled. With "Ventas.pdf" suggested, a
    // cancel brings back "Ventas.pdf" and nothing is written, while an autosave folder gives a
    // path ending in /Ventas.pdf, which differs and goes on.
    if (destino.compare(predeterminado, Qt::CaseInsensitive) == 0) return;
    // Anything but Yes leaves the existing file alone. The question is asked for autosaved files
    // too.
    if (basVornCommon::ExisteArchivo(destino) &&
        mMainTramvale::MsgBoxTraducido(QStringLiteral("El archivo ya existe. ¿Desea sobrescribirlo?"),
                                       platform::MsgStyle::YesNo + platform::MsgStyle::Question) !=
            platform::MsgAnswer::Yes)
        return;
    // "..a Excel" leaves its empty texts as empty fields in the one write, rather than taking every
    // pair of quotes out of the written file afterwards: that also cut the doubled quotes inside a
    // value ("Casa ""X""" became "Casa X") and rewrote an earlier file when the export had failed.
    exportarInforme(
        m_Report.get(), f.codigo, QString(), destino, QString(),
        f.sinComillasDobles ? report::TextoVacio::SinComillas : report::TextoVacio::EntreComillas);
}

bool CR10::Exportar(int Tipo, const QString &ArchivoEnExportarRPT, QString &FullPath,
                    const QString &CharFieldDelimeter) {
    // Leaves the last argument at its default, so exports made through here write empty texts as a
    // pair of quotes; only the menu can ask for empty fields.
    return exportarInforme(m_Report.get(), Tipo, ArchivoEnExportarRPT, FullPath, CharFieldDelimeter);
}

// Works on the report passed in, not on m_Report, and the title set here stays on that report
// afterwards. A failure is shown and cleared, and as nothing is returned the caller cannot tell it
// from success.
void CR10::ExportReportToPDF(report::Informe &ReportObject, const QString &FileName,
                             const QString &ReportTitle) {
    try {
        ReportObject.setTitulo(ReportTitle);
        report::Exportar(ReportObject, report::FormatoExportacion::Pdf, platform::Paths::resolve(FileName));
    } catch (const VbError &e) {
        platform::Dialogs().messageBox(e.description(), platform::MsgStyle::OkOnly, QString());
        ErrorState::clear();
    }
}

void CR10::mnuOpcionesExportar_Click() {
    frmCR10_Opciones opciones(this);
    opciones.exec();
}
