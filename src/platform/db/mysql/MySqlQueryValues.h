#pragma once

#include "platform/db/mysql/MySqlLiterals.h"

namespace platform::db {

// A SELECT, UPDATE or DELETE with the values it compares or assigns taken out: texts, numbers
// (as takeInsertValues takes them) and DATE'...' or TIMESTAMP'...' after a comparison, an
// arithmetic sign, AND/OR/NOT/BETWEEN/LIKE/CASE words, in an IN list or as what CAST converts, in
// WHERE, ON, HAVING and an UPDATE's SET. What shapes a result stays in the text: the selected
// expressions, GROUP BY, ORDER BY, LIMIT, a function's arguments, types. The server then prepares
// statements that differ only in their values once; it still plans each run with its values.
// Nothing when no value is taken out, when more than a few hundred would be, or the statement holds
// comments or markers of its own.
// With `places`, where each value taken out stood.
std::optional<StatementValues> takeQueryValues(const QString &sql,
                                               std::vector<mysql::TakenPlace> *places = nullptr);

// The value at `i` as takeQueryValues() reads one where its scan meets a value, and how it was
// written; `i` moves past it. Nothing for what stays in the text, and `i` stays.
std::optional<mysql::Taken> queryValueAt(const QString &sql, qsizetype &i, mysql::ValueForm &form);

}  // namespace platform::db
