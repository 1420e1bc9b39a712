#include "platform/db/mysql/MySqlErrors.h"

#include <QRegularExpression>
#include <initializer_list>

namespace platform::db::mysql {

namespace {

using ErrorTranslation::Failure;
using ErrorTranslation::Limit;

struct Row {
    Failure failure;
    std::initializer_list<long> serverNumbers;
    std::initializer_list<const char *> sqlStates;
};

// clang-format off
const Row kTable[] = {
    {Failure::DiskFull, {1021, 1114}, {}},
    {Failure::ReadOnly, {1036, 1290, 1792}, {"25006"}},
    {Failure::DataTooLong, {1406}, {"22001"}},
    {Failure::NumericOverflow, {1264, 1690}, {}},
    // 1969: the statement outlasted what was left of its wait for rows (max_statement_time, which
    // the program sets only for that); the server undid the statement alone.
    {Failure::RecordLocked, {1205, 1969}, {}},
    {Failure::Deadlock, {1213}, {"40001"}},
    // The client library's own read and write errors on the session's socket too.
    {Failure::ConnectionLost, {2006, 2013, 2055, 1927, 5013, 5014}, {"08S01", "08003"}},
    {Failure::UnknownColumn, {1054}, {"42S22"}},
};

const ErrorTranslation::LimitWords kLimitWords[] = {
    {"too many placeholders", Limit::TooManyValues},
    {"packet bigger than", Limit::TooLarge},
    {"Memory allocation error", Limit::OutOfMemory},
    {"Out of memory", Limit::OutOfMemory},
    {"Division by 0", Limit::DivisionByZero},
    {"Thread stack overrun", Limit::TooComplex},
};
// clang-format on

}  // namespace

std::optional<Failure> failureOf(long serverNumber, const QString &sqlState) {
    for (const Row &row : kTable) {
        for (long n : row.serverNumbers)
            if (serverNumber == n) return row.failure;
        for (const char *state : row.sqlStates)
            if (sqlState == QLatin1String(state)) return row.failure;
    }
    return std::nullopt;
}

QString unknownColumnOf(const QString &message) {
    static const QRegularExpression form(QStringLiteral("^Unknown column '([^']*)'"));
    const QRegularExpressionMatch m = form.match(message.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

std::span<const ErrorTranslation::LimitWords> limitWords() {
    return kLimitWords;
}

}  // namespace platform::db::mysql
