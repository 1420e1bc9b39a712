#pragma once

#include <QString>
#include <optional>

// Names of tables and columns that hosts and presets hand the selection controls, written into
// the SQL they build.
namespace selectors {

// A plain name (letters, digits and "_", not starting with a digit) as it stands; any other in
// brackets, which the MySQL translation turns into the family's name with "_" for blanks. A name
// holding "]", or none, cannot be written safely: nothing.
std::optional<QString> NombreSql(const QString &nombre);

}  // namespace selectors
