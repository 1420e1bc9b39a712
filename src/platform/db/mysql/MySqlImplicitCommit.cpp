#include "platform/db/mysql/MySqlImplicitCommit.h"

#include "platform/db/mysql/MySqlLiterals.h"
#include "platform/db/mysql/MySqlWords.h"

#include <QList>
#include <initializer_list>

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

// A piece of a statement's code: a word (keyword, name, number), a quoted value or name, which is
// never a keyword, or any other character.
struct Token {
    enum class Kind { Word, Quoted, Symbol } kind;
    QStringView text;
    bool userVariable = false;  // a word written right after a single '@'
};
using Statement = QList<Token>;

// The statements of the text, split at the semicolons of its code. A backslash inside quotes is
// plain text, as in every session of the program (its sql_mode keeps NO_BACKSLASH_ESCAPES).
QList<Statement> statementsOf(const QString &sql) {
    QList<Statement> statements(1);
    bool inExecutable = false;
    qsizetype i = 0;
    while ((i = pastComments(sql, i, inExecutable)) < sql.size()) {
        const QChar c = sql[i];
        const qsizetype from = i;
        if (c == u';') {
            statements.append(Statement());
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            if (!takeQuoted(sql, i)) i = sql.size();
            statements.last().append({Token::Kind::Quoted, QStringView(sql).sliced(from, i - from)});
        } else if (isWordChar(c) || c == u'$') {
            while (i < sql.size() && (isWordChar(sql[i]) || sql[i] == u'$')) ++i;
            const bool user = from > 0 && sql[from - 1] == u'@' && (from < 2 || sql[from - 2] != u'@');
            statements.last().append({Token::Kind::Word, QStringView(sql).sliced(from, i - from), user});
        } else {
            statements.last().append({Token::Kind::Symbol, QStringView(sql).sliced(from, 1)});
            ++i;
        }
    }
    return statements;
}

bool is(const Statement &s, qsizetype k, const char *keyword) {
    return k < s.size() && s[k].kind == Token::Kind::Word &&
           sameIgnoringCase(s[k].text, QLatin1String(keyword));
}

bool isAny(const Statement &s, qsizetype k, std::initializer_list<const char *> keywords) {
    for (const char *keyword : keywords)
        if (is(s, k, keyword)) return true;
    return false;
}

bool isSymbol(const Statement &s, qsizetype k, char16_t symbol) {
    return k < s.size() && s[k].kind == Token::Kind::Symbol && s[k].text.front() == symbol;
}

// The first words of the statements that commit whatever follows them.
const std::initializer_list<const char *> kCommittingFirstWords = {
    "ALTER", "RENAME", "TRUNCATE", "LOCK", "OPTIMIZE", "REPAIR", "CHECK", "CACHE", "FLUSH", "GRANT", "REVOKE",
    "RESET", "SHUTDOWN", "CHANGE", "START", "STOP", "INSTALL", "UNINSTALL", "BACKUP",
    // What a prepared statement holds is not in the text: what it was prepared from may commit.
    "EXECUTE"};

// A compound statement, which MariaDB runs outside a stored program too: "BEGIN NOT ATOMIC ... END",
// IF, CASE, LOOP, REPEAT, WHILE, FOR, or one of them after a label.
bool beginsCompound(const Statement &s) {
    const bool labelled =
        !s.isEmpty() && s[0].kind == Token::Kind::Word && isSymbol(s, 1, u':') && !isSymbol(s, 2, u'=');
    return labelled || (is(s, 0, "BEGIN") && is(s, 1, "NOT") && is(s, 2, "ATOMIC")) ||
           isAny(s, 0, {"IF", "CASE", "LOOP", "REPEAT", "WHILE", "FOR"});
}

// Besides those, the words that in a compound statement's body may begin or be part of what commits.
const std::initializer_list<const char *> kCommittingBodyWords = {
    "CREATE", "DROP", "ANALYZE", "LOAD", "COMMIT", "ROLLBACK", "autocommit", "PASSWORD", "ROLE"};

// Whether any word of a compound statement's body may commit: its statements are not taken apart, so
// a word that may (a DROP, a COMMIT, autocommit) refuses the whole. BEGIN there opens a block, not a
// transaction.
bool bodyMayCommit(const Statement &s) {
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (s[k].userVariable || is(s, k, "BEGIN")) continue;
        if (isAny(s, k, kCommittingFirstWords) || isAny(s, k, kCommittingBodyWords)) return true;
    }
    return false;
}

// "autocommit" at `k` is set to 0, OFF or FALSE, and nothing more is made of that value.
bool setsAutocommitOff(const Statement &s, qsizetype k) {
    ++k;
    if (isSymbol(s, k, u':')) ++k;
    if (!isSymbol(s, k, u'=')) return false;
    ++k;
    return isAny(s, k, {"0", "OFF", "FALSE"}) && (k + 1 == s.size() || isSymbol(s, k + 1, u','));
}

bool commits(const Statement &s);

// SET commits for an account's password or default role, for the statement SET STATEMENT ... FOR
// runs, and when it turns autocommit on (from off it commits; the session's value is not known here).
// SET autocommit = 0 and a user variable named so commit nothing.
bool setCommits(const Statement &s) {
    if (is(s, 1, "PASSWORD") || (is(s, 1, "DEFAULT") && is(s, 2, "ROLE"))) return true;
    if (is(s, 1, "STATEMENT")) {
        for (qsizetype k = 2; k < s.size(); ++k)
            if (is(s, k, "FOR")) return commits(s.sliced(k + 1));
        return false;
    }
    for (qsizetype k = 1; k < s.size(); ++k)
        if (is(s, k, "autocommit") && !s[k].userVariable && !setsAutocommitOff(s, k)) return true;
    return false;
}

// Whether the server commits the open transaction before it runs the statement (not a compound).
bool commits(const Statement &s) {
    // Only a temporary table is the transaction's own: "CREATE INDEX temporary" names an index, and a
    // temporary sequence commits.
    if (is(s, 0, "CREATE")) {
        const qsizetype k = is(s, 1, "OR") && is(s, 2, "REPLACE") ? 3 : 1;
        return !(is(s, k, "TEMPORARY") && is(s, k + 1, "TABLE"));
    }
    if (is(s, 0, "DROP")) return !((is(s, 1, "TEMPORARY") && is(s, 2, "TABLE")) || is(s, 1, "PREPARE"));
    // ANALYZE TABLE commits; ANALYZE of a query runs the query.
    if (is(s, 0, "ANALYZE"))
        return !isAny(s, 1, {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "FORMAT", "WITH"});
    if (is(s, 0, "LOAD")) return is(s, 1, "INDEX");
    if (is(s, 0, "SET")) return setCommits(s);
    return is(s, 0, "BEGIN") || isAny(s, 0, kCommittingFirstWords);
}

// COMMIT, or ROLLBACK of the whole transaction: after the first statement of a text the caller does
// not see it end the transaction.
bool endsTransaction(const Statement &s) {
    if (is(s, 0, "COMMIT")) return true;
    return is(s, 0, "ROLLBACK") && !is(s, 1, "TO") && !(is(s, 1, "WORK") && is(s, 2, "TO"));
}

}  // namespace

bool commitsByItself(const QString &sql) {
    const QList<Statement> statements = statementsOf(sql);
    for (qsizetype k = 0; k < statements.size(); ++k) {
        const Statement &statement = statements[k];
        if (beginsCompound(statement)) {
            // The compound's body runs to its END, past semicolons: the rest of the text is read so.
            for (qsizetype rest = k; rest < statements.size(); ++rest)
                if (bodyMayCommit(statements[rest])) return true;
            return false;
        }
        if (commits(statement) || (k > 0 && endsTransaction(statement))) return true;
    }
    return false;
}

}  // namespace platform::db::mysql
