#pragma once

#include <QString>
#include <vector>

// The rewrite of the system's Jet statements for a MySQL data source.
namespace basMySQL {

inline const QString TipoBaseMySQL = QStringLiteral("MYSQL");

// With `tipoBase` "MYSQL": bracketed names become names with "_" for blanks in `sql` itself, and
// the returned text also has the Jet functions, keywords, column types, date masks and
// backslashes rewritten. Any other `tipoBase`: `sql` is returned as it came.
QString ConvertirSQL(QString &sql, const QString &tipoBase);

// The two steps, for callers that hold the dialect already.
void ReemplazarCorchetes(QString &sql);
QString ReemplazarTerminos(const QString &sql);

// True for the positions of `sql` inside quoted values ('...' or "...", doubled quotes inside);
// an unclosed one runs to the end.
std::vector<bool> PosicionesEntreComillas(const QString &sql);

}  // namespace basMySQL
