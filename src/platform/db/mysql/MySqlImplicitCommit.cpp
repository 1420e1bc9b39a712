#include "platform/db/mysql/MySqlImplicitCommit.h"

#include "platform/db/mysql/MySqlWords.h"

#include <QList>

namespace platform::db::mysql {

namespace {

// Where the statement's code goes on from `at`: past blanks and comments ("/* */", "# " and "-- " to
// the line's end). An executable comment ("/*!50100 ...*/", "/*M!...*/") is code the server runs:
// only its opening and version are passed, and its closing "*/" counts as a blank.
qsizetype pastComments(QStringView sql, qsizetype at, bool &inExecutable) {
    const auto startsAt = [&](qsizetype k, QLatin1StringView text) { return sql.sliced(k).startsWith(text); };
    while (at < sql.size()) {
        if (sql[at].isSpace()) {
            ++at;
        } else if (inExecutable && startsAt(at, QLatin1StringView("*/"))) {
            inExecutable = false;
            at += 2;
        } else if (startsAt(at, QLatin1StringView("/*!")) || startsAt(at, QLatin1StringView("/*M!"))) {
            inExecutable = true;
            at = sql.indexOf(u'!', at) + 1;
            while (at < sql.size() && sql[at].isDigit()) ++at;
        } else if (startsAt(at, QLatin1StringView("/*"))) {
            const qsizetype end = sql.indexOf(QLatin1StringView("*/"), at + 2);
            at = end < 0 ? sql.size() : end + 2;
        } else if (sql[at] == u'#' || (startsAt(at, QLatin1StringView("--")) &&
                                       (at + 2 == sql.size() || sql[at + 2].isSpace()))) {
            const qsizetype end = sql.indexOf(u'\n', at);
            at = end < 0 ? sql.size() : end + 1;
        } else {
            return at;
        }
    }
    return at;
}

// The first words of the statement's code, each a run of letters and underscores; comments and
// what else lies between are passed over. Enough words to tell the statement's kind.
QList<QStringView> leadingWords(const QString &sql, qsizetype most) {
    QList<QStringView> words;
    bool inExecutable = false;
    qsizetype i = 0;
    while (i < sql.size() && words.size() < most) {
        while ((i = pastComments(sql, i, inExecutable)) < sql.size() &&
               !(sql[i].isLetter() || sql[i] == u'_')) {
            // A value or a quoted name ends the kind's words.
            if (sql[i] == u'\'' || sql[i] == u'"' || sql[i] == u'`') return words;
            ++i;
        }
        const qsizetype from = i;
        while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == u'_')) ++i;
        if (i > from) words << QStringView(sql).sliced(from, i - from);
    }
    return words;
}

bool is(QStringView word, const char *keyword) {
    return sameIgnoringCase(word, QLatin1String(keyword));
}

// CREATE, ALTER or DROP of a temporary table: "CREATE [OR REPLACE] TEMPORARY TABLE", "DROP TEMPORARY
// TABLE".
bool temporaryTable(const QList<QStringView> &words) {
    for (qsizetype k = 1; k < words.size(); ++k) {
        if (is(words[k], "TEMPORARY")) return true;
        if (is(words[k], "TABLE")) return false;
    }
    return false;
}

}  // namespace

bool commitsByItself(const QString &sql) {
    const QList<QStringView> words = leadingWords(sql, 5);
    if (words.isEmpty()) return false;
    const QStringView first = words.front();
    const QStringView second = words.size() > 1 ? words[1] : QStringView();
    if (is(first, "CREATE") || is(first, "ALTER") || is(first, "DROP")) return !temporaryTable(words);
    for (const char *keyword : {"RENAME", "TRUNCATE", "LOCK", "BEGIN", "ANALYZE", "OPTIMIZE", "REPAIR",
                                "CHECK", "CACHE", "FLUSH", "GRANT", "REVOKE", "RESET", "SHUTDOWN", "CHANGE"})
        if (is(first, keyword)) return true;
    if (is(first, "START") || is(first, "STOP"))
        return is(second, "TRANSACTION") || is(second, "SLAVE") || is(second, "REPLICA");
    if (is(first, "LOAD")) return is(second, "INDEX");
    // SET autocommit = 1 commits; a password is an account's.
    if (is(first, "SET")) {
        if (is(second, "PASSWORD")) return true;
        for (const QStringView word : words)
            if (is(word, "autocommit")) return true;
    }
    return false;
}

}  // namespace platform::db::mysql
