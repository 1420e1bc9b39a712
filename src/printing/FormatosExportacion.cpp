/*
 * Ties the report window's export and mail menu controls to a format code, extension and dialog
 * filter, and builds the file names and folder those exports use. The table is searched by control
 * name, and its extension feeds NombreExportacion and ConExtension.
 */
#include "printing/FormatosExportacion.h"

#include "common/mMainTramvaleArchivos.h"
#include "platform/files/Paths.h"
#include "platform/report/ExportarInforme.h"
#include "platform/runtime/ErrorState.h"

namespace {

namespace F = platform::report::FormatoExportacion;

constexpr EntradaExportacion kEntradas[] = {
    {"mnuExportarExcel", F::TextoTabulado, "xls", "*.xls", true},
    {"mnuExportarExcel97", F::Xlsx, "xlsx", "*.xlsx", false},
    {"mnuExportarWord", F::Odt, "odt", "*.odt", false},
    {"mnuExportarPDF", F::Pdf, "pdf", "*.pdf", false},
    {"mnuExportarTXT", F::TextoTabulado, "txt", "*.txt", false},
    {"mnuMailExcel", F::Xlsx, "xlsx", "*.xlsx", false},
    {"mnuMailWord", F::Odt, "odt", "*.odt", false},
    {"mnuMailPDF", F::Pdf, "pdf", "*.pdf", false},
    {"mnuMailTXT", F::TextoTabulado, "txt", "*.txt", false},
};

}  // namespace

const EntradaExportacion &FormatoDeEntrada(const QString &control) {
    // Linear search with an exact, case-sensitive match on the control name.
    for (const EntradaExportacion &f : kEntradas)
        if (control == QLatin1String(f.control)) return f;
    throw platform::VbError(5, QStringLiteral("Entrada de exportación desconocida: ") + control);
}

QString NombreExportacion(const QString &archivoInforme, const QString &extension) {
    QString ruta = archivoInforme;
    return ConExtension(mMainTramvale::NombreArchivoDeRuta(ruta, extension), extension);
}

QString ConExtension(const QString &ruta, const QString &extension) {
    // With "pdf", "ventas" becomes "ventas.pdf" and "ventas.PDF" stays as it is; "ventas.xls" with
    // "xlsx" becomes "ventas.xls.xlsx".
    const QString punto = QLatin1Char('.') + extension;
    return ruta.endsWith(punto, Qt::CaseInsensitive) ? ruta : ruta + punto;
}

QString SinBarrasEnNombre(const QString &ruta) {
    const qsizetype barra = ruta.lastIndexOf(QLatin1Char('\\'));
    // A path without a backslash comes back untouched, slashes included. "C:\Tmp\A 1/2.pdf"
    // becomes "C:\Tmp\A 1.2.pdf".
    if (barra < 0) return ruta;
    return ruta.left(barra + 1) + QString(ruta.mid(barra + 1)).replace(QLatin1Char('/'), QLatin1Char('.'));
}

QString CarpetaExportRPT() {
    return platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\ExportRPT"));
}
