#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>

// LIKE patterns written into SQL text, quoted by SqlQuote.
namespace platform::db::SqlLike {

// A pattern whose signs keep their meaning and whose backslash stands for itself, for the engine
// that speaks `dialect` (EngineSyntax::likePattern).
QString pattern(const QString &pattern, Dialect dialect);

}  // namespace platform::db::SqlLike
