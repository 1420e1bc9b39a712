#pragma once

#include <QString>

namespace platform::db {
class Field;
class Recordset;
}  // namespace platform::db

// The spreadsheet export of basVornCommon: the rows of a recordset into a sheet of an .xlsx workbook.
namespace basVornCommon {

// The sheet written when the caller names none.
inline const QString HojaPorDefecto = QStringLiteral("Informe");

// Writes every row of the recordset, from its first, under a header row of the field names, into
// the sheet nombreHoja of archivoDestino; true when every row was written, and the recordset is left
// at its end. An empty sheet name becomes "Informe"; an empty target is asked for in the save
// dialog (a cancel ends with false and no message); a target without the workbook extension gets
// it. Both variables receive what was used. A failure of the writing ends with false and no message,
// its number and description left in the error state; the target is then not written.
bool ExportarExcel(platform::db::Recordset &recordset, QString &archivoDestino, QString &nombreHoja);

// The column type of a field: "LONG", "REAL", "DATE", "TEXT (<size>)" or "TEXT (255)".
QString TipoCampoSQL(const platform::db::Field &campo);

}  // namespace basVornCommon
