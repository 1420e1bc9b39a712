#include "platform/db/odbc/OdbcSavepoints.h"

#include "platform/db/mysql/MySqlWords.h"

#include <QStringList>
#include <utility>

namespace platform::db::odbc {

namespace {

bool is(const QString &word, const char *keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A savepoint's name without the quotes it may come in.
QString bareName(const QString &name) {
    if (name.size() > 1 && name.startsWith('`') && name.endsWith('`')) return name.mid(1, name.size() - 2);
    return name;
}

// Whether the statement plainly reads or writes rows: its first word is one of those and a blank
// or the end follows. Nearly every statement is, and needs no splitting into words. The program's
// own procedures (CALL) only read and write rows too, and SHOW only reads.
bool readsOrWritesRows(const QString &sql) {
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    const qsizetype from = i;
    while (i < sql.size() && sql[i].isLetter()) ++i;
    if (i < sql.size() && sql[i] != ' ' && sql[i] != '\t' && sql[i] != '\n' && sql[i] != '\r') return false;
    const QStringView first = QStringView(sql).sliced(from, i - from);
    for (const char *keyword : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "CALL", "SHOW"})
        if (mysql::sameIgnoringCase(first, QLatin1String(keyword))) return true;
    return false;
}

// The words of the text, split at its runs of blanks (space, tab, line and page breaks) as the
// pattern "\s+" splits them, without a pattern: a run's commits and begins ask it of each voucher.
QStringList blankSeparatedWords(QStringView text) {
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    QStringList words;
    for (qsizetype i = 0; i < text.size();) {
        while (i < text.size() && blank(text[i])) ++i;
        const qsizetype from = i;
        while (i < text.size() && !blank(text[i])) ++i;
        if (i > from) words << text.sliced(from, i - from).toString();
    }
    return words;
}

}  // namespace

SavepointStep Savepoints::stepOf(const QString &sql) {
    using Kind = SavepointStep::Kind;
    if (readsOrWritesRows(sql)) return {Kind::Plain, {}};
    QString text = sql.trimmed();
    while (text.endsWith(';')) text = text.chopped(1).trimmed();
    const QStringList words = blankSeparatedWords(text);
    if (words.isEmpty()) return {Kind::Other, {}};
    const QString &first = words.front();
    for (const char *keyword : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "CALL", "SHOW"})
        if (is(first, keyword)) return {Kind::Plain, {}};
    if (is(first, "SAVEPOINT") && words.size() == 2) return {Kind::Set, words[1]};
    if (is(first, "RELEASE") && words.size() == 3 && is(words[1], "SAVEPOINT"))
        return {Kind::Release, words[2]};
    if (is(first, "ROLLBACK") || is(first, "COMMIT")) {
        qsizetype i = 1;
        if (i < words.size() && is(words[i], "WORK")) ++i;
        if (i == words.size()) return {Kind::EndsTransaction, {}};
        // "AND CHAIN" begins the next transaction as this one ends: no savepoint outlives it.
        if (i + 2 == words.size() && is(words[i], "AND") && is(words[i + 1], "CHAIN"))
            return {Kind::EndsTransaction, {}};
        if (is(first, "ROLLBACK") && is(words[i], "TO")) {
            ++i;
            if (i < words.size() && is(words[i], "SAVEPOINT")) ++i;
            if (i + 1 == words.size()) return {Kind::RollbackTo, words[i]};
        }
        return {Kind::Other, {}};
    }
    // "BEGIN NOT ATOMIC" opens a compound statement, not a transaction.
    if ((is(first, "BEGIN") && !(words.size() >= 2 && is(words[1], "NOT"))) ||
        (is(first, "START") && words.size() >= 2 && is(words[1], "TRANSACTION")))
        return {Kind::EndsTransaction, {}};
    return {Kind::Other, {}};
}

qsizetype Savepoints::indexOf(const QString &name) const {
    // Names of savepoints are not told apart by case.
    const QString bare = bareName(name);
    for (qsizetype i = 0; i < m_known.size(); ++i)
        if (m_known[i].compare(bare, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Savepoints::hold(const QString &name) {
    const qsizetype at = indexOf(name);
    if (at < 0) return false;
    m_known.erase(m_known.begin() + at, m_known.end());
    m_held << name;
    return true;
}

QStringList Savepoints::takeHeld() {
    return std::exchange(m_held, {});
}

void Savepoints::ran(const SavepointStep &step) {
    using Kind = SavepointStep::Kind;
    switch (step.kind) {
        case Kind::Plain:
            return;
        case Kind::Set: {
            // A second savepoint of one name takes the place of the first.
            const qsizetype at = indexOf(step.name);
            if (at >= 0) m_known.removeAt(at);
            m_known << bareName(step.name);
            return;
        }
        case Kind::RollbackTo: {
            const qsizetype at = indexOf(step.name);
            if (at >= 0) m_known.erase(m_known.begin() + at + 1, m_known.end());
            return;
        }
        case Kind::Release: {
            const qsizetype at = indexOf(step.name);
            if (at >= 0) m_known.erase(m_known.begin() + at, m_known.end());
            return;
        }
        case Kind::EndsTransaction:
            clear();
            return;
        case Kind::Other:
            m_known.clear();
            return;
    }
}

void Savepoints::clear() {
    m_known.clear();
    m_held.clear();
}

}  // namespace platform::db::odbc
