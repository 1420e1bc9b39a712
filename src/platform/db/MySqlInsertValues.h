#pragma once

#include "platform/db/MySqlLiterals.h"

namespace platform::db {

// An INSERT of one row whose values are written in its text, as the system writes them:
// "INSERT INTO t (a, b) VALUES (1, 'x')", with its values taken out.
using InsertValues = StatementValues;

// Numbers, '...' and "..." texts (doubled quotes inside; backslashes are plain text, as the
// sessions run), NULL, TIMESTAMP'...' and CCur('...') or DateValue('...') of a text are taken out;
// any other value without quotes (NOW(), an expression of numbers) stays in the text. Nothing when
// the statement has another shape or a value the server should read itself.
std::optional<InsertValues> takeInsertValues(const QString &sql);

// The statement with each CCur('...') and DateValue('...') of a text worked out here as the server's
// functions would work it out, written as CAST('...' AS DECIMAL(19,4)) and DATE'...': the server
// then runs no function of its own for them. Quoted texts and names are passed over; a call the
// server would read otherwise stays as written.
QString withFoldedCalls(const QString &sql);

}  // namespace platform::db
