#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>

// LIKE patterns written into SQL text, quoted by SqlQuote.
namespace platform::db::SqlLike {

// A pattern whose signs keep their meaning and whose backslash stands for itself, as on the Jet file:
// MySQL's LIKE takes the backslash for its escape whatever the session's mode, so there it is doubled.
QString pattern(const QString &pattern, Dialect dialect);
// '%text%' for MySQL's LIKE with every character of `text` taken as itself.
QString mySqlContaining(const QString &text);

}  // namespace platform::db::SqlLike
