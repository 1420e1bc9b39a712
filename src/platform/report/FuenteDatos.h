#pragma once

#include "platform/report/Informe.h"

namespace platform::report {

// Every row of a table of a database file, as a report reads it. A file that does not exist is
// error 53 "No se encuentra el archivo " + path, and is not created; a table name with a bracket
// is refused (error 3131) before any statement runs.
DatosInforme LeerTabla(const QString &archivo, const QString &tabla);

}  // namespace platform::report
