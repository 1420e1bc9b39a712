#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

// The small routines through which every data component opens, probes, walks and releases
// recordsets, and the proposal of a new key. Statements are sent as written, in Jet SQL.
namespace basFuncionesCompartidasADO {

using platform::db::Connection;
using platform::db::Recordset;

// The next key of a table: the highest numeric value of the selected field (the key field when
// empty) plus 1; 1 for no rows. With a maximum width, the highest free value that fits it, or 0
// when none does. Errors of the statement reach the caller.
double ProximoId(const QString &Tabla, const QString &CampoClave, const QString &SegundoCampoOrden,
                 const QString &CampoSeleccionado, const QString &Condicion, int AnchoMaximo);

// Close when open and release; errors cleared.
void CerrarRecordset(std::unique_ptr<Recordset> &rs);
void CerrarConexion(std::shared_ptr<Connection> &cn);

// True with no rows, and also when the test fails (closed or missing recordset).
bool RecordsetVacio(const Recordset *rs);
void MoverPrimero(Recordset *rs);
void MoverUltimo(Recordset *rs);
// 0 for an empty recordset; else the count, the cursor left on the first row. Errors reach the caller.
long CantidadRegistros(Recordset &rs);
// Moves to the first row meeting a Find criterion (such as Numero = '12'); false for an empty
// criterion, a closed or empty recordset, no match or a failing search.
bool BuscarRegistro(Recordset *rs, const QString &Criterio);
// "DROP TABLE " on the connection; true when it ran; the error is cleared either way.
bool EliminarTabla(Connection *cn, const QString &Tabla);

QString ValorComodin(const QString &IdComodin, int IdCampo, const QString &Tabla);
int MonedaComprobante(const QString &Tabla, int NroInterno);
QString TextoNumeroComprobante(int NroInterno, bool ConLetra, bool ConBoca, bool Formateado);

// The family's numeric digest of a text: only the sum of the character codes counts, so it is no
// protection; kept for the programs that still compare it. Access codes are not stored with it.
QString CalcularCodigoNumerico(const QString &texto);

}  // namespace basFuncionesCompartidasADO
