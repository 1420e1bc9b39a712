/*
 * Reads one whole table of a database file into a DatosInforme, refusing a missing file or an
 * unusable table name with a VbError before any connection is opened.
 */
#include "platform/report/FuenteDatos.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/files/Paths.h"
#include "platform/report/ErroresInforme.h"
#include "platform/runtime/ErrorState.h"

namespace platform::report {

DatosInforme LeerTabla(const QString &archivo, const QString &tabla) {
    if (archivo.trimmed().isEmpty() || !Paths::exists(archivo))
        throw VbError(kErrorArchivoNoEncontrado, kNoSeEncuentraArchivo + archivo);
    // The name is set between brackets in the query below, so a bracket inside it would end or
    // upset the quoting.
    if (tabla.contains(QLatin1Char('[')) || tabla.contains(QLatin1Char(']')) || tabla.trimmed().isEmpty())
        throw VbError(3131, QStringLiteral("Nombre de tabla no válido: ") + tabla);
    db::Connection conexion;
    conexion.open(db::jetConnectionText(Paths::resolve(archivo)));
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM [") + tabla + QLatin1Char(']'), conexion);
    return DatosInforme::DeRecordset(rs);
}

}  // namespace platform::report
