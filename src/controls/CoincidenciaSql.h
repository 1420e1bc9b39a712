#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>
#include <QStringList>

// The conditions under which the database finds what find as you type looks for, so that a million
// rows are searched where they are kept instead of being read back. Typed text goes in through the
// quoting helper, never as a pattern: % _ [ * ? # are plain characters.
namespace CoincidenciaSql {

// A text column that holds `texto`, case aside. On the Jet file exactly the grid's rule; on MySQL
// lower case and upper case are compared byte for byte, which lets through a few rows the grid's
// rule refuses (letters whose lower case is not their folded case), so a row found there is
// checked again. On MySQL `antes`, a quicker condition that lets through every row the grid's rule
// takes (PagedQuery::quickFilter), goes first: most rows fail it at less cost.
QString Contiene(platform::db::Dialect dialecto, const QString &columna, const QString &texto,
                 const QString &antes = {});

// On the Jet file, a condition that holds wherever `columna LIKE '%texto%'` holds for one of
// `columnas`, and on a few rows more: one quick call a row, put before the LIKEs, spares the
// comparison LIKE runs on the Jet file for most rows of a search over every column.
QString PuedeContener(const QStringList &columnas, const QString &texto);

// A numeric column equal to `numero`, compared as doubles as the grid compares.
QString Igual(const QString &columna, double numero);

// Whether the database compares a column of that type as the grid does: numbers and texts; not a
// binary column the grid reads as a number.
bool Comparable(int adoType);

}  // namespace CoincidenciaSql
