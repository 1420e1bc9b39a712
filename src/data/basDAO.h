#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Probes and repairs of database files.
namespace basDAO {

// Whether the table has a field of that name, without regard to case; false for a missing table
// or a failing query. Shows the field checked on the wait window's second line.
bool ExisteCampo(platform::db::Connection *Conexion, const QString &Tabla, const QString &Campo);
// Whether "SELECT * FROM " + the table opens on the connection.
bool ExisteTabla(platform::db::Connection *Conexion, const QString &Tabla);
// Removes every relation (foreign key) of the database file at the path. The password of the
// family's files is not needed by the files that stand in for them. Errors reach the caller.
void EliminarRelaciones(const QString &Ruta, const QString &Password);

}  // namespace basDAO
