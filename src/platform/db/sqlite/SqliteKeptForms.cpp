/*
 * Rewrites INSERT and UPDATE statements so that values bound for money, date and yes/no columns
 * pass through SQL functions that put them in stored form. keptFormsWrite splits the statement
 * into tokens and hands it to keptInsert or keptUpdate, which find the target columns and rebuild
 * the text through Edit. Both have three outcomes: new text, the original text when no rule
 * applies or SQLite will refuse the statement anyway, and nothing when the form is not one they
 * read. keptAsBound answers the related question for a single value: whether its rule can be
 * skipped.
 */
#include "platform/db/sqlite/SqliteKeptForms.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/ValueRules.h"
#include "platform/db/jet/JetTokens.h"
#include "platform/db/sqlite/SqliteNames.h"
#include "platform/runtime/NullValue.h"

#include <algorithm>

namespace platform::db {

using namespace jet;

namespace {

bool isName(const Token &t) {
    return t.kind == TokenKind::Word || t.kind == TokenKind::Identifier;
}

// Strips the outer quotes of a quoted identifier and undoes its doubled quotes, so "a""b" becomes
// a"b and can be compared with KeptColumn::name. A bare word is returned as written.
QString nameOf(const Token &t) {
    if (t.kind != TokenKind::Identifier) return t.text;
    return t.text.mid(1, t.text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

const KeptColumn *columnNamed(const std::vector<KeptColumn> &columns, const QString &name) {
    for (const KeptColumn &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The runs of [from, to) between its commas outside parentheses.
std::vector<std::pair<size_t, size_t>> items(const Tokens &t, size_t from, size_t to) {
    // For a, f(b, c) this gives two runs, a and f(b, c), since the inner comma lies at depth 1. An
    // empty range still gives one empty run, which callers must expect.
    std::vector<std::pair<size_t, size_t>> out;
    int depth = 0;
    size_t start = from;
    for (size_t k = from; k < to; ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")"))
            --depth;
        else if (depth == 0 && t[k].isSymbol(",")) {
            out.emplace_back(start, k);
            start = k + 1;
        }
    }
    out.emplace_back(start, to);
    return out;
}

// The statement's text rebuilt left to right, with runs of tokens replaced.
class Edit {
public:
    explicit Edit(const Tokens &t) : m_t(t) {}
    void copyTo(size_t k) {
        // m_done is the first token not yet written out. Edits must therefore come in rising token
        // order, or text would be repeated.
        m_out += join(m_t, m_done, k);
        m_done = k;
    }
    void add(const QString &text) { m_out += text; }
    // The tokens [from, to) passed through the rule, with `old` as its second value if given.
    void wrap(size_t from, size_t to, char rule, const QString &old = {}) {
        copyTo(from);
        m_out += ruleFunction(rule) + '(' + join(m_t, from, to);
        if (!old.isEmpty()) m_out += ", " + old;
        m_out += ')';
        m_done = to;
    }
    QString finish() {
        copyTo(m_t.size());
        return m_out;
    }

private:
    // Held by reference: the tokens must outlive the edit.
    const Tokens &m_t;
    QString m_out;
    size_t m_done = 0;
};

std::optional<QString> keptUpdate(const QString &sql, const Tokens &t, size_t verb,
                                  const std::vector<KeptColumn> &columns) {
    const size_t first = nextSignificant(t, verb);
    // UPDATE OR REPLACE and its kin are left unread.
    if (first == npos || t[first].is("OR")) return std::nullopt;
    const size_t set = findTopLevel(t, "SET", first);
    if (set == npos) return std::nullopt;
    // The old values are read through the name the statement gives the table.
    size_t qualifier = npos;
    // Ends on the last token before SET, or on the alias after AS: T for UPDATE main.T SET, x for
    // UPDATE T AS x SET.
    for (size_t k = first; k < set; k = nextSignificant(t, k)) {
        if (t[k].is("AS")) {
            qualifier = nextSignificant(t, k);
            break;
        }
        qualifier = k;
        if (nextSignificant(t, k) == npos) break;
    }
    if (qualifier == npos || qualifier >= set || !isName(t[qualifier])) return std::nullopt;
    size_t end = t.size();
    // The assignments end at whichever of these clauses comes first; one that is absent gives
    // npos, which min passes over.
    for (const char *clause : {"FROM", "WHERE", "RETURNING", "ORDER", "LIMIT"})
        end = std::min(end, findTopLevel(t, clause, set + 1));
    Edit edit(t);
    bool changed = false;
    for (const auto &[from, to] : items(t, set + 1, end)) {
        // Searching from the token before the run lets the run's own first token be found. An
        // assignment to a list, such as (a, b) = (1, 2), starts with a parenthesis and so fails
        // the name test below.
        const size_t name = nextSignificant(t, from - 1);
        const size_t equals = name == npos ? npos : nextSignificant(t, name);
        if (name >= to || equals >= to || !isName(t[name]) || !t[equals].isSymbol("=")) return std::nullopt;
        const KeptColumn *column = columnNamed(columns, nameOf(t[name]));
        // SQLite itself refuses a column the table lacks.
        if (!column) return sql;
        if (!column->rule) continue;
        // With x a money column of T, x = 2.5 becomes x = jet_round_money(2.5, T."x"), spacing
        // aside. The second argument is read from the row before the update.
        edit.wrap(equals + 1, to, column->rule,
                  t[qualifier].text + '.' + sqlitenames::quoteName(column->name));
        changed = true;
    }
    return changed ? edit.finish() : sql;
}

std::optional<QString> keptInsert(const QString &sql, const Tokens &t, size_t verb,
                                  const std::vector<KeptColumn> &columns) {
    const size_t into = nextSignificant(t, verb);
    // INSERT OR REPLACE stops here too, as its next word is not INTO.
    if (into == npos || !t[into].is("INTO")) return std::nullopt;
    const size_t table = nextSignificant(t, into);
    if (table == npos || !isName(t[table])) return std::nullopt;
    size_t tableEnd = table;
    if (const size_t dot = nextSignificant(t, table); dot != npos && t[dot].isSymbol(".")) {
        tableEnd = nextSignificant(t, dot);
        if (tableEnd == npos || !isName(t[tableEnd])) return std::nullopt;
    }
    size_t k = nextSignificant(t, tableEnd);
    if (k == npos) return std::nullopt;
    std::vector<const KeptColumn *> targets;
    size_t listClose = npos;
    if (t[k].isSymbol("(")) {
        listClose = matchingParen(t, k);
        if (listClose == npos) return std::nullopt;
        for (const auto &[from, to] : items(t, k + 1, listClose)) {
            const size_t name = nextSignificant(t, from - 1);
            // Each entry of the list must be one name and nothing more.
            if (name >= to || nextSignificant(t, name) < to || !isName(t[name])) return std::nullopt;
            const KeptColumn *column = columnNamed(columns, nameOf(t[name]));
            if (!column) return sql;
            targets.push_back(column);
        }
        k = nextSignificant(t, listClose);
        if (k == npos) return std::nullopt;
    } else if (!t[k].is("DEFAULT")) {
        // With no column list, values are matched to all the table's columns in their order.
        for (const KeptColumn &c : columns) targets.push_back(&c);
    }
    // Columns left out take their defaults, which are written in kept form too.
    std::vector<const KeptColumn *> defaults;
    // Only an explicit list or DEFAULT VALUES can leave columns out. `targets` points into
    // `columns`, so comparing addresses is enough to tell whether a column is already written.
    if (listClose != npos || t[k].is("DEFAULT"))
        for (const KeptColumn &c : columns)
            if (c.rule && !c.defaultValue.isNull() &&
                std::find(targets.begin(), targets.end(), &c) == targets.end())
                defaults.push_back(&c);
    const bool ruled = !defaults.empty() || std::any_of(targets.begin(), targets.end(),
                                                        [](const KeptColumn *c) { return c->rule != 0; });
    if (!ruled) return sql;
    const auto defaultValues = [&] {
        QString out;
        for (const KeptColumn *c : defaults)
            out += ", " + ruleFunction(c->rule) + '(' + c->defaultValue + ')';
        return out;
    };
    const auto defaultNames = [&] {
        QString out;
        for (const KeptColumn *c : defaults)
            out += (out.isEmpty() ? QString() : QStringLiteral(", ")) + sqlitenames::quoteName(c->name);
        return out;
    };

    if (t[k].is("DEFAULT")) {
        const size_t values = nextSignificant(t, k);
        if (values == npos || !t[values].is("VALUES") || nextSignificant(t, values) != npos)
            return std::nullopt;
        // defaultValues starts with a comma and a space because it is normally appended to a row;
        // mid(2) drops them here, where nothing comes before.
        return "INSERT INTO " + join(t, table, tableEnd + 1) + " (" + defaultNames() + ") VALUES (" +
               defaultValues().mid(2) + ')';
    }
    Edit edit(t);
    if (listClose != npos && !defaults.empty()) {
        // The extra names go just inside the closing parenthesis, and the loop below adds their
        // values at the end of each row, in the same order, so names and values stay paired.
        edit.copyTo(listClose);
        edit.add(", " + defaultNames());
    }
    if (t[k].is("VALUES")) {
        // Takes each parenthesised row in turn. Anything but a comma after a row, such as ON
        // CONFLICT or RETURNING, gives up the whole rewrite; `sql` itself has not been touched.
        for (size_t open = nextSignificant(t, k);;) {
            if (open == npos || !t[open].isSymbol("(")) return std::nullopt;
            const size_t close = matchingParen(t, open);
            if (close == npos) return std::nullopt;
            const auto values = items(t, open + 1, close);
            // SQLite itself refuses a row of another length.
            if (values.size() != targets.size()) return sql;
            // Values are visited left to right, as Edit requires; those without a rule are copied
            // along with the text around them.
            for (size_t i = 0; i < values.size(); ++i)
                if (targets[i]->rule) edit.wrap(values[i].first, values[i].second, targets[i]->rule);
            edit.copyTo(close);
            edit.add(defaultValues());
            const size_t next = nextSignificant(t, close);
            if (next == npos) break;
            if (!t[next].isSymbol(",")) return std::nullopt;
            open = nextSignificant(t, next);
        }
        return edit.finish();
    }
    if (!t[k].is("SELECT")) return std::nullopt;
    // Rows of a query are named by their place and passed through the rules on their way in; the
    // query keeps its order, so rows numbered as they go in are numbered as before.
    QString names, row, values;
    // For INSERT INTO T (a, b) SELECT x, y FROM U, with b money, the result is WITH jet_rows(c1,
    // c2) AS (SELECT x, y FROM U) INSERT INTO T ("a", "b") SELECT c1, jet_round_money(c2) FROM
    // jet_rows. Numbered names cannot clash even if the query yields two columns of the same name.
    for (size_t i = 0; i < targets.size(); ++i) {
        const QString place = QStringLiteral("c%1").arg(i + 1);
        const QString comma = i ? QStringLiteral(", ") : QString();
        names += comma + place;
        values += comma + (targets[i]->rule ? ruleFunction(targets[i]->rule) + '(' + place + ')' : place);
        row += comma + sqlitenames::quoteName(targets[i]->name);
    }
    if (!defaults.empty()) row += ", " + defaultNames();
    return "WITH jet_rows(" + names + ") AS (" + join(t, k) + ") INSERT INTO " +
           join(t, table, tableEnd + 1) + " (" + row + ") SELECT " + values + defaultValues() +
           " FROM jet_rows";
}

}  // namespace

char keptRule(int adoType) {
    switch (adoType) {
        case AdoType::Currency:
            return 'm';
        case AdoType::Date:
            return 'd';
        case AdoType::Boolean:
            return 'b';
        default:
            return 0;
    }
}

// Callers here test for a rule first: 0 would fall to the default and be treated as yes/no.
QString ruleFunction(char rule) {
    switch (rule) {
        case 'm':
            return QStringLiteral("jet_round_money");
        case 'd':
            return QStringLiteral("jet_store_date");
        default:
            return QStringLiteral("jet_store_bit");
    }
}

bool keptAsBound(const QVariant &value, char rule) {
    // Nulls need no rule, whatever the column.
    if (!rule || isNullValue(value)) return true;
    // Read as the binding hands it over; a text other than a stored date is left to its rule,
    // which may read it as a number first.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: {
            // The stored type is read directly, without conversion, so each cast must match the
            // typeId tested.
            const qlonglong n = value.typeId() == QMetaType::Int
                                    ? *static_cast<const int *>(value.constData())
                                    : *static_cast<const qlonglong *>(value.constData());
            // A whole number is already valid money. For yes/no only 0 and -1 are in stored form;
            // 1 must go through the rule.
            return rule == 'm' || (rule == 'b' && (n == 0 || n == -1));
        }
        case QMetaType::Bool:
            return rule != 'd';
        case QMetaType::Double: {
            const double d = *static_cast<const double *>(value.constData());
            // True only if rounding leaves the double as it was. A NaN never equals itself, so it
            // goes through the rule.
            return rule == 'm' && ValueRules::roundCurrency(d) == d;
        }
        case QMetaType::QString:
            return rule == 'd' && ValueRules::isStoredDate(*static_cast<const QString *>(value.constData()));
        default:
            return false;
    }
}

std::optional<QString> keptFormsWrite(const QString &sql, const std::vector<KeptColumn> &columns) {
    const Tokens t = tokenize(sql, true);
    // Starting from npos yields the first significant token. A statement that opens with WITH is
    // therefore not read, even if it goes on to insert.
    const size_t verb = nextSignificant(t, npos);
    if (verb == npos) return std::nullopt;
    if (t[verb].is("INSERT")) return keptInsert(sql, t, verb, columns);
    if (t[verb].is("UPDATE")) return keptUpdate(sql, t, verb, columns);
    return std::nullopt;
}

}  // namespace platform::db
