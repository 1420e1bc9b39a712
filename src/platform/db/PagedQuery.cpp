#include "platform/db/PagedQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ParallelReaders.h"
#include "platform/runtime/ErrorState.h"

#include <QRegularExpression>
#include <algorithm>

namespace platform::db {

namespace {

StoredResult run(Connection &connection, const QString &sql) {
    connection.reportStatement(sql);
    return connection.driver().queryStored(sql);
}

// The database's plan for a statement: a question that reads no row, so the statement hook, which
// tells what a search reads, does not see it.
StoredResult askPlan(Connection &connection, const QString &sql) {
    return connection.driver().queryStored(sql);
}

// The rows of the query cannot be numbered as its windows read them.
[[noreturn]] void cannotNumber() {
    throw VbError(ErrorCode::CannotPrepare, QStringLiteral("No se pueden numerar las filas de la consulta."));
}

// A statement that reads one table: capture 1 is the table and its alias, capture 2 the condition.
QRegularExpressionMatch oneTable(const QString &body) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*SELECT\s.*?\sFROM\s+(`?\w+`?(?:\s+(?:AS\s+)?\w+)?)(\s+WHERE\s.*)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return shape.match(body);
}

// The number a statement gives back; -1 for none or null.
long firstValue(const StoredResult &found) {
    if (found.rows.empty()) return -1;
    const QVariant value = found.rows.value(0, 0);
    return value.isNull() ? -1 : long(value.toLongLong());
}

}  // namespace

PagedQuery::PagedQuery(Connection &connection, QString body, QString order, long windowRows, bool countLater)
    : PagedQuery(connection, std::move(body), std::move(order), windowRows, countLater, Narrowing{}) {}

PagedQuery::PagedQuery(Connection &connection, QString body, QString order, long windowRows, bool countLater,
                       Narrowing narrowing)
    : m_connection(connection),
      m_syntax(connection.syntax()),
      m_body(std::move(body)),
      m_order(std::move(order)),
      m_windowRows(std::max(1L, windowRows)),
      m_readers(narrowing.readers) {
    // Rows that tie on the ORDER BY may come in another order for another LIMIT (an engine that
    // keeps no stored order), or for a statement that numbers them (every engine), so every column
    // breaks ties, or the key of the one table they come from; the column count comes from an empty
    // read.
    if (tieBreaks()) {
        m_columns = run(m_connection, m_body + syntax().firstRows(0)).columns;
        m_tieBreakers = tieBreakers();
        m_keyBreaksTies = m_tieBreakers.size() < m_columns.size();
    }
    if (!narrowing.whole.isEmpty() && !narrowing.condition.isEmpty()) {
        m_narrowing = std::move(narrowing);
        m_sortsMatches = sortsMatches();
    }
    StoredResult first = firstWindow();
    for (const ColumnInfo &c : m_columns.empty() ? first.columns : m_columns)
        m_bases.emplace_back(c.baseTable, c.baseColumn);
    m_columns = std::move(first.columns);
    m_size = long(first.rows.size());
    m_counted = m_size < m_windowRows;
    m_windows.push_front({0, std::move(first.rows)});
    if (!countLater) count();
}

PagedQuery::~PagedQuery() = default;

bool PagedQuery::sortsMatches() const {
    // An engine that materialises a derived table with a LIMIT sorts it; its own plan may walk a
    // secondary index over every row instead. One that streams it runs it as a plain pass.
    return tieBreaks() && !m_order.isEmpty() && orderKeys().has_value() && !walksOrderIndex();
}

bool PagedQuery::walksOrderIndex() const {
    if (!m_narrowing || m_narrowing->column.isEmpty()) return false;
    const std::optional<std::vector<OrderKey>> keys = orderKeys();
    if (!keys || keys->empty()) return false;
    const auto column = std::find_if(m_columns.begin(), m_columns.end(), [&](const ColumnInfo &c) {
        return c.name.compare(m_narrowing->column, Qt::CaseInsensitive) == 0;
    });
    if (column == m_columns.end() || conditionName(int(column - m_columns.begin())) != keys->front().name)
        return false;
    // The database's own plan for a window says whether it sorts the rows or walks an index.
    try {
        return syntax().planWalksIndex(askPlan(
            m_connection, syntax().planStatement(m_body + orderClause() + syntax().firstRows(m_windowRows))));
    } catch (const VbError &) {
        return false;
    }
}

std::vector<int> PagedQuery::tieBreakers() const {
    std::vector<int> all(m_columns.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    if (m_columns.empty()) return all;
    // One table, read row for row: rows alike in its key are the same row, alike in every column.
    static const QRegularExpression manyRows(QStringLiteral(R"(\b(JOIN|UNION|GROUP|DISTINCT|HAVING)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!oneTable(m_body).hasMatch() || m_body.contains(manyRows)) return all;
    const QString table = m_columns.front().baseTable;
    for (const ColumnInfo &c : m_columns)
        if (table.isEmpty() || c.baseTable.compare(table, Qt::CaseInsensitive) != 0) return all;
    const QString askKey = syntax().keyColumnsStatement(table);
    if (askKey.isEmpty()) return all;
    const StoredResult key = run(m_connection, askKey);
    if (key.rows.size() != 1) return all;
    const QString name = key.rows.value(0, 0).toString();
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].baseColumn.compare(name, Qt::CaseInsensitive) == 0) return {int(i)};
    return all;
}

StoredResult PagedQuery::firstWindow() const {
    // Among the first rows of the whole list in the windows' order, the first that hold the
    // condition are the first of the search once they fill a window. An engine that materialises
    // the derived table would sort the whole list for them where its order breaks ties on every
    // column: it looks there only when a key breaks them.
    const long amongFirst = 20 * m_windowRows;
    if (m_narrowing && m_sortsMatches && (syntax().streamsDerivedTables() || m_keyBreaksTies)) {
        try {
            StoredResult among = run(m_connection, "SELECT * FROM (" + m_narrowing->whole + orderClause() +
                                                       syntax().firstRows(amongFirst) + ") AS Filas WHERE " +
                                                       m_narrowing->condition + orderClause() +
                                                       syntax().firstRows(m_windowRows));
            if (long(among.rows.size()) == m_windowRows) return among;
        } catch (const VbError &) {
            // The condition names what the whole list does not show: the search reads as usual.
        }
    }
    if (std::optional<StoredResult> parts = firstWindowInParts()) return std::move(*parts);
    return run(m_connection, windowStatement(0, m_windowRows));
}

std::optional<StoredResult> PagedQuery::firstWindowInParts() const {
    if (!m_sortsMatches) return std::nullopt;
    const std::optional<KeyRanges> parts = keyRanges();
    if (!parts) return std::nullopt;
    // Of each range, its first window in the order: the first window of all is among them.
    const std::optional<FoundInParts> chosen = foundInParts(
        *parts,
        [this](const QString &body) { return body + orderClause() + syntax().firstRows(m_windowRows); },
        size_t(m_tieBreakers.front()));
    if (!chosen) return std::nullopt;
    // The server puts them in its own order, as the single statement would: its collation decides.
    // Every row the ranges gave is read again, not only the window: a row another copy changed or
    // deleted since leaves a place that a row no range gave may take, so the single statement reads
    // the window then.
    const QString rows =
        chosen->body.isEmpty() ? "SELECT * FROM (" + parts->byKey + ") AS Filas WHERE 1=0" : chosen->body;
    StoredResult window =
        run(m_connection, "SELECT * FROM (" + rows + syntax().everyRow() + ") AS Filas" + orderClause());
    if (!unchangedSince(*chosen, window.rows, m_columns.size())) return std::nullopt;
    while (long(window.rows.size()) > m_windowRows) window.rows.erase(window.rows.size() - 1);
    return window;
}

std::optional<PagedQuery::KeyRanges> PagedQuery::keyRanges() const {
    if (!m_readers || !m_keyBreaksTies || m_tieBreakers.size() != 1) return std::nullopt;
    const ColumnInfo &keyColumn = m_columns[size_t(m_tieBreakers.front())];
    const QString key = conditionName(m_tieBreakers.front());
    const int type = keyColumn.adoType;
    const bool whole = type == AdoType::Integer || type == AdoType::BigInt || type == AdoType::SmallInt ||
                       type == AdoType::TinyInt || type == AdoType::UnsignedTinyInt;
    if (key.isEmpty() || !whole || keyColumn.baseTable.isEmpty() || keyColumn.baseColumn.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch table = oneTable(m_body);
    if (!table.hasMatch()) return std::nullopt;
    // The key's ends, read from the ends of the table's primary index.
    qint64 low = 0, high = 0;
    try {
        const QString column = syntax().quoteName(keyColumn.baseColumn),
                      table = syntax().quoteName(keyColumn.baseTable);
        if (column.isEmpty() || table.isEmpty()) return std::nullopt;
        const StoredResult ends =
            run(m_connection, "SELECT MIN(" + column + "), MAX(" + column + ") FROM " + table);
        if (ends.rows.empty() || ends.rows.value(0, 0).isNull()) return std::nullopt;
        low = ends.rows.value(0, 0).toLongLong();
        high = ends.rows.value(0, 1).toLongLong();
    } catch (const VbError &) {
        return std::nullopt;
    }
    // Unsigned: the width of any two whole numbers fits.
    const std::uint64_t width = std::uint64_t(high) - std::uint64_t(low);
    if (high < low || width < std::uint64_t(m_readers->minimumKeys() - 1)) return std::nullopt;
    // A range read in the key's order: for an ORDER BY and its LIMIT the server would rather walk an
    // index in the order, reading every row a second time, out of place, for a text few rows hold.
    // A hint changes no row; one the server refuses only sends the look to the single statement.
    KeyRanges parts{key, QString(m_body).insert(table.capturedEnd(1), syntax().keyIndexHint()), {}};
    const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(m_readers->parts()), width + 1);
    const std::uint64_t step = width / count + 1;
    // The end ranges stay open: a row another copy adds past the ends read above, before the readers
    // read, is still in a range, as in the single statement.
    for (std::uint64_t i = 0; i < count; ++i) {
        QStringList bounds;
        if (i > 0) bounds << key + " >= " + QString::number(qint64(std::uint64_t(low) + i * step));
        if (i + 1 < count)
            bounds << key + " < " + QString::number(qint64(std::uint64_t(low) + (i + 1) * step));
        parts.ranges.push_back(bounds.isEmpty() ? QStringLiteral("1=1")
                                                : bounds.join(QStringLiteral(" AND ")));
    }
    return parts;
}

std::optional<PagedQuery::FoundInParts> PagedQuery::foundInParts(
    const KeyRanges &parts, const std::function<QString(const QString &body)> &look, size_t keyAt) const {
    std::vector<QString> statements;
    for (const QString &range : parts.ranges)
        statements.push_back(look("SELECT * FROM (" + parts.byKey + ") AS Filas WHERE " + range));
    std::optional<std::vector<RowStore>> read = m_readers->read(m_connection, statements);
    if (!read) return std::nullopt;
    FoundInParts found{{}, std::move(*read), keyAt};
    QStringList keys;
    for (const RowStore &rows : found.rows)
        for (size_t r = 0; r < rows.size(); ++r) keys << QString::number(rows.value(r, keyAt).toLongLong());
    if (!keys.isEmpty())
        found.body = "SELECT * FROM (" + parts.byKey + ") AS Filas WHERE " + parts.key + " IN (" +
                     keys.join(',') + ')';
    return found;
}

bool PagedQuery::unchangedSince(const FoundInParts &found, const RowStore &now, size_t columns) {
    // Each key once: the ranges do not overlap.
    QHash<qint64, std::pair<size_t, size_t>> read;
    size_t total = 0;
    for (size_t part = 0; part < found.rows.size(); ++part)
        for (size_t r = 0; r < found.rows[part].size(); ++r, ++total)
            read.insert(found.rows[part].value(r, found.keyAt).toLongLong(), {part, r});
    if (now.size() != total || size_t(read.size()) != total) return false;
    for (size_t r = 0; r < now.size(); ++r) {
        const auto at = read.constFind(now.value(r, found.keyAt).toLongLong());
        if (at == read.constEnd()) return false;
        for (size_t c = 0; c < columns; ++c)
            if (now.value(r, c) != found.rows[at->first].value(at->second, c)) return false;
    }
    return true;
}

long PagedQuery::count() const {
    if (m_counted) return m_size;
    const StoredResult found =
        run(m_connection, QStringLiteral("SELECT COUNT(*) FROM (") + m_body + QStringLiteral(") AS Filas"));
    m_size = found.rows.empty() ? 0 : long(found.rows.value(0, 0).toLongLong());
    m_counted = true;
    return m_size;
}

int PagedQuery::column(const QString &name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    throw VbError(ErrorCode::ItemNotFound, QString::fromUtf8(ErrorCode::ItemNotFoundText));
}

QString PagedQuery::orderClause() const {
    QStringList terms;
    if (!m_order.isEmpty()) terms << m_order;
    if (tieBreaks())
        for (const int i : m_tieBreakers) terms << QString::number(i + 1);
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString PagedQuery::windowStatement(long first, long count) const {
    // A search sorts the rows that hold it alone: its body is read in one plain pass.
    const QString rows = !m_sortsMatches ? m_body
                                         : QStringLiteral("SELECT * FROM (") + m_body + syntax().everyRow() +
                                               QStringLiteral(") AS Filas");
    return rows + orderClause() + syntax().window(count, first);
}

bool PagedQuery::tieBreaks() const {
    return !syntax().readsInStoredOrder() || !m_order.isEmpty();
}

Dialect PagedQuery::dialect() const {
    return m_connection.dialect();
}

QString PagedQuery::conditionName(int column) const {
    if (column < 0 || column >= int(m_columns.size())) return {};
    const QString &name = m_columns[size_t(column)].name;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (int(i) != column && m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return {};
    return syntax().quoteName(name);
}

QString PagedQuery::quickFilter(int column, const QString &text) const {
    if (column < 0 || size_t(column) >= m_bases.size()) return {};
    if (!m_quickFilter) m_quickFilter = syntax().quickFilter(m_connection);
    if (!*m_quickFilter) return {};
    const auto &[table, name] = m_bases[size_t(column)];
    return (*m_quickFilter)->condition(table, name, conditionName(column), text);
}

int PagedQuery::firstHolding(const std::vector<QString> &conditions) const {
    if (conditions.empty()) return -1;
    // CASE stops at its first true branch, EXISTS at the first row that holds: a text found
    // nowhere is one pass over the rows, a column that holds it ends its pass early.
    const auto existe = [this](const QString &condition) {
        const auto look = [&](const QString &body) {
            return "EXISTS (SELECT 1 FROM (" + body + ") AS Filas WHERE " + condition + ")";
        };
        return look(bodyForLook([&](const QString &body) { return "SELECT " + look(body); }));
    };
    QStringList any;
    for (const QString &condition : conditions) any << '(' + condition + ')';
    QString sql = "SELECT CASE WHEN NOT " + existe(any.join(QStringLiteral(" OR "))) + " THEN -1";
    for (size_t i = 0; i < conditions.size(); ++i)
        sql += " WHEN " + existe(conditions[i]) + " THEN " + QString::number(i);
    sql += QStringLiteral(" ELSE -1 END");
    const StoredResult found = run(m_connection, sql);
    return found.rows.empty() ? -1 : int(found.rows.value(0, 0).toLongLong());
}

long PagedQuery::firstRow(const QString &condition, long from) const {
    // Without tie-breakers nothing says the numbering follows the windows.
    if (!tieBreaks()) cannotNumber();
    // The ORDER BY of the windows, its tie-breakers by name: in a window clause a number is a
    // constant, not a column.
    QStringList terms;
    if (!m_order.isEmpty()) terms << m_order;
    for (const int i : m_tieBreakers) {
        const QString name = conditionName(i);
        if (name.isEmpty()) cannotNumber();
        terms << name;
    }
    const QString row = QStringLiteral("FilaBuscada");
    if (std::any_of(m_columns.begin(), m_columns.end(),
                    [&](const ColumnInfo &c) { return c.name.compare(row, Qt::CaseInsensitive) == 0; }))
        cannotNumber();
    count();
    from = std::max(0L, from);
    if (from >= m_size) return -1;
    // A window of rows from the start first: numbering them walks the order no further.
    // Past them the first match is found by sorting the matches alone and placed by counting; where
    // the order is not plain columns the rows are numbered as far as it. COALESCE stops at the
    // first that finds one.
    const long near = std::min(m_windowRows, m_size - from);
    QString sql = numberedFirst(condition, terms, "(" + windowStatement(from, near) + ")", true, from, near);
    if (from + near < m_size) {
        const std::optional<std::vector<OrderKey>> keys = orderKeys();
        sql = "COALESCE(" + sql + ", " +
              (keys ? countedFirst(condition, *keys, from)
                    : numberedFirst(condition, terms, "(" + m_body + ")", false, from + near,
                                    m_size - from - near)) +
              ")";
    }
    const long place = firstValue(run(m_connection, "SELECT " + sql));
    // Rows alike in every column are placed at the first of them; the start row is one of them then.
    if (place < 0) return -1;
    return std::max(place, from) < m_size ? std::max(place, from) : -1;
}

QString PagedQuery::numberedFirst(const QString &condition, const QStringList &terms, const QString &rows,
                                  bool window, long first, long count) const {
    const QString row = QStringLiteral("FilaBuscada");
    // Built by joining, never by arg(): a typed value may hold "%1". Rows read as a window are
    // numbered from its first.
    const QString numbered = "(SELECT ROW_NUMBER() OVER (ORDER BY " + terms.join(QStringLiteral(", ")) +
                             ") - 1" + (window ? " + " + QString::number(first) : QString()) + " AS " + row +
                             ", Filas.* FROM " + rows + " AS Filas) AS Numeradas WHERE " + row +
                             " >= " + QString::number(first) + " AND " + row + " < " +
                             QString::number(first + count) + " AND (" + condition + ")";
    // An engine that streams the window hands its rows on in the window's order, so the first that
    // holds ends the walk; one that materialises it keeps no such order and looks for the least.
    return syntax().streamsDerivedTables()
               ? "(SELECT " + row + " FROM " + numbered + syntax().firstRows(1) + ")"
               : "(SELECT MIN(" + row + ") FROM " + numbered + ")";
}

std::optional<std::vector<PagedQuery::OrderKey>> PagedQuery::orderKeys() const {
    // A column by its bare, bracketed or quoted name, then maybe its direction.
    static const QRegularExpression term(
        QStringLiteral(R"(^(?:\[([^\[\]]+)\]|`([^`]+)`|([\p{L}_][\p{L}\p{N}_]*))(?:\s+(ASC|DESC))?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    std::vector<OrderKey> keys;
    if (!m_order.trimmed().isEmpty())
        for (const QString &text : m_order.split(',')) {
            const QRegularExpressionMatch match = term.match(text.trimmed());
            if (!match.hasMatch()) return std::nullopt;
            const QString name = match.captured(1) + match.captured(2) + match.captured(3);
            const auto column = std::find_if(m_columns.begin(), m_columns.end(), [&](const ColumnInfo &c) {
                return c.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (column == m_columns.end()) return std::nullopt;
            const QString quoted = conditionName(int(column - m_columns.begin()));
            if (quoted.isEmpty()) return std::nullopt;
            keys.push_back(
                {quoted, match.captured(4).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0});
        }
    for (const int i : m_tieBreakers) keys.push_back({conditionName(i), false});
    return keys;
}

QString PagedQuery::precedes(const std::vector<OrderKey> &keys, const QString &a, const QString &b,
                             size_t k) const {
    // Never null: NULL sorts first going up and last going down, on every engine.
    const auto before = [](const QString &x, const QString &y, bool descending) {
        return descending ? "(" + x + " IS NOT NULL AND (" + y + " IS NULL OR " + x + " > " + y + "))"
                          : "(" + y + " IS NOT NULL AND (" + x + " IS NULL OR " + x + " < " + y + "))";
    };
    QStringList any, equal;
    for (size_t i = k; i < keys.size(); ++i) {
        const QString x = a + '.' + keys[i].name, y = b + '.' + keys[i].name;
        any << "(" + (equal.isEmpty() ? QString() : equal.join(QStringLiteral(" AND ")) + " AND ") +
                   before(x, y, keys[i].descending) + ")";
        equal << syntax().sameValue(x, y);
    }
    return any.isEmpty() ? QStringLiteral("0=1") : "(" + any.join(QStringLiteral(" OR ")) + ")";
}

QString PagedQuery::countedFirst(const QString &condition, const std::vector<OrderKey> &keys,
                                 long from) const {
    // The first matching row in the order, at or after the start, sorting the matches alone: an
    // engine that would walk an index (and read every row) up to it is kept from it.
    // Only the keys are read: where the server walks an index in the order, the walk stays in the
    // index instead of fetching every row it passes.
    QStringList sorted, read;
    for (const OrderKey &key : keys) {
        sorted << syntax().sortedApart("Filas." + key.name) + (key.descending ? " DESC" : "");
        if (!read.contains("Filas." + key.name, Qt::CaseInsensitive)) read << "Filas." + key.name;
    }
    const auto matches = [&](const QString &body) {
        return "SELECT " + read.join(QStringLiteral(", ")) + " FROM (SELECT * FROM (" + body +
               ") AS Filas WHERE (" + condition + ")) AS Filas";
    };
    QString first = matches(bodyForLook([&](const QString &body) {
        return matches(body) + " ORDER BY " + sorted.join(QStringLiteral(", ")) + syntax().firstRows(1);
    }));
    if (from > 0)
        first += ", (" + windowStatement(from, 1) + ") AS Inicio WHERE NOT " +
                 precedes(keys, "Filas", "Inicio", 0);
    first += " ORDER BY " + sorted.join(QStringLiteral(", ")) + syntax().window(1, 0);
    return "(SELECT " + placeOf(keys) + " FROM (" + first + ") AS Hallada)";
}

QString PagedQuery::placeOf(const std::vector<OrderKey> &keys) const {
    // Its place is the count of rows before it, split so that each count can range over an index
    // on the first key instead of reading the rows.
    const QString all = "(SELECT COUNT(*) FROM (" + m_body + ") AS Filas WHERE ";
    const QString x = "Filas." + keys[0].name, y = "Hallada." + keys[0].name;
    QStringList counts{all + x + (keys[0].descending ? " > " : " < ") + y + ")",
                       all + (keys[0].descending ? x + " IS NOT NULL AND " + y + " IS NULL)"
                                                 : x + " IS NULL AND " + y + " IS NOT NULL)")};
    if (keys.size() > 1)
        counts << all + syntax().sameValue(x, y) + " AND " + precedes(keys, "Filas", "Hallada", 1) + ")";
    return counts.join(QStringLiteral(" + "));
}

std::optional<std::pair<int, long>> PagedQuery::firstOfAny(const std::vector<QString> &conditions) const {
    // Where derived tables stream, the looks a condition at a time each end at their first row: one
    // pass saves nothing there.
    if (syntax().streamsDerivedTables() || conditions.empty() || !tieBreaks()) return std::nullopt;
    const std::optional<std::vector<OrderKey>> keys = orderKeys();
    if (!keys || keys->empty()) return std::nullopt;
    QStringList terms;
    if (!m_order.isEmpty()) terms << m_order;
    for (const int i : m_tieBreakers) terms << conditionName(i);
    const QString row = QStringLiteral("FilaBuscada"), column = QStringLiteral("ColumnaBuscada");
    for (const OrderKey &key : *keys)
        if (key.name.isEmpty()) return std::nullopt;
    if (std::any_of(m_columns.begin(), m_columns.end(), [&](const ColumnInfo &c) {
            return c.name.compare(row, Qt::CaseInsensitive) == 0 ||
                   c.name.compare(column, Qt::CaseInsensitive) == 0;
        }))
        return std::nullopt;
    count();
    if (m_size <= 0) return std::pair{-1, -1L};
    // The first condition in the first window: a text most rows hold ends there, reading no other row.
    const long near = std::min(m_windowRows, m_size);
    const QString nearFirst =
        numberedFirst(conditions.front(), terms, "(" + windowStatement(0, near) + ")", true, 0, near);
    // Else one pass over every row: the least branch of the CASE is the first condition some row
    // holds, and the rows that hold it sorted by the order give its first row, placed by counting.
    QStringList any, sorted, read;
    QString which = QStringLiteral("CASE");
    for (size_t i = 0; i < conditions.size(); ++i) {
        any << '(' + conditions[i] + ')';
        which += " WHEN (" + conditions[i] + ") THEN " + QString::number(i);
    }
    which += QStringLiteral(" END");
    for (const OrderKey &key : *keys) {
        sorted << "Filas." + key.name + (key.descending ? " DESC" : "");
        if (!read.contains("Filas." + key.name, Qt::CaseInsensitive)) read << "Filas." + key.name;
    }
    const auto pass = [&](const QString &body) {
        return "SELECT " + which + " AS " + column + ", " + read.join(QStringLiteral(", ")) + " FROM (" +
               body + ") AS Filas WHERE " + any.join(QStringLiteral(" OR ")) + " ORDER BY " + column + ", " +
               sorted.join(QStringLiteral(", ")) + syntax().firstRows(1);
    };
    // Both answers in one number, the condition above the place: a place stays below 2^32.
    const auto found = [&](const QString &body) {
        return "(SELECT Hallada." + column + " * 4294967296 + " + placeOf(*keys) + " FROM (" + pass(body) +
               ") AS Hallada)";
    };
    // The same for the first of the rows the ranges found, -1 where a row of the whole list now goes
    // before it: one that began to hold a condition, or moved ahead, after its range looked. The row,
    // its place and the look for one ahead of it are of one moment, as the single statement's answer.
    const auto foundFirst = [&](const QString &body) {
        const QString at = "Hallada." + column;
        QStringList ahead;
        for (size_t i = 0; i < conditions.size(); ++i) {
            const QString n = QString::number(i);
            ahead << "(" + at + " >= " + n + " AND (" + conditions[i] + ") AND (" + at + " > " + n + " OR " +
                         precedes(*keys, "Filas", "Hallada", 0) + "))";
        }
        return "(SELECT CASE WHEN EXISTS (SELECT 1 FROM (" + bodyForLook(pass) + ") AS Filas WHERE " +
               ahead.join(QStringLiteral(" OR ")) + ") THEN -1 ELSE " + at + " * 4294967296 + " +
               placeOf(*keys) + " END FROM (" + pass(body) + ") AS Hallada)";
    };
    std::optional<long> both;
    // The pass in key ranges at once, on connections of their own, after a look at the first window
    // alone; the first of the rows each range found is placed. A row another copy wrote in between
    // (one found, or one no range gave that now holds a condition or goes before the one found)
    // sends the search to the single statement.
    const std::optional<KeyRanges> parts = keyRanges();
    const qsizetype keyAt = parts ? read.indexOf("Filas." + parts->key) : -1;
    if (keyAt >= 0) {
        if (const long place = firstValue(run(m_connection, "SELECT " + nearFirst)); place >= 0) {
            both = place;
        } else if (const std::optional<FoundInParts> chosen = foundInParts(*parts, pass, size_t(keyAt) + 1)) {
            if (chosen->body.isEmpty()) return std::pair{-1, -1L};
            // The rows found read again beside the place of the first, in one statement: the place
            // stands where each still reads as the ranges read it and no row goes before the first.
            const size_t looked = size_t(read.size()) + 1;
            const StoredResult again = run(
                m_connection, "SELECT " + which + " AS " + column + ", " + read.join(QStringLiteral(", ")) +
                                  ", " + foundFirst(chosen->body) + " FROM (" + chosen->body + ") AS Filas");
            if (unchangedSince(*chosen, again.rows, looked))
                if (const QVariant first = again.rows.value(0, looked);
                    !first.isNull() && first.toLongLong() >= 0)
                    both = long(first.toLongLong());
        }
    }
    if (!both)
        both = firstValue(
            run(m_connection, "SELECT COALESCE(" + nearFirst + ", " + found(bodyForLook(pass)) + ")"));
    if (*both < 0) return std::pair{-1, -1L};
    const int holding = int(*both / 4294967296L);
    const long place = *both % 4294967296L;
    // A place past the rows counted (rows another copy added since): the looks a condition at a time.
    if (size_t(holding) >= conditions.size() || place >= m_size) return std::nullopt;
    return std::pair{holding, place};
}

QString PagedQuery::bodyForLook(const std::function<QString(const QString &body)> &statement) const {
    // The table's one-column key is the primary key the hint names.
    const QString hint = syntax().keyIndexHint();
    if (!m_keyBreaksTies || hint.isEmpty()) return m_body;
    const QRegularExpressionMatch table = oneTable(m_body);
    if (!table.hasMatch()) return m_body;
    // The plan depends on the statement's shape, not on the values it compares.
    static const QRegularExpression values(QStringLiteral("'(?:[^']|'')*'"));
    const QString look = statement(m_body);
    const QString shape = QString(look).replace(values, QStringLiteral("?"));
    auto known = m_inStoredOrder.constFind(shape);
    if (known == m_inStoredOrder.constEnd()) {
        bool outOfPlace = false;
        try {
            outOfPlace = syntax().planReadsOutOfPlace(askPlan(m_connection, syntax().planStatement(look)));
        } catch (const VbError &) {
            // A plan the server will not give: the look goes as written.
        }
        known = m_inStoredOrder.insert(shape, outOfPlace);
    }
    // A hint changes no row; the stored order is the primary key's.
    return *known ? QString(m_body).insert(table.capturedEnd(1), hint) : m_body;
}

std::optional<RowStore> PagedQuery::readBackwards(long first, long count) const {
    count = std::min(count, m_size - first);
    const long fromEnd = m_size - first - count;
    // Only a window nearer the end than the start: the database walks no further than the rows
    // it gives, instead of every row before them.
    if (!m_counted || !tieBreaks() || count <= 0 || fromEnd >= first) return std::nullopt;
    const std::optional<std::vector<OrderKey>> keys = orderKeys();
    if (!keys) return std::nullopt;
    QStringList terms;
    for (const OrderKey &key : *keys) {
        if (key.name.isEmpty()) return std::nullopt;
        // NULL goes first up and last down on both databases: the exact reverse.
        terms << key.name + (key.descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    return run(m_connection, m_body + QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", ")) +
                                 syntax().window(count, fromEnd))
        .rows;
}

std::optional<RowStore> PagedQuery::readThroughKeys(long first, long count) const {
    // A search that sorts its matches alone reads each row once in stored order already.
    if (!m_keyBreaksTies || m_sortsMatches || first <= 0) return std::nullopt;
    if (m_counted) count = std::min(count, m_size - first);
    const std::optional<std::vector<OrderKey>> keys = orderKeys();
    const QString key = conditionName(m_tieBreakers.front());
    if (count <= 0 || !keys || key.isEmpty()) return std::nullopt;
    // From the nearer end: in the reverse order from the end when the window is nearer it (NULL goes
    // first up and last down on both databases: the exact reverse).
    const bool fromEnd = m_counted && m_size - first - count < first;
    QStringList walked, read, forward;
    for (const OrderKey &k : *keys) {
        if (k.name.isEmpty()) return std::nullopt;
        walked << k.name + (k.descending != fromEnd ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        forward << "Filas." + k.name + (k.descending ? QStringLiteral(" DESC") : QString());
        if (!read.contains(k.name, Qt::CaseInsensitive)) read << k.name;
    }
    const QString keysRead = "SELECT " + read.join(QStringLiteral(", ")) + " FROM (" + m_body +
                             ") AS Filas ORDER BY " + walked.join(QStringLiteral(", ")) +
                             syntax().window(count, fromEnd ? m_size - first - count : first);
    return run(m_connection, "SELECT Filas.* FROM (" + keysRead + ") AS Claves JOIN (" + m_body +
                                 ") AS Filas ON Filas." + key + " = Claves." + key + " ORDER BY " +
                                 forward.join(QStringLiteral(", ")))
        .rows;
}

const PagedQuery::Window &PagedQuery::load(long first, long count) const {
    Window window{first, {}};
    if (std::optional<RowStore> throughKeys = readThroughKeys(first, count)) {
        window.rows = std::move(*throughKeys);
    } else if (std::optional<RowStore> backwards = readBackwards(first, count)) {
        window.rows = std::move(*backwards);
        window.backwards = true;
    } else {
        window.rows = run(m_connection, windowStatement(first, count)).rows;
    }
    if (m_windows.size() >= kWindowsKept) m_windows.pop_back();
    m_windows.push_front(std::move(window));
    return m_windows.front();
}

QVariant PagedQuery::value(long row, int column) const {
    if (row < 0 || row >= m_size || column < 0 || column >= int(m_columns.size())) return {};
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (row < it->first || row >= it->first + long(it->rows.size())) continue;
        if (it != m_windows.begin()) {
            Window used = std::move(*it);
            m_windows.erase(it);
            m_windows.push_front(std::move(used));
        }
        return m_windows.front().value(row, column);
    }
    const Window &window = load(row - row % m_windowRows, m_windowRows);
    const long at = row - window.first;
    // Rows other copies deleted since the count leave the end of the result short.
    if (at >= long(window.rows.size())) return {};
    return window.value(row, column);
}

void PagedQuery::readAhead(long first, long count) const {
    if (first < 0 || first >= m_size || count <= 0) return;
    // One wide window at a time: the last one is dropped before the next is read.
    std::erase_if(m_windows, [this](const Window &w) { return long(w.rows.size()) > m_windowRows; });
    load(first, count);
}

}  // namespace platform::db
