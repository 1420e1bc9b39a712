#include "platform/db/FailedStatement.h"

namespace platform::db::FailedStatement {

namespace {
thread_local Record t_last;
}  // namespace

void note(const QString &sql, const QString &cause) {
    // Only the opening is read: a failed statement may hold lists of tens of thousands of values.
    t_last = {sql.left(2 * kOpening).simplified().left(kOpening), cause};
}

Record last() {
    return t_last;
}

void clear() {
    t_last = {};
}

}  // namespace platform::db::FailedStatement
