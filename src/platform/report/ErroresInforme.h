#pragma once

#include <QString>

namespace platform::report {

// The failures of the report engine, as numbers the error state carries.
constexpr long kErrorArchivoNoEncontrado = 53;
constexpr long kErrorArchivoInvalido = 321;
constexpr long kErrorNoExiste = 9;         // a formula, field or section the report lacks
constexpr long kErrorFormula = 20515;      // a formula text the report refuses
constexpr long kErrorExportacion = 20507;  // the export file could not be written

inline const QString kNoSeEncuentraArchivo = QStringLiteral("No se encuentra el archivo ");

}  // namespace platform::report
