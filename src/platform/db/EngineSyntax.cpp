/*
 * Finds columns in a plan's result and supplies the default savepoint statements, which an engine
 * may override.
 */
#include "platform/db/EngineSyntax.h"

#include "platform/db/Driver.h"

namespace platform::db {

int planColumn(const StoredResult &plan, QLatin1StringView name) {
    // The first match wins when names differ only in case.
    for (size_t c = 0; c < plan.columns.size(); ++c)
        if (plan.columns[c].name.compare(name, Qt::CaseInsensitive) == 0) return int(c);
    return -1;
}

// The name goes in unquoted, so it must already be a valid identifier.
QString EngineSyntax::savepoint(const QString &name) const {
    return QStringLiteral("SAVEPOINT ") + name;
}

QString EngineSyntax::rollbackToSavepoint(const QString &name) const {
    return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
}

QString EngineSyntax::releaseSavepoint(const QString &name) const {
    return QStringLiteral("RELEASE SAVEPOINT ") + name;
}

}  // namespace platform::db
