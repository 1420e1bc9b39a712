#include "platform/db/MySqlInsertValues.h"

#include "platform/db/JetDialect.h"
#include "platform/db/JetTokens.h"
#include "platform/runtime/Currency.h"

namespace platform::db {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

void skipSpaces(const QString &s, qsizetype &i) {
    while (i < s.size() && s[i].isSpace()) ++i;
}

// The word at `i` when it is `word` (without regard to case); moves past it.
bool takeWord(const QString &s, qsizetype &i, QLatin1String word) {
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    const qsizetype end = i + word.size();
    if (end < s.size() && isWordChar(s[end])) return false;
    i = end;
    return true;
}

// The quoted value opening at `i`, without its quotes and with doubled quotes made single.
std::optional<QString> takeQuoted(const QString &s, qsizetype &i) {
    const QChar quote = s[i];
    QString text;
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != quote) {
            text += s[j];
            continue;
        }
        if (j + 1 < s.size() && s[j + 1] == quote) {
            text += quote;
            ++j;
            continue;
        }
        i = j + 1;
        return text;
    }
    return std::nullopt;
}

// Money as exact text: bound as a number it would pass through a double.
QString moneyText(Currency money) {
    const std::int64_t raw = money.raw();
    const std::uint64_t units = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 ? QStringLiteral("-") : QString())
        .arg(units / 10000)
        .arg(units % 10000, 4, 10, QLatin1Char('0'));
}

// CCur('...') or DateValue('...') of the text at `i` (after the name), computed as the server's
// functions would.
std::optional<QVariant> takeFoldedCall(const QString &s, qsizetype &i, const QString &function) {
    qsizetype j = i;
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != '(') return std::nullopt;
    ++j;
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != '\'') return std::nullopt;
    const qsizetype open = j;
    if (!takeQuoted(s, j)) return std::nullopt;
    const jet::Tokens argument = jet::tokenize(s.mid(open, j - open));
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != ')' || argument.size() != 1) return std::nullopt;
    std::optional<QVariant> value = jet::foldedCall(function, argument.front());
    if (!value) return std::nullopt;
    i = j + 1;
    if (value->userType() == qMetaTypeId<Currency>()) return QVariant(moneyText(value->value<Currency>()));
    return value;
}

// A number as written: digits with one point at most and a sign; exponents are left to the server.
std::optional<QVariant> takeNumber(const QString &s, qsizetype &i) {
    qsizetype j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const qsizetype digitsFrom = j;
    bool point = false;
    while (j < s.size() && (s[j].isDigit() || (s[j] == '.' && !point))) {
        if (s[j] == '.') point = true;
        ++j;
    }
    if (j == digitsFrom || (j < s.size() && (isWordChar(s[j]) || s[j] == '.'))) return std::nullopt;
    const QString text = s.mid(i, j - i);
    if (!point) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok) return std::nullopt;
        i = j;
        return QVariant(n);
    }
    // A decimal goes as its text, so the column reads it exactly as it would read the literal.
    i = j;
    return QVariant(text);
}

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

}  // namespace

std::optional<InsertValues> takeInsertValues(const QString &sql) {
    qsizetype i = 0;
    skipSpaces(sql, i);
    if (!takeWord(sql, i, QLatin1String("INSERT"))) return std::nullopt;
    // The table and its columns, up to VALUES: names only, never a quoted value or a marker.
    qsizetype valuesAt = -1;
    for (qsizetype j = i; j < sql.size(); ++j) {
        const QChar c = sql[j];
        if (c == '\'' || c == '"' || c == '?' || c == '#' || c == ';') return std::nullopt;
        if (c == '`') {
            j = sql.indexOf('`', j + 1);
            if (j < 0) return std::nullopt;
            continue;
        }
        if ((j == 0 || !isWordChar(sql[j - 1])) && takeWord(sql, j, QLatin1String("VALUES"))) {
            valuesAt = j;
            break;
        }
        if ((j == 0 || !isWordChar(sql[j - 1])) && takeWord(sql, j, QLatin1String("SELECT")))
            return std::nullopt;
    }
    if (valuesAt < 0) return std::nullopt;
    i = valuesAt;
    skipSpaces(sql, i);
    if (i >= sql.size() || sql[i] != '(') return std::nullopt;
    ++i;
    InsertValues out;
    out.statement = sql.left(i);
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
        std::optional<QVariant> value;
        const qsizetype start = i;
        if (sql[i] == '\'' || sql[i] == '"') {
            if (auto text = takeQuoted(sql, i)) value = QVariant(*text);
        } else if (takeWord(sql, i, QLatin1String("NULL"))) {
            value = QVariant();
        } else if (takeWord(sql, i, QLatin1String("TIMESTAMP"))) {
            skipSpaces(sql, i);
            if (i < sql.size() && sql[i] == '\'') {
                const auto text = takeQuoted(sql, i);
                const QDateTime moment =
                    text ? QDateTime::fromString(*text, QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QDateTime();
                if (moment.isValid()) value = QVariant(moment);
            }
        } else if (takeWord(sql, i, QLatin1String("CCur"))) {
            value = takeFoldedCall(sql, i, QStringLiteral("CCur"));
        } else if (takeWord(sql, i, QLatin1String("DateValue"))) {
            value = takeFoldedCall(sql, i, QStringLiteral("DateValue"));
        } else {
            value = takeNumber(sql, i);
        }
        if (value) {
            out.values.push_back(std::move(*value));
            out.statement += '?';
            continue;
        }
        // Not a value to take out: as written, when it holds no quoted text of its own.
        i = start;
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

}  // namespace platform::db
