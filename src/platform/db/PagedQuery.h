#pragma once

#include "platform/db/Driver.h"

#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Connection;
class EngineSyntax;
class ParallelReaders;
class QuickFilter;

// A query read a window of rows at a time, for a grid over a result of any size: the first rows
// show after one short statement, any row is one statement away and memory holds a few windows,
// whatever the size of the result. Windows are read when asked for, so a row another copy changed
// meanwhile shows as it stands then. The connection must outlive the query.
class PagedQuery {
public:
    // `body` is the statement without its ORDER BY, `order` the ORDER BY terms (empty for none).
    // Reads the first window, and counts the rows only when it is full, then or (`countLater`) at
    // the first call of count(): a search over a million rows shows its first rows after one pass.
    // Failures throw VbError.
    PagedQuery(Connection &connection, QString body, QString order, long windowRows = 200,
               bool countLater = false);

    // A search: `body` is `whole` narrowed by `condition`, a condition over the result's columns.
    struct Narrowing {
        QString whole;
        QString condition;
        // Where the body reads one table keyed by a whole number on a server, the connections that read
        // the first window, and find as you type its one pass, in key ranges at once; none for one
        // statement. Also given without a search (no whole, no condition): for find as you type.
        ParallelReaders *readers = nullptr;
        // The one column the condition looks at, when it looks at one: where it leads the order and
        // the database walks an index in the order, the windows walk it and stop at their rows.
        QString column = {};
    };
    // The same, told that `body` narrows a longer list: the first window is looked for among the
    // first rows of the whole list, where a text most rows hold is found at once; else the rows
    // that hold it are sorted alone instead of walking the list in its order, which
    // for a text found late or nowhere reads every row a second time, out of place.
    PagedQuery(Connection &connection, QString body, QString order, long windowRows, bool countLater,
               Narrowing narrowing);
    ~PagedQuery();

    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    // The rows known: all of them once counted, the first window's before.
    long size() const { return m_size; }
    bool counted() const { return m_counted; }
    // Every row, counted now when not yet.
    long count() const;
    // The column of that name in any case, as a recordset's field: VbError 3265 when there is none.
    int column(const QString &name) const;
    // Null outside the rows and columns. A row outside the kept windows brings its window in.
    QVariant value(long row, int column) const;
    // Brings in `count` rows from `first` as one window: a scan over every row then costs a few
    // statements and holds one window at a time.
    void readAhead(long first, long count) const;

    // The statement of the window of `count` rows from `first`.
    QString windowStatement(long first, long count) const;

    Dialect dialect() const;
    // The column as the conditions of firstHolding and firstRow name it; empty when no condition can name it
    // (a name the quotes cannot hold, or one two columns share).
    QString conditionName(int column) const;

    // A quick condition that holds on every row where the column holds the text case aside as the
    // grid compares, to go before the slower exact comparison (EngineSyntax::quickFilter); empty
    // where the engine has none, for a column that is no text column of a table, and where none is
    // sure.
    QString quickFilter(int column, const QString &text) const;

    // Of SQL conditions over the columns (named by conditionName), the first that holds for some
    // row; -1 for none. The rows are looked at as they stand, unnumbered and unsorted, and each
    // look ends at the first row that holds.
    int firstHolding(const std::vector<QString> &conditions) const;
    // The first row at or after `from`, in the order the windows read, where `condition` holds;
    // -1 where none among the rows counted. The rows are numbered as the windows read them; throws
    // VbError where the database cannot (a statement no derived table can hold, an order by names
    // the columns do not carry, no order on an engine that reads in stored order).
    long firstRow(const QString &condition, long from) const;

    // Of SQL conditions over the columns, the first that holds for some row and its first row in the
    // order the windows read, as firstHolding then firstRow from the first row give them, in one pass
    // over the rows where they take one for the column and one for its row; {-1, -1} for none.
    // Nothing where it cannot (an order by that names no plain columns) or where the engine streams
    // derived tables, whose looks a condition at a time stop at their first row already.
    std::optional<std::pair<int, long>> firstOfAny(const std::vector<QString> &conditions) const;

private:
    // The first window, from the first rows of the whole list when they hold it.
    StoredResult firstWindow() const;
    // The first window put together from the first rows of each key range, read at once on
    // connections of their own; nothing where it cannot be, and then one statement reads it.
    std::optional<StoredResult> firstWindowInParts() const;
    // The body's one table split into key ranges, one a reader, each a condition on the key; the
    // body reads the table in stored order (`byKey`). Nothing without readers, for a table too
    // small, or a key that is no whole number.
    struct KeyRanges {
        QString key;
        QString byKey;
        std::vector<QString> ranges;
    };
    std::optional<KeyRanges> keyRanges() const;
    // What the looks over the ranges gave: the body narrowed to their keys (empty where none gave a
    // row), and each range's rows as read.
    struct FoundInParts {
        QString body;
        std::vector<RowStore> rows;
        size_t keyAt = 0;
    };
    // `look` over each range (given the range's rows as a body) at once on the readers, the key in
    // the looks' column `keyAt`; nothing where the readers could not read.
    std::optional<FoundInParts> foundInParts(const KeyRanges &parts,
                                             const std::function<QString(const QString &body)> &look,
                                             size_t keyAt) const;
    // Whether `now`, the found rows read again by key, holds each of them, and no other, with the
    // values the looks read in its first `columns` columns: another copy changed none of them since.
    static bool unchangedSince(const FoundInParts &found, const RowStore &now, size_t columns);
    // Whether windows sort the matching rows alone rather than walk the order.
    bool sortsMatches() const;
    // Whether the search looks at the order's leading column alone and the database walks an index
    // in the order: an index entry tells a row that does not match without the row being read.
    bool walksOrderIndex() const;
    // " ORDER BY " the order and its tie-breakers; empty for none.
    QString orderClause() const;
    // The columns that break ties, in turn: every column, or where the engine names a table's key
    // (EngineSyntax::keyColumnsStatement) the one that keys the one table every column comes from,
    // which lets the server walk an index in the order.
    std::vector<int> tieBreakers() const;
    struct Window {
        long first = 0;
        RowStore rows;
        bool backwards = false;  // read from the end in the reverse order: its last row first
        QVariant value(long row, int column) const {
            const size_t at = size_t(row - first);
            return rows.value(backwards ? rows.size() - 1 - at : at, size_t(column));
        }
    };
    // A term of the windows' order: a column as conditions name it, and its direction.
    struct OrderKey {
        QString name;
        bool descending = false;
    };
    const Window &load(long first, long count) const;
    // Past the first window of a table keyed by one column (a search that sorts its matches
    // alone aside), the window of `count` rows from
    // `first` read as its keys first, from the nearer end, then its rows by key: the walk to it then
    // reads the order's keys alone, in an index that holds them, instead of every row it passes.
    std::optional<RowStore> readThroughKeys(long first, long count) const;
    // The window of `count` rows from `first` read from the end in the reverse order, when the
    // order names its columns; nothing otherwise.
    std::optional<RowStore> readBackwards(long first, long count) const;
    bool tieBreaks() const;
    // Of the rows from `first` on, numbered by `terms`, the first among `count` where `condition`
    // holds, as a scalar subquery: `rows` is the whole result, or (`window`) the window of those rows.
    QString numberedFirst(const QString &condition, const QStringList &terms, const QString &rows,
                          bool window, long first, long count) const;
    // The order's terms when it names columns only, tie-breakers after; none for any other order.
    std::optional<std::vector<OrderKey>> orderKeys() const;
    // The place of the first row at or after `from` where `condition` holds, as a scalar subquery:
    // one pass sorts the matches alone, and the rows before the first are counted.
    QString countedFirst(const QString &condition, const std::vector<OrderKey> &keys, long from) const;
    // Whether the row aliased `a` comes before the row `b` in the windows' order, from the key `k` on.
    QString precedes(const std::vector<OrderKey> &keys, const QString &a, const QString &b, size_t k) const;
    // The count of the rows before the one row aliased Hallada, which carries the order's keys.
    QString placeOf(const std::vector<OrderKey> &keys) const;
    // The body for a look at every row of it, `statement(body)` being the look: where a key breaks
    // ties and the server's plan for it would look each row up through an index that does not hold
    // what it reads, the body reads its one table in stored order instead (the engine's key-index
    // hint). The plan is asked once a shape.
    QString bodyForLook(const std::function<QString(const QString &body)> &statement) const;

    const EngineSyntax &syntax() const { return m_syntax; }

    static constexpr size_t kWindowsKept = 8;
    Connection &m_connection;
    const EngineSyntax &m_syntax;  // the open connection's, as the query began
    QString m_body;
    QString m_order;
    long m_windowRows;
    std::vector<ColumnInfo> m_columns;
    mutable long m_size = 0;
    mutable bool m_counted = true;
    mutable std::deque<Window> m_windows;  // most recently used first
    std::optional<Narrowing> m_narrowing;
    ParallelReaders *m_readers = nullptr;
    bool m_sortsMatches = false;
    std::vector<int> m_tieBreakers;
    bool m_keyBreaksTies = false;
    // Each column's table and name in the database, as a plain read of the body tells them.
    std::vector<std::pair<QString, QString>> m_bases;
    // Made at the first use; null where the engine has none.
    mutable std::optional<std::unique_ptr<QuickFilter>> m_quickFilter;
    mutable QHash<QString, bool> m_inStoredOrder;  // bodyForLook's answers by shape
};

}  // namespace platform::db
