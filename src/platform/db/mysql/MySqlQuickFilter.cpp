#include "platform/db/mysql/MySqlQuickFilter.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"

#include <QMutex>
#include <QStringList>
#include <unordered_map>
#include <vector>

namespace platform::db {

namespace {

// The characters that fold to each folded character, itself aside, over all of Unicode.
const std::unordered_map<char32_t, std::vector<char32_t>> &byFoldedCase() {
    static const std::unordered_map<char32_t, std::vector<char32_t>> folds = [] {
        std::unordered_map<char32_t, std::vector<char32_t>> all;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c)) continue;
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded != c) all[folded].push_back(c);
        }
        return all;
    }();
    return folds;
}

// A character as the server reads it whatever the connection's character set: its UTF-8 bytes.
QString utf8mb4(char32_t c) {
    return "CONVERT(X'" + QString::fromLatin1(QString::fromUcs4(&c, 1).toUtf8().toHex()) + "' USING utf8mb4)";
}

// Letters already asked about, by character set and collation: whether LIKE takes them and every
// letter folded as them for them. Collations mean the same on every server of a family.
QMutex &answersLock() {
    static QMutex lock;
    return lock;
}
QHash<QString, QHash<char32_t, bool>> &answers() {
    static QHash<QString, QHash<char32_t, bool>> kept;
    return kept;
}

}  // namespace

qsizetype MySqlQuickFilter::lettersKept(const QString &characterSet, const QString &collation) {
    const QMutexLocker locker(&answersLock());
    return answers().value(characterSet.toLower() + ' ' + collation.toLower()).size();
}

QString MySqlQuickFilter::containing(const QString &text) {
    QString pattern = QStringLiteral("%");
    for (const QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    return SqlQuote::text(pattern + '%');
}

QList<char32_t> MySqlQuickFilter::foldedAlike(char32_t c) {
    const char32_t folded = QChar::toCaseFolded(c);
    QList<char32_t> alike;
    if (folded != c) alike << folded;
    const auto found = byFoldedCase().find(folded);
    if (found != byFoldedCase().end())
        for (const char32_t other : found->second)
            if (other != c) alike << other;
    return alike;
}

std::optional<MySqlQuickFilter::Collation> MySqlQuickFilter::collationOf(const QString &table,
                                                                         const QString &column) {
    const QString key = table.toLower();
    auto kept = m_tables.find(key);
    if (kept == m_tables.end()) {
        QHash<QString, std::optional<Collation>> columns;
        const StoredResult read = m_connection.driver().queryStored(
            "SELECT COLUMN_NAME, CHARACTER_SET_NAME, COLLATION_NAME FROM information_schema.COLUMNS "
            "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " +
            SqlQuote::text(table));
        for (size_t r = 0; r < read.rows.size(); ++r) {
            const QVariant set = read.rows.value(r, 1), name = read.rows.value(r, 2);
            std::optional<Collation> collation;
            if (!set.isNull() && !name.isNull())
                collation = Collation{set.toString().toLower(), name.toString().toLower()};
            columns.insert(read.rows.value(r, 0).toString().toLower(), collation);
        }
        kept = m_tables.insert(key, columns);
    }
    return kept->value(column.toLower());
}

bool MySqlQuickFilter::likeCoversCaseAside(const QString &table, const QString &column, const QString &text) {
    if (table.isEmpty() || column.isEmpty() || text.isEmpty()) return false;
    try {
        const std::optional<Collation> collation = collationOf(table, column);
        if (!collation) return false;
        const QString key = collation->characterSet + ' ' + collation->name;
        QList<char32_t> pending;
        {
            const QMutexLocker locker(&answersLock());
            const QHash<char32_t, bool> &known = answers()[key];
            for (const char32_t c : text.toUcs4()) {
                const auto answer = known.constFind(c);
                if (answer == known.constEnd()) {
                    if (!pending.contains(c)) pending << c;
                } else if (!*answer) {
                    return false;
                }
            }
        }
        if (pending.isEmpty()) return true;
        // For each typed letter, whether the column can hold it and every letter the grid takes for
        // it, itself included, is taken by LIKE as the search writes it: a letter the column cannot
        // hold is never there.
        const QString set = collation->characterSet, name = collation->name;
        const auto held = [&](char32_t x) { return "CONVERT(" + utf8mb4(x) + " USING " + set + ")"; };
        const auto holds = [&](char32_t x) {
            return "(CONVERT(" + held(x) + " USING utf8mb4) COLLATE utf8mb4_bin = " + utf8mb4(x) +
                   " COLLATE utf8mb4_bin)";
        };
        QStringList each;
        for (const char32_t c : pending) {
            QStringList all{holds(c)};
            for (const char32_t x : QList<char32_t>{c} + foldedAlike(c))
                all << "(NOT " + holds(x) + " OR " + held(x) + " COLLATE " + name + " LIKE " +
                           containing(QString::fromUcs4(&c, 1)) + ")";
            each << "(" + all.join(QStringLiteral(" AND ")) + ")";
        }
        const StoredResult read =
            m_connection.driver().queryStored("SELECT " + each.join(QStringLiteral(", ")));
        bool covers = !read.rows.empty();
        const QMutexLocker locker(&answersLock());
        QHash<char32_t, bool> &known = answers()[key];
        // A shop types a few hundred letters; past the bound a collation's answers start over.
        if (known.size() + pending.size() > kMostLettersKept) known.clear();
        for (qsizetype i = 0; i < pending.size(); ++i) {
            const bool takes = !read.rows.empty() && read.rows.value(0, size_t(i)).toLongLong() == 1;
            // One long text may bring more letters than are kept: the rest are asked again.
            if (known.size() < kMostLettersKept) known.insert(pending[i], takes);
            covers = covers && takes;
        }
        return covers;
    } catch (const VbError &) {
        // The server could not tell: the search goes on without LIKE before it.
        return false;
    }
}

QString MySqlQuickFilter::condition(const QString &table, const QString &column, const QString &name,
                                    const QString &text) {
    if (text.isEmpty() || name.isEmpty() || !likeCoversCaseAside(table, column, text)) return {};
    return name + " LIKE " + containing(text);
}

}  // namespace platform::db
