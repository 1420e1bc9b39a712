/*
 * Both questions go straight to the connection's driver; nothing is cached or checked on the way.
 */
#include "platform/db/ServerAnswers.h"

#include "platform/db/Connection.h"

namespace platform::db {

bool transactionOpen(Connection &connection) {
    return connection.driver().transactionOpen();
}

std::optional<std::int64_t> generatedKey(Connection &connection) {
    return connection.driver().generatedKey();
}

}  // namespace platform::db
