#pragma once

#include <QString>

namespace mMainTramvale {

// The file name after the last "\" or "/" (the path argument receives it); with a new extension (no dot)
// its last three characters are replaced by it.
QString NombreArchivoDeRuta(QString &ruta, const QString &nuevaExtension);

// Replaces every occurrence of a text (case counts) in each line of a text file; every line is
// written back ended by CR LF. The file is replaced whole, so a failure leaves it as it was; the
// failure is shown in a message that names the file and the cause.
void ReemplazarTextoEnArchivo(const QString &archivo, const QString &buscar, const QString &reemplazo);

}  // namespace mMainTramvale
