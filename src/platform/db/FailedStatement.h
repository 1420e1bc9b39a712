#pragma once

#include <QString>

// The statement that failed last on this thread, kept by its opening with the cause the layer
// gave: a failure is told to the user later, when nothing is held, and its log line then says
// which statement the engine refused and why.
namespace platform::db::FailedStatement {

struct Record {
    QString opening;  // the statement's first characters: enough to know it, never its lists
    QString cause;
};

// How much of a statement the record keeps.
constexpr qsizetype kOpening = 120;

void note(const QString &sql, const QString &cause);
Record last();
void clear();

// Runs `work`, noting `sql` with the cause of the error it throws, which goes on to the caller.
template <typename Work>
auto noting(const QString &sql, Work &&work) -> decltype(work());

}  // namespace platform::db::FailedStatement

#include "platform/runtime/ErrorState.h"

namespace platform::db::FailedStatement {

template <typename Work>
auto noting(const QString &sql, Work &&work) -> decltype(work()) {
    try {
        return work();
    } catch (const VbError &e) {
        note(sql, e.description());
        throw;
    }
}

}  // namespace platform::db::FailedStatement
