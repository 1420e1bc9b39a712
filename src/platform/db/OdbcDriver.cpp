#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db {

// Replaced by the ODBC driver.
std::unique_ptr<Driver> openOdbcDriver(const QString &) {
    throw VbError(ErrorCode::DuplicateKey, QStringLiteral("ODBC no disponible"));
}

}  // namespace platform::db
