#pragma once

#include "platform/db/jet/JetTokens.h"

#include <QVariant>
#include <vector>

namespace platform::db::jet {

// Lookups, updates and deletes are sent with their values written in, so few of them read alike.
// Taken out as numbered markers (returned in order of their numbers) statements that differ only
// in their values share one plan and one prepared statement. A value stays in the text wherever a
// marker would not mean the same: in a select list (it names the column), in ORDER BY, GROUP BY,
// HAVING and LIMIT (a number there is a column or a count), after TOP, as a LIKE pattern or its escape, as
// the file of IN '<file>', and a #date# Jet refuses (the rewrite reports it). A marker keeps the kind of its
// token, so the rewrite treats it as the value it stands for (a compared text still gets its collation); a
// #date# becomes the text it is stored as. Other statements are left alone.
std::vector<QVariant> separateQueryValues(Tokens &tokens);
// Whether a number token reads as the same value bound as SQLite reads it written: whole ones that
// fit 64 bits (a longer one is a REAL to SQLite, and a minus before it can make it an INTEGER
// again) and decimals, in plain ASCII.
bool bindableNumber(QStringView text);

}  // namespace platform::db::jet
