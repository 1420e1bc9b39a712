#include "platform/db/ServerAnswers.h"

#include "platform/db/Connection.h"
#include "platform/db/OdbcDriver.h"

namespace platform::db {

bool transactionOpen(Connection &connection) {
    Driver &engine = connection.driver();
    if (auto *odbc = dynamic_cast<OdbcDriver *>(&engine)) return odbc->transactionOpen();
    return engine.inTransaction();
}

std::optional<std::int64_t> generatedKey(Connection &connection) {
    if (auto *odbc = dynamic_cast<OdbcDriver *>(&connection.driver())) return odbc->generatedKey();
    return std::nullopt;
}

}  // namespace platform::db
