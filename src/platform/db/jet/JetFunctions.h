#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace platform::db {

// Registers on a connection the Jet functions the system's SQL calls (DateValue, CDate, CCur,
// CDbl, CLng, CInt, CStr, Val, Format (the runtime's), Nz, IsNull, Mid, Left, Right, Len, InStr, UCase,
// LCase, Year, Month, Day, Now, Date, Int, Fix, Round, ...), Jet's LIKE, and a NOCASE collation
// that ignores case beyond ASCII. Names are matched without regard to case by SQLite. Left, Right
// and IsNull are SQLite keywords: the dialect rewrites their calls to jet_left, jet_right and
// jet_isnull, the names they are registered under. IIf is SQLite's own iif, which like Jet's
// evaluates only the branch it returns. jet_round_money, jet_store_date and jet_store_bit give
// the value a CURRENCY, DATETIME or BIT column keeps, for the triggers that normalise writes;
// jet_kept tells them when a row's values are all in that form already.
void registerJetFunctions(sqlite3 *db);

// The text a Jet function gives SQLite when it fails, carrying the number to report; and the
// failure that such a text, come back as SQLite's message, stands for.
QString functionError(long number, const QString &description);
std::optional<VbError> fromFunctionError(const QString &message);

}  // namespace platform::db
