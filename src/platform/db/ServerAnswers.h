#pragma once

#include <cstdint>
#include <optional>

namespace platform::db {

class Connection;

// What the connection learned from the engine's answers, so that it need not ask again.

// Whether the engine holds a transaction open now, however it was begun (a "BEGIN" sent as a
// statement too). A data source may end one by itself (a deadlock): it is asked only when a
// failure, or a statement that may commit by itself, left it in doubt. Throws VbError when it
// cannot be asked.
bool transactionOpen(Connection &connection);

// The key the data source generated for the one row the last statement inserted, when the
// statement's own answer brought it; nothing when it must be asked.
std::optional<std::int64_t> generatedKey(Connection &connection);

}  // namespace platform::db
