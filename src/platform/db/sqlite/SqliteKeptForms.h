#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::db {

// A column of a table as the statements that write it see it, in the table's order.
struct KeptColumn {
    QString name;
    char rule = 0;         // 'm' money, 'd' date, 'b' yes/no; 0 keeps what is written
    QString defaultValue;  // the SQL of its default; null when it has none
};

// The rule that keeps a column of that type ('m', 'd', 'b'), or 0 for one kept as written, and
// the function each rule calls.
char keptRule(int adoType);
QString ruleFunction(char rule);
// Whether the rule would give back, as it is, what binding `value` hands SQLite: a statement
// whose values all are so may write them without passing them through the rules.
bool keptAsBound(const QVariant &value, char rule);

// `sql`, an INSERT or UPDATE already written for SQLite, with every value it writes into a money,
// date or yes/no column passed through that column's rule, and the defaults of such columns it
// leaves out written through theirs: the row is stored as Jet keeps it, with no trigger to look
// at it again. An UPDATE's rule is also given the column's old value, which it keeps as it was.
// Nothing when the statement is not one of the forms read here.
std::optional<QString> keptFormsWrite(const QString &sql, const std::vector<KeptColumn> &columns);

}  // namespace platform::db
