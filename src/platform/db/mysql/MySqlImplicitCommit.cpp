#include "platform/db/mysql/MySqlImplicitCommit.h"

#include "platform/db/mysql/MySqlWords.h"

#include <QList>

namespace platform::db::mysql {

namespace {

// The first words of the statement, each a run of letters and underscores; what lies between is
// passed over. Enough words to tell the statement's kind.
QList<QStringView> leadingWords(const QString &sql, qsizetype most) {
    QList<QStringView> words;
    qsizetype i = 0;
    while (i < sql.size() && words.size() < most) {
        while (i < sql.size() && !(sql[i].isLetter() || sql[i] == u'_')) {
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
