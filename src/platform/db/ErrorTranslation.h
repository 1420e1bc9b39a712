#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>
#include <span>

// The conditions the engines' own failures come to, each with the number Jet gave for it and the
// Spanish text the user reads; each engine's table from its own numbers to them lives in its folder.
// The engines' English never reaches a message for these conditions.
namespace platform::db::ErrorTranslation {

enum class Failure {
    DiskFull,         // no room left for the file (or the file may grow no more)
    ReadOnly,         // the file or the server takes no writes
    DataTooLong,      // a text that does not fit its column
    NumericOverflow,  // a number outside its column's range
    FileLocked,       // another program held the file's write lock for the whole wait
    RecordLocked,     // another session held the rows for the whole wait
    Deadlock,         // two sessions waited for each other; the server undid this one's transaction
    ConnectionLost,   // the server went away in the middle of a transaction
    UnknownColumn,    // a statement names a column its tables do not have
};

// Jet's number for the condition.
long number(Failure failure);
// The Spanish text: what happened and what to do.
QString text(Failure failure);
VbError error(Failure failure);
// The same, naming the column of an unknown column where the engine named it (`column` not empty).
VbError error(Failure failure, const QString &column);
// The refusal of whatever follows a transaction the engine undid by itself before its commit, until
// the caller ends it: what it wrote is gone, and nothing may pass for part of it.
VbError transactionUndone();

// Limits and refusals of an engine's own that the layer has Spanish words for.
enum class Limit { TooComplex, TooManyValues, TooManyQueries, TooLarge, OutOfMemory, DivisionByZero };
// Words of an engine's message that tell one of them, matched without regard to case, anywhere in it.
struct LimitWords {
    const char *engine;
    Limit limit;
};
// A failure the engine's table has no condition for, told by the engine's own message, after the
// Spanish words the layer has for it ("División por cero. (Division by 0)"); a message the engine
// left empty is said so. Never a bare failure.
QString engineCause(const QString &engineMessage, std::span<const LimitWords> words);
// Whether the message tells a limit or refusal the layer has Spanish words for.
bool isEngineLimit(const QString &engineMessage, std::span<const LimitWords> words);

}  // namespace platform::db::ErrorTranslation
