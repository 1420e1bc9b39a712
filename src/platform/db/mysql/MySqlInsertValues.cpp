#include "platform/db/mysql/MySqlInsertValues.h"

#include "platform/db/ValueRules.h"
#include "platform/db/mysql/MySqlLiterals.h"
#include "platform/db/mysql/MySqlWords.h"

#include <QDate>
#include <array>

namespace platform::db {

using namespace mysql;

namespace {

// The end of a value that stays in the text: up to the "," or ")" that closes it.
std::optional<qsizetype> expressionEnd(const QString &s, qsizetype i) {
    int depth = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\'' || c == '"' || c == '`' || c == '?' || c == '#' || c == ';') return std::nullopt;
        if (c == '(') ++depth;
        if (c == ')' && depth-- == 0) return i;
        if (c == ',' && depth == 0) return i;
    }
    return std::nullopt;
}

// How the scan of the names before VALUES sees each ASCII character. Any other character is a
// word's when it is a letter or a digit, as isWordChar() tells.
enum class HeadChar : unsigned char { Other, Word, Refused, Backtick };

constexpr auto kHeadChars = [] {
    std::array<HeadChar, 128> kinds{};
    for (char16_t c = 0; c < 128; ++c)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            kinds[c] = HeadChar::Word;
    for (const char16_t c : {u'\'', u'"', u'?', u'#', u';'}) kinds[c] = HeadChar::Refused;
    kinds[u'`'] = HeadChar::Backtick;
    return kinds;
}();

HeadChar headKind(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return kHeadChars[u];
    return isWordChar(c) ? HeadChar::Word : HeadChar::Other;
}

// Where the names of the table and its columns end, past the word VALUES: names only, never a
// quoted value or a marker. Only the first letter of each word is looked at before the word is
// passed over whole; a word that may be VALUES or SELECT is read out.
std::optional<qsizetype> pastValuesWord(const QString &sql, qsizetype j) {
    while (j < sql.size()) {
        switch (headKind(sql[j])) {
            case HeadChar::Refused:
                return std::nullopt;
            case HeadChar::Backtick:
                j = sql.indexOf('`', j + 1);
                if (j < 0) return std::nullopt;
                ++j;
                break;
            case HeadChar::Other:
                ++j;
                break;
            case HeadChar::Word: {
                const char16_t first = detail::foldAscii(sql[j].unicode());
                if (first == u'v' || first == u's' || first >= 128) {
                    if (takeWord(sql, j, QLatin1String("VALUES"))) return j;
                    if (takeWord(sql, j, QLatin1String("SELECT"))) return std::nullopt;
                }
                while (j < sql.size() && headKind(sql[j]) == HeadChar::Word) ++j;
                break;
            }
        }
    }
    return std::nullopt;
}

// The first place from `i` on that holds "c" or "d" in either case, or the end: most statements
// name neither call, and this scan runs over every one of them.
qsizetype nextCOrD(QStringView text, qsizetype i) {
    for (; i < text.size(); ++i)
        if (char16_t((text[i].unicode() | 0x20) - u'c') <= 1) return i;
    return text.size();
}

// Whether "CCur" or "DateValue" stands anywhere in the text, in any case. Only "c" and "d" fold
// to their first letters, so the scan looks no further at any other character.
bool mentionsFoldedCall(const QString &sql) {
    const QStringView text(sql);
    for (qsizetype i = nextCOrD(text, 0); i < text.size(); i = nextCOrD(text, i + 1)) {
        if (startsIgnoringCase(text.sliced(i), QLatin1String("CCur"))) return true;
        if (startsIgnoringCase(text.sliced(i), QLatin1String("DateValue"))) return true;
    }
    return false;
}

// The date as QDate::toString(Qt::ISODate) writes it: the stored form begins with it for the years
// it writes by hand, without the format's cost.
QString isoDate(QDate date) {
    if (date.year() < 1000 || date.year() > 9999) return date.toString(Qt::ISODate);
    return ValueRules::storedDate(date).left(10);
}

}  // namespace

std::optional<Taken> insertValueAt(const QString &sql, qsizetype &i, ValueForm &form) {
    if (i >= sql.size()) return std::nullopt;
    qsizetype j = i;
    std::optional<Taken> value;
    // Only a letter may begin one of the words: a number goes straight to its reading.
    const bool letter = sql[j].isLetter();
    if (sql[j] == '\'' || sql[j] == '"') {
        form = ValueForm::Quoted;
        if (auto text = takeQuoted(sql, j)) value = Taken{QVariant(*text)};
    } else if (!letter) {
        form = ValueForm::Number;
        value = takeNumber(sql, j);
    } else if (takeWord(sql, j, QLatin1String("NULL"))) {
        form = ValueForm::Null;
        value = Taken{QVariant()};
    } else if (takeWord(sql, j, QLatin1String("TIMESTAMP"))) {
        form = ValueForm::Timestamp;
        value = takeTimestamp(sql, j);
    } else if (takeWord(sql, j, QLatin1String("CCur"))) {
        form = ValueForm::Money;
        value = takeFoldedCall(sql, j, true);
    } else if (takeWord(sql, j, QLatin1String("DateValue"))) {
        form = ValueForm::DateValue;
        value = takeFoldedCall(sql, j, false);
    } else {
        form = ValueForm::Number;
        value = takeNumber(sql, j);
    }
    if (value) i = j;
    return value;
}

std::optional<InsertValues> takeInsertValues(const QString &sql, std::vector<TakenPlace> *places) {
    qsizetype i = 0;
    skipSpaces(sql, i);
    if (!takeWord(sql, i, QLatin1String("INSERT"))) return std::nullopt;
    // INSERT IGNORE and the like store no row for a refused value, as the check of each run expects.
    skipSpaces(sql, i);
    if (!takeWord(sql, i, QLatin1String("INTO"))) return std::nullopt;
    const std::optional<qsizetype> valuesAt = pastValuesWord(sql, i);
    if (!valuesAt) return std::nullopt;
    i = *valuesAt;
    skipSpaces(sql, i);
    if (i >= sql.size() || sql[i] != '(') return std::nullopt;
    ++i;
    InsertValues out;
    // Room for the markers, longer than most values, so the text grows in place.
    out.statement.reserve(sql.size() + 64);
    out.statement += QStringView(sql).first(i);
    for (bool first = true;; first = false) {
        skipSpaces(sql, i);
        if (i >= sql.size()) return std::nullopt;
        if (sql[i] == ')') {
            if (first) return std::nullopt;
            break;
        }
        if (!first) {
            if (sql[i] != ',') return std::nullopt;
            out.statement += QLatin1String(", ");
            ++i;
            skipSpaces(sql, i);
            if (i >= sql.size()) return std::nullopt;
        }
        const qsizetype start = i;
        ValueForm form = ValueForm::Number;
        if (std::optional<Taken> value = insertValueAt(sql, i, form)) {
            if (places) places->push_back({start, i, form, value->marker});
            out.values.push_back(std::move(value->value));
            out.statement += value->marker;
            continue;
        }
        // Not a value to take out: as written, when it holds no quoted text of its own.
        const std::optional<qsizetype> end = expressionEnd(sql, i);
        if (!end || *end == i) return std::nullopt;
        out.statement += QStringView(sql).mid(i, *end - i).trimmed();
        i = *end;
    }
    ++i;
    skipSpaces(sql, i);
    if (i < sql.size() && sql[i] == ';') ++i;
    skipSpaces(sql, i);
    if (i != sql.size() || out.values.empty()) return std::nullopt;
    out.statement += ')';
    return out;
}

QString withFoldedCalls(const QString &sql) {
    if (!mentionsFoldedCall(sql)) return sql;
    QString out;
    qsizetype i = 0, copied = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            if (!takeQuoted(sql, i)) return sql;
            continue;
        }
        if (!isWordChar(c)) {
            ++i;
            continue;
        }
        qsizetype j = i;
        const bool afterName = i > 0 && sql[i - 1] == '.';
        const bool money = !afterName && takeWord(sql, j, QLatin1String("CCur"));
        const bool date = !afterName && !money && takeWord(sql, j, QLatin1String("DateValue"));
        if (money || date) {
            if (std::optional<Taken> value = takeFoldedCall(sql, j, money)) {
                out += QStringView(sql).mid(copied, i - copied);
                out += money ? QStringLiteral("CAST('") + value->value.toString() +
                                   QStringLiteral("' AS DECIMAL(19,4))")
                             : QStringLiteral("DATE'") + isoDate(value->value.toDate()) + '\'';
                i = copied = j;
                continue;
            }
        }
        while (i < sql.size() && isWordChar(sql[i])) ++i;
    }
    if (copied == 0) return sql;
    out += QStringView(sql).mid(copied);
    return out;
}

}  // namespace platform::db
