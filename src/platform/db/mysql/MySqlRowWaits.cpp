/*
 * Tells from a statement's text alone whether it may wait on row locks: the first word settles the
 * writes, and a SELECT counts only when a locking clause ends it.
 */
#include "platform/db/mysql/MySqlRowWaits.h"

#include "platform/db/mysql/MySqlWords.h"

namespace platform::db::mysql {

namespace {

constexpr const char *kRowWrites[] = {"INSERT", "UPDATE", "DELETE", "REPLACE"};
constexpr const char *kLockingEnds[] = {"FOR UPDATE", "FOR SHARE", "LOCK IN SHARE MODE"};

bool isAsciiWordChar(QChar c) {
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
}

}  // namespace

bool mayWaitForRows(const QString &sql) {
    qsizetype from = 0;
    while (from < sql.size() && sql[from].isSpace()) ++from;
    qsizetype to = from;
    while (to < sql.size() && isAsciiWordChar(sql[to])) ++to;
    const QStringView first = QStringView(sql).sliced(from, to - from);
    for (const char *word : kRowWrites)
        if (sameIgnoringCase(first, QLatin1StringView(word))) return true;
    if (!sameIgnoringCase(first, QLatin1StringView("SELECT"))) return false;
    // Clauses are matched at the very end, so trailing blanks and semicolons go first.
    qsizetype end = sql.size();
    while (end > 0 && (sql[end - 1].isSpace() || sql[end - 1] == ';')) --end;
    const QStringView body = QStringView(sql).first(end);
    for (const char *clause : kLockingEnds) {
        const QLatin1StringView words(clause);
        // The strict size test leaves a character before the clause to look at: "SELECT 1 FOR
        // UPDATE;" is cut to 19, the clause takes 10, and index 8 is the space.
        if (body.size() <= words.size() || !sameIgnoringCase(body.last(words.size()), words)) continue;
        // A word character here would make the clause's first word the tail of a longer name.
        if (!isAsciiWordChar(body[body.size() - words.size() - 1])) return true;
    }
    return false;
}

}  // namespace platform::db::mysql
