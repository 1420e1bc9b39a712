#pragma once

#include "platform/db/ErrorTranslation.h"

#include <QString>
#include <optional>
#include <span>

// The MySQL server's and its client library's failures as the conditions the layer tells.
namespace platform::db::mysql {

// The condition of a server error number or ODBC state; nothing for one the table does not hold.
std::optional<ErrorTranslation::Failure> failureOf(long serverNumber, const QString &sqlState);
// The column "Unknown column 'pr.x' in 'WHERE'" names; empty for any other message.
QString unknownColumnOf(const QString &message);
// What the server and its client library say of their own limits.
std::span<const ErrorTranslation::LimitWords> limitWords();

}  // namespace platform::db::mysql
