#include "platform/db/TableCounter.h"

#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db {

void restartCounter(Connection &connection, const QString &table) {
    if (connection.dialect() != Dialect::Jet)
        throw VbError(ErrorCode::ProviderFailure,
                      QStringLiteral("Solo se puede reiniciar el contador de una tabla de un archivo Jet."));
    // The file keeps the last number each counter gave in this table; without its row the next
    // number is the highest in the table plus one.
    connection.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ") + SqlQuote::text(table));
}

}  // namespace platform::db
