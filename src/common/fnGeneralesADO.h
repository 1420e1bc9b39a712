#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>

class QLabel;

// The option table Opciones (one row per company and branch, one column per option) and a few
// small table utilities. Company and branch: -1 the current one, -99 no condition, else that number.
namespace fnGeneralesADO {

// The option's value as text; empty for a missing row, a Null or no connection. A failing query
// shows its statement and error and reads as empty.
QString GetOption(const QString &Opcion, int Empresa, int Sucursal);
// Updates the option of the company and branch, inserting their row when missing. -1 is replaced by
// the current company or branch, in the caller's variables too. Quoted values are written as text,
// the others must be numbers. Returns whether the statement ran; its failure is shown.
bool SetOption(const QString &Opcion, const QString &Valor, int &Empresa, int &Sucursal, bool SoloEmpresa,
               bool Comillas);
// Errors reach the caller.
bool ExisteFilaOpciones(int Empresa, int Sucursal);
long ContarRegistros(const QString &Tabla, const QString &Condicion);
// Whether the row of the code (a condition such as "Codigo = '12'") exists for the company and
// branch. The label shows its description; when missing, the thing + " Inexistente" goes to a
// message (with MostrarMensaje, the label then emptied) or to the label. An empty condition is
// false. Errors of the table or fields reach the caller.
bool ValidarCodigo(const QString &Tabla, const QString &CampoCodigo, const QString &Condicion,
                   const QString &CampoDescripcion, QLabel *Etiqueta, const QString &Cosa, int Empresa,
                   int Sucursal, bool MostrarMensaje);
// Moves the recordset to the row whose id the condition finds for the company and branch; false
// when it has no rows, nothing is found, or anything fails.
bool PosicionarEnId(platform::db::Recordset *rs, const QString &Tabla, const QString &CampoId,
                    const QString &Condicion, int Empresa, int Sucursal);
// Drops the table twice over; nothing is reported.
void BorrarTabla(platform::db::Connection *Conexion, const QString &Tabla);

}  // namespace fnGeneralesADO
