#pragma once

#include <QVariant>
#include <cstddef>
#include <deque>
#include <vector>

namespace platform::db {

// The values a write binds, each as its column stores it (ColumnValues::storedValue). A value already
// in that form, as nearly all the program writes, is bound where it stands: only the others are
// made anew. Also tells whether every value the rules look at is one they would leave as it is
// (keptAsBound), so that the write may go without them. The values added must outlive this.
class SqliteWriteValues {
public:
    explicit SqliteWriteValues(std::size_t count) { m_values.reserve(count); }
    SqliteWriteValues(const SqliteWriteValues &) = delete;
    SqliteWriteValues &operator=(const SqliteWriteValues &) = delete;

    // `value` for a column of `adoType`; `rule` is the column's (keptRule), or 0 for a value the
    // rules do not see.
    void add(const QVariant &value, int adoType, char rule);

    std::size_t size() const { return m_values.size(); }
    const QVariant &operator[](std::size_t i) const { return *m_values[i]; }
    bool keptAsBound() const { return m_kept; }

private:
    const QVariant &made(QVariant value);

    std::vector<const QVariant *> m_values;
    // A deque: what it holds never moves as values are added.
    std::deque<QVariant> m_made;
    bool m_kept = true;
};

}  // namespace platform::db
