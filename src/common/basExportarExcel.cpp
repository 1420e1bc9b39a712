/*
 * Exports a recordset to an .xlsx workbook and names field types in SQL terms. ExportarExcel
 * settles the target name, goes to the first row, stops if there is none, asks before replacing a
 * file and only then writes. The same type names decide which columns are marked as dates. A
 * VbError caught there ends in the error state and a false result.
 */
#include "common/basExportarExcel.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "platform/spreadsheet/XlsxWorkbook.h"
#include "session/MsgBoxTraducido.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace basVornCommon {

namespace {

using mMainTramvale::MsgBoxTraducido;
using platform::db::Recordset;

const QString kExtension = QStringLiteral("xlsx");
const QString kTipoFecha = QStringLiteral("DATE");

// The workbook is written in the .xlsx format whatever name was asked for, so the name says so: a
// name without extension gets it, and the old ".xls" becomes ".xlsx".
QString ConExtensionDeLibro(const QString &archivo) {
    // "ventas" and "ventas." both become "ventas.xlsx", and "ventas.xls" gains an "x". Another
    // suffix is kept, so "ventas.csv" stays as it is.
    const QString sufijo = QFileInfo(archivo).suffix();
    if (sufijo.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) return archivo + QLatin1Char('x');
    if (!sufijo.isEmpty()) return archivo;
    return archivo.endsWith(QLatin1Char('.')) ? archivo + kExtension
                                              : archivo + QLatin1Char('.') + kExtension;
}

// Empty when the user cancels.
QString ElegirDestino() {
    return platform::Dialogs().saveFile(QStringLiteral("Guardar Informe"),
                                        QStringLiteral("Archivos de Excel (*.xlsx)"),
                                        platform::Paths::programFolder());
}

void MoverPrimero(Recordset &recordset) {
    try {
        // BOF and EOF together mean an empty recordset, which has no first row to move to.
        if (!(recordset.BOF() && recordset.EOF_())) recordset.moveFirst();
    } catch (const platform::VbError &) {
        // A failed move does not stop the export, which goes on from wherever the recordset
        // stands.
        platform::ErrorState::clear();
    }
}

// Qt stacks override cursors, so one restore could leave an outer wait cursor showing; the loop
// empties the stack.
void PunteroNormal() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// Asks before replacing an existing target; false when the user says no or the file cannot be
// replaced. The earlier file stays until the new workbook is written whole and takes its place,
// so a failed export never loses it.
bool LiberarDestino(const QString &archivo) {
    const QString ruta = platform::Paths::resolve(archivo);
    if (!platform::Paths::exists(ruta)) return true;
    if (MsgBoxTraducido(QStringLiteral("El archivo de destino ya existe, ¿desea reemplazarlo?"),
                        platform::MsgStyle::YesNo + platform::MsgStyle::Information) !=
        platform::MsgAnswer::Yes)
        return false;
    // Checked only after the user agrees to replace the file; an empty reason means it can be
    // written.
    const QString motivo = platform::Paths::writeFailureReason(ruta);
    if (motivo.isEmpty()) return true;
    PunteroNormal();
    MsgBoxTraducido(QStringLiteral("Verifique que el archivo no este en uso") + QLatin1Char('\n') + motivo,
                    platform::MsgStyle::Exclamation);
    return false;
}

void EscribirLibro(Recordset &recordset, const QString &archivo, const QString &hoja) {
    platform::XlsxWorkbook libro;
    libro.addSheet(hoja);
    const int columnas = recordset.fieldCount();
    for (int i = 0; i < columnas; ++i) {
        libro.write(0, i, recordset.field(i).name());
        // Date columns are marked while the header is written, before any of their values.
        if (TipoCampoSQL(recordset.field(i)) == kTipoFecha) libro.setDateColumn(i);
    }
    // Row 0 holds the field names, so data starts at row 1. The fields give the values of the
    // current row, so all columns must be written before moveNext.
    for (int fila = 1; !recordset.EOF_(); ++fila, recordset.moveNext())
        for (int i = 0; i < columnas; ++i) libro.write(fila, i, recordset.field(i).value());
    libro.save(archivo);
}

}  // namespace

bool ExportarExcel(Recordset &recordset, QString &archivoDestino, QString &nombreHoja) {
    // Clears any older error, so that it is not taken for one of this export.
    platform::ErrorState::clear();
    if (nombreHoja.isEmpty()) nombreHoja = HojaPorDefecto;
    try {
        if (archivoDestino.isEmpty()) {
            archivoDestino = ElegirDestino();
            if (archivoDestino.isEmpty()) return false;
        }
        // Must come before LiberarDestino, so that the question about replacing concerns the file
        // really written.
        archivoDestino = ConExtensionDeLibro(archivoDestino);
        MoverPrimero(recordset);
        // Tested before the target is touched: an empty recordset never leads to the question
        // about replacing a file.
        if (recordset.EOF_()) {
            MsgBoxTraducido(QStringLiteral("No existen datos para mostar"), platform::MsgStyle::Information);
            return false;
        }
        if (!LiberarDestino(archivoDestino)) return false;
        EscribirLibro(recordset, archivoDestino, nombreHoja);
        return true;
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        return false;
    }
}

// A VarWChar field of defined size 50 gives "TEXT (50)"; a type without a case of its own gives
// "TEXT (255)". EscribirLibro compares the result with kTipoFecha, so both must keep using that
// constant.
QString TipoCampoSQL(const platform::db::Field &campo) {
    namespace AdoType = platform::db::AdoType;
    switch (campo.type()) {
        case AdoType::Integer:
            return QStringLiteral("LONG");
        case AdoType::Currency:
            return QStringLiteral("REAL");
        case AdoType::Date:
            return kTipoFecha;
        case AdoType::VarWChar:
            return QStringLiteral("TEXT (%1)").arg(campo.definedSize());
        default:
            return QStringLiteral("TEXT (255)");
    }
}

}  // namespace basVornCommon
