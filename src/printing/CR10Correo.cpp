/*
 * Mails the open report as an attachment: it exports the report to the shared export folder in the
 * format of the chosen menu entry, then opens the mail form on that file. The error state is
 * cleared first, so what is set after the form closes comes from this mail.
 */
#include "platform/dialogs/DialogService.h"
#include "platform/report/ExportarInforme.h"
#include "platform/runtime/ErrorState.h"
#include "printing/CR10.h"
#include "printing/FormatosExportacion.h"
#include "printing/frmEnviarCorreo.h"
#include "session/MsgBoxTraducido.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace ErrorState = platform::ErrorState;

void CR10::Mail_Click(QAction *entrada) {
    ErrorState::clear();
    const EntradaExportacion &f = FormatoDeEntrada(entrada->objectName());
    const QString nombre = NombreExportacion(ReportFileName, QLatin1String(f.extension));
    const QString adjunto = QDir(CarpetaExportRPT()).filePath(nombre);
    // An earlier workbook of the same name is removed first; if it cannot be, the mail stops
    // before exporting.
    if (f.codigo == platform::report::FormatoExportacion::Xlsx && QFile::exists(adjunto) &&
        !QFile::remove(adjunto)) {
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("No se pudo crear el archivo ") + adjunto + QStringLiteral("\r\n") +
                QStringLiteral("Si hay un archivo abierto con ese nombre cierrelo e intente "
                               "nuevamente"),
            platform::MsgStyle::Critical);
        return;
    }
    // Exportar needs a variable for its path argument, but with a file name given it writes to the
    // export folder, where adjunto points.
    QString sinRuta;
    // A failed export keeps the file an earlier mail left in the folder: attached, it would send old
    // figures as this report. The export has said why.
    if (!Exportar(f.codigo, nombre, sinRuta, QString())) return;
    frmEnviarCorreo correo(this);
    correo.setArchivoAdjunto(adjunto);
    correo.setMailk(MailxDefaulr());
    MostrarCorreo()(correo);
    if (ErrorState::isSet()) {
        mMainTramvale::MsgBoxTraducido(ErrorState::description(), platform::MsgStyle::Exclamation);
        ErrorState::clear();
    }
}
