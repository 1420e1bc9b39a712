/*
 * Gets the restart statement from the connection's syntax and runs it on that same connection.
 */
#include "platform/db/TableCounter.h"

#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db {

void restartCounter(Connection &connection, const QString &table) {
    const QString restart = connection.syntax().restartCounterStatement(table);
    // An empty text is how the syntax says it has no such statement; throwing here means nothing
    // is executed.
    if (restart.isEmpty())
        throw VbError(ErrorCode::ProviderFailure,
                      QStringLiteral("Solo se puede reiniciar el contador de una tabla de un archivo Jet."));
    connection.execute(restart);
}

}  // namespace platform::db
