/*
 * Leaves the rewriting of the pattern to the syntax object of the given dialect.
 */
#include "platform/db/SqlLike.h"

#include "platform/db/DriverFactory.h"
#include "platform/db/EngineSyntax.h"

namespace platform::db::SqlLike {

QString pattern(const QString &pattern, Dialect dialect) {
    return syntaxOf(dialect).likePattern(pattern);
}

}  // namespace platform::db::SqlLike
