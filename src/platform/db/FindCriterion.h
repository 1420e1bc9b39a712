#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {

// One criterion of Recordset::Find: "<column> <op> <value>", the value a 'text', a #date# or a
// number; LIKE takes * or % wildcards.
class FindCriterion {
public:
    // Throws VbError (3001, invalid argument) for a text that is not one criterion.
    explicit FindCriterion(const QString &criteria);
    const QString &column() const { return m_column; }
    bool matches(const QVariant &fieldValue) const;

private:
    QString m_column;
    QString m_op;
    QVariant m_value;
};

}  // namespace platform::db
