#include "platform/db/mysql/MySqlLockCalls.h"

#include "platform/db/mysql/MySqlWords.h"

namespace platform::db::mysql {

namespace {

constexpr const char *kLockFunctions[] = {"GET_LOCK", "RELEASE_LOCK", "IS_FREE_LOCK", "IS_USED_LOCK",
                                          "RELEASE_ALL_LOCKS"};
// Built-in, and reading no table: what the program makes a lock's name with.
constexpr const char *kNameFunctions[] = {"CONCAT", "LEFT", "SHA2", "DATABASE"};

template <size_t N>
bool isOneOf(QStringView word, const char *const (&words)[N]) {
    for (const char *w : words)
        if (sameIgnoringCase(word, QLatin1StringView(w))) return true;
    return false;
}

bool isWordChar(QChar c) {
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
}

// Past a quoted text whose quote stands at `i`; false when it does not end or holds a backslash
// (plain text to the program's sessions, but not to every server mode).
bool skipQuoted(const QString &sql, qsizetype &i) {
    for (++i; i < sql.size(); ++i) {
        if (sql[i] == '\\') return false;
        if (sql[i] != '\'') continue;
        if (i + 1 < sql.size() && sql[i + 1] == '\'') {
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}

}  // namespace

bool callsNamedLocksOnly(const QString &sql) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && sql[i].isSpace()) ++i;
    };
    const auto word = [&] {
        const qsizetype from = i;
        while (i < n && isWordChar(sql[i])) ++i;
        return QStringView(sql).sliced(from, i - from);
    };
    skipBlanks();
    if (!sameIgnoringCase(word(), QLatin1StringView("SELECT"))) return false;
    bool lockCalled = false;
    for (skipBlanks(); i < n; skipBlanks()) {
        const QChar c = sql[i];
        if (c == '\'') {
            if (!skipQuoted(sql, i)) return false;
        } else if (c == '(' || c == ')' || c == ',') {
            ++i;
        } else if (c.unicode() < 128 && c.isDigit()) {
            // A wait may have a fraction of a second.
            const auto digits = [&] {
                while (i < n && sql[i].unicode() < 128 && sql[i].isDigit()) ++i;
            };
            digits();
            if (i + 1 < n && sql[i] == '.' && sql[i + 1].unicode() < 128 && sql[i + 1].isDigit()) {
                ++i;
                digits();
            }
        } else if (c == ';') {
            ++i;
            skipBlanks();
            return i == n && lockCalled;
        } else if (isWordChar(c)) {
            // Only a call: a bare word would be a column, a keyword or an alias.
            const QStringView name = word();
            skipBlanks();
            if (i == n || sql[i] != '(') return false;
            if (isOneOf(name, kLockFunctions))
                lockCalled = true;
            else if (!isOneOf(name, kNameFunctions))
                return false;
        } else {
            return false;
        }
    }
    return lockCalled;
}

}  // namespace platform::db::mysql
