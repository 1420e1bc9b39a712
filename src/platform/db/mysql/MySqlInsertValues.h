#pragma once

#include "platform/db/mysql/MySqlLiterals.h"

namespace platform::db {

// An INSERT of one row whose values are written in its text, as the system writes them:
// "INSERT INTO t (a, b) VALUES (1, 'x')", with its values taken out.
using InsertValues = StatementValues;

// Numbers, '...' and "..." texts (doubled quotes inside; backslashes are plain text, as the
// sessions run), NULL, TIMESTAMP'...' and CCur('...') or DateValue('...') of a text are taken out;
// any other value without quotes (NOW(), an expression of numbers) stays in the text. Nothing when
// the statement has another shape or a value the server should read itself.
// With `places`, where each value taken out stood.
std::optional<InsertValues> takeInsertValues(const QString &sql,
                                             std::vector<mysql::TakenPlace> *places = nullptr);

// The value at `i` as takeInsertValues() reads one between the parentheses, and how it was written;
// `i` moves past it. Nothing for what stays in the text, and `i` stays.
std::optional<mysql::Taken> insertValueAt(const QString &sql, qsizetype &i, mysql::ValueForm &form);

// The statement with each CCur('...') and DateValue('...') of a text worked out here as the server's
// functions would work it out, written as CAST('...' AS DECIMAL(19,4)) and DATE'...': the server
// then runs no function of its own for them. Quoted texts and names are passed over; a call the
// server would read otherwise stays as written.
QString withFoldedCalls(const QString &sql);

}  // namespace platform::db
