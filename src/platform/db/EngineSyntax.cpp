#include "platform/db/EngineSyntax.h"

#include "platform/db/Driver.h"

namespace platform::db {

QString EngineSyntax::firstRows(long count) const {
    return QStringLiteral(" LIMIT %1").arg(count);
}

QString EngineSyntax::window(long count, long first) const {
    return QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(first);
}

int planColumn(const StoredResult &plan, QLatin1StringView name) {
    for (size_t c = 0; c < plan.columns.size(); ++c)
        if (plan.columns[c].name.compare(name, Qt::CaseInsensitive) == 0) return int(c);
    return -1;
}

}  // namespace platform::db
