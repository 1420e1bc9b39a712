#include "platform/db/mysql/MySqlQueryValues.h"

#include "platform/db/mysql/MySqlWords.h"

#include <array>
#include <string_view>
#include <vector>

namespace platform::db {

using namespace mysql;

namespace {

// More values than this and the statement goes as written: the server takes at most 65,535
// markers, the driver numbers them in 16 bits, and a long list of values is seldom sent twice.
constexpr size_t kMostValues = 200;

// Where in the statement the scan is: only a condition or an assignment has values to take out.
enum class Clause { Fixed, Condition };

// What came before the value: a value is taken out only where a value is all that can stand.
enum class Before { Other, Operator, Keyword, Open, Comma };

struct Level {
    Clause clause = Clause::Fixed;
    bool listOfValues = false;  // a plain parenthesis, an IN list or what CAST converts
};

// What a word does to the scan. Every word of every statement is looked up, so the words are
// kept by length and a word of another length is no keyword at once.
enum class Keyword { None, Date, Timestamp, OpensCondition, OpensFixed, BeforeValue, BeforeList };

struct KeywordName {
    QLatin1StringView name;
    Keyword keyword;
};

constexpr KeywordName kw(const char *name, Keyword keyword) {
    return {QLatin1StringView(name), keyword};
}

// By length, shortest first.
constexpr KeywordName kKeywords[] = {
    kw("ON", Keyword::OpensCondition),
    kw("OR", Keyword::BeforeValue),
    kw("IN", Keyword::BeforeList),
    kw("SET", Keyword::OpensCondition),
    kw("FOR", Keyword::OpensFixed),
    kw("AND", Keyword::BeforeValue),
    kw("NOT", Keyword::BeforeValue),
    kw("XOR", Keyword::BeforeValue),
    kw("DATE", Keyword::Date),
    kw("FROM", Keyword::OpensFixed),
    kw("JOIN", Keyword::OpensFixed),
    kw("INTO", Keyword::OpensFixed),
    kw("OVER", Keyword::OpensFixed),
    kw("LIKE", Keyword::BeforeValue),
    kw("WHEN", Keyword::BeforeValue),
    kw("THEN", Keyword::BeforeValue),
    kw("ELSE", Keyword::BeforeValue),
    kw("CAST", Keyword::BeforeList),
    kw("WHERE", Keyword::OpensCondition),
    kw("USING", Keyword::OpensFixed),
    kw("GROUP", Keyword::OpensFixed),
    kw("ORDER", Keyword::OpensFixed),
    kw("LIMIT", Keyword::OpensFixed),
    kw("UNION", Keyword::OpensFixed),
    kw("HAVING", Keyword::OpensCondition),
    kw("SELECT", Keyword::OpensFixed),
    kw("VALUES", Keyword::OpensFixed),
    kw("WINDOW", Keyword::OpensFixed),
    kw("BETWEEN", Keyword::BeforeValue),
    kw("PARTITION", Keyword::OpensFixed),
    kw("TIMESTAMP", Keyword::Timestamp),
};
constexpr qsizetype kLongestKeyword = 9;
static_assert([] {
    for (size_t k = 1; k < std::size(kKeywords); ++k)
        if (kKeywords[k].name.size() < kKeywords[k - 1].name.size()) return false;
    return kKeywords[std::size(kKeywords) - 1].name.size() == kLongestKeyword;
}());

// Where the words of each length begin in kKeywords; those of length n end where n + 1 begin.
constexpr auto kFirstOfLength = [] {
    std::array<qsizetype, kLongestKeyword + 2> first{};
    for (qsizetype n = 0; n <= kLongestKeyword + 1; ++n) {
        qsizetype k = 0;
        while (k < qsizetype(std::size(kKeywords)) && kKeywords[k].name.size() < n) ++k;
        first[size_t(n)] = k;
    }
    return first;
}();

Keyword keywordOf(QStringView word) {
    if (word.size() > kLongestKeyword) return Keyword::None;
    const qsizetype end = kFirstOfLength[size_t(word.size()) + 1];
    for (qsizetype k = kFirstOfLength[size_t(word.size())]; k < end; ++k)
        if (sameIgnoringCase(word, kKeywords[k].name)) return kKeywords[k].keyword;
    return Keyword::None;
}

bool isOperator(QChar c) {
    return std::u16string_view(u"=<>!+-*/%").find(c.unicode()) != std::u16string_view::npos;
}

QChar nextSignificant(const QString &s, qsizetype i) {
    skipSpaces(s, i);
    return i < s.size() ? s[i] : QChar();
}

class Scanner {
public:
    Scanner(const QString &sql, std::vector<TakenPlace> *places) : m_sql(sql), m_places(places) {}
    std::optional<StatementValues> run();

private:
    bool word(qsizetype &i);
    bool take(const std::optional<Taken> &value, qsizetype from, qsizetype to, ValueForm form);
    bool allowed() const {
        const Level &level = m_levels.back();
        if (level.clause != Clause::Condition) return false;
        if (m_before == Before::Operator || m_before == Before::Keyword) return true;
        return (m_before == Before::Open || m_before == Before::Comma) && level.listOfValues;
    }

    const QString &m_sql;
    std::vector<TakenPlace> *m_places;
    StatementValues m_out;
    qsizetype m_copied = 0;
    std::vector<Level> m_levels{Level{}};
    Before m_before = Before::Other;
    bool m_beforeList = false;  // IN or CAST just before, with nothing else between
    bool m_tooMany = false;     // past kMostValues: the statement goes as written
};

// Copies the text up to the value and a marker for it.
bool Scanner::take(const std::optional<Taken> &value, qsizetype from, qsizetype to, ValueForm form) {
    if (!value || !allowed()) return false;
    if (m_out.values.size() >= kMostValues) {
        m_tooMany = true;
        return false;
    }
    if (m_places) m_places->push_back({from, to, form, value->marker});
    if (m_out.values.empty()) {
        m_out.statement.reserve(m_sql.size() + 32);
        m_out.values.reserve(16);
    }
    m_out.statement += QStringView(m_sql).sliced(m_copied, from - m_copied);
    m_out.statement += value->marker;
    m_out.values.push_back(value->value);
    m_copied = to;
    return true;
}

// A word at `i`: a keyword that opens a clause, a typed literal, or a name. False when the
// statement cannot be shaped.
bool Scanner::word(qsizetype &i) {
    const qsizetype from = i;
    while (i < m_sql.size() && (isWordChar(m_sql[i]) || m_sql[i] == '$')) ++i;
    const Keyword keyword = keywordOf(QStringView(m_sql).sliced(from, i - from));
    if (i < m_sql.size() && (m_sql[i] == '\'' || m_sql[i] == '"')) {
        // DATE'...', TIMESTAMP'...'; an introducer such as _utf8mb4'...' or X'...' stays.
        qsizetype end = i;
        std::optional<Taken> value;
        if (keyword == Keyword::Date)
            value = takeDate(m_sql, end);
        else if (keyword == Keyword::Timestamp)
            value = takeTimestamp(m_sql, end);
        const ValueForm form = keyword == Keyword::Date ? ValueForm::Date : ValueForm::Timestamp;
        if (!value || !take(value, from, end, form)) {
            end = i;
            if (!takeQuoted(m_sql, end)) return false;
        }
        i = end;
        m_before = Before::Other;
        m_beforeList = false;
        return true;
    }
    Level &level = m_levels.back();
    m_before = Before::Other;
    m_beforeList = keyword == Keyword::BeforeList;
    if (keyword == Keyword::OpensCondition) {
        level.clause = Clause::Condition;
        m_before = Before::Keyword;
    } else if (keyword == Keyword::OpensFixed) {
        level.clause = Clause::Fixed;
    } else if (keyword == Keyword::BeforeValue) {
        m_before = Before::Keyword;
    }
    return true;
}

std::optional<StatementValues> Scanner::run() {
    qsizetype i = 0;
    skipSpaces(m_sql, i);
    qsizetype first = i;
    if (!takeWord(m_sql, first, QLatin1String("SELECT")) &&
        !takeWord(m_sql, first, QLatin1String("UPDATE")) && !takeWord(m_sql, first, QLatin1String("DELETE")))
        return std::nullopt;
    while (i < m_sql.size()) {
        if (m_tooMany) return std::nullopt;
        const QChar c = m_sql[i];
        const QChar next = i + 1 < m_sql.size() ? m_sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Comments, markers of its own and more than one statement are left as written.
        if (c == '?' || c == '#' || (c == '-' && next == '-') || (c == '/' && next == '*'))
            return std::nullopt;
        if (c == ';') {
            if (nextSignificant(m_sql, i + 1) != QChar()) return std::nullopt;
            break;
        }
        if (c == '\'' || c == '"') {
            const qsizetype from = i;
            const std::optional<QString> text = takeQuoted(m_sql, i);
            if (!text) return std::nullopt;
            take(Taken{QVariant(*text)}, from, i, ValueForm::Quoted);
            m_before = Before::Other;
            m_beforeList = false;
            continue;
        }
        if (c == '`') {
            const qsizetype end = m_sql.indexOf('`', i + 1);
            if (end < 0) return std::nullopt;
            i = end + 1;
            m_before = Before::Other;
            m_beforeList = false;
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            // After a point the digits belong to a name or to a number written ".5": left as written.
            const bool afterPoint = i > 0 && m_sql[i - 1] == '.';
            const qsizetype from = i;
            qsizetype end = i;
            const std::optional<Taken> value = afterPoint ? std::nullopt : takeNumber(m_sql, end);
            if (!take(value, from, end, ValueForm::Number)) {
                end = from;
                while (end < m_sql.size() && (isWordChar(m_sql[end]) || m_sql[end] == '.' ||
                                              ((m_sql[end] == '+' || m_sql[end] == '-') &&
                                               (m_sql[end - 1] == 'e' || m_sql[end - 1] == 'E'))))
                    ++end;
            }
            i = end;
            m_before = Before::Other;
            m_beforeList = false;
            continue;
        }
        if (isWordChar(c) || c == '$') {
            if (!word(i)) return std::nullopt;
            continue;
        }
        if (c == '(') {
            // A plain parenthesis, an IN list or CAST's argument holds values; a function's
            // arguments and a type's size stay.
            bool values = m_before == Before::Operator || m_before == Before::Keyword;
            if (m_before == Before::Open || m_before == Before::Comma) values = m_levels.back().listOfValues;
            values = values || m_beforeList;
            m_levels.push_back(Level{m_levels.back().clause, values});
            m_before = Before::Open;
        } else if (c == ')') {
            if (m_levels.size() == 1) return std::nullopt;
            m_levels.pop_back();
            m_before = Before::Other;
        } else if (c == ',') {
            m_before = Before::Comma;
        } else if (isOperator(c)) {
            m_before = Before::Operator;
        } else {
            m_before = Before::Other;
        }
        m_beforeList = false;
        ++i;
    }
    if (m_tooMany || m_levels.size() != 1 || m_out.values.empty()) return std::nullopt;
    // The server prepares one statement: a closing ';' is left off.
    qsizetype end = i;
    while (end > m_copied && m_sql[end - 1].isSpace()) --end;
    m_out.statement += QStringView(m_sql).sliced(m_copied, std::max(end, m_copied) - m_copied);
    return m_out;
}

}  // namespace

std::optional<StatementValues> takeQueryValues(const QString &sql, std::vector<TakenPlace> *places) {
    return Scanner(sql, places).run();
}

// The readings of Scanner::run() and Scanner::word() at a place where the scan meets a value.
std::optional<Taken> queryValueAt(const QString &sql, qsizetype &i, ValueForm &form) {
    if (i >= sql.size()) return std::nullopt;
    const QChar c = sql[i];
    qsizetype end = i;
    std::optional<Taken> value;
    if (c == '\'' || c == '"') {
        form = ValueForm::Quoted;
        if (const std::optional<QString> text = takeQuoted(sql, end)) value = Taken{QVariant(*text)};
    } else if (c.isDigit() && c.unicode() < 128) {
        form = ValueForm::Number;
        if (i == 0 || sql[i - 1] != '.') value = takeNumber(sql, end);
    } else if (isWordChar(c) || c == '$') {
        while (end < sql.size() && (isWordChar(sql[end]) || sql[end] == '$')) ++end;
        const Keyword keyword = keywordOf(QStringView(sql).sliced(i, end - i));
        if (end >= sql.size() || (sql[end] != '\'' && sql[end] != '"')) return std::nullopt;
        if (keyword == Keyword::Date) {
            form = ValueForm::Date;
            value = takeDate(sql, end);
        } else if (keyword == Keyword::Timestamp) {
            form = ValueForm::Timestamp;
            value = takeTimestamp(sql, end);
        }
    }
    if (value) i = end;
    return value;
}

}  // namespace platform::db
