#pragma once

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace platform::db {

// Registers jet_may_contain(text, value1, value2, ...): 1 when some value may hold `text` as
// `value LIKE '%text%'` or `InStr(value, text) > 0` takes it on the Jet file, 0 when none can. It
// lets through every value that those take and a few more, in one call per row and without converting a
// value, so that a search over every column of a long list runs the exact LIKE on few rows. A Null never
// matches; a value that is not text is let through, as LIKE compares its text form.
void registerSearchHint(sqlite3 *db);

// Inside the function `ctx` whose argument 0 is `pattern`, with two texts: false where Jet's
// `value LIKE pattern` cannot hold, true where it may (all it takes and a few more), in a look at the
// value's bytes; the pattern is parsed once a statement.
bool mayBeLike(sqlite3_context *ctx, sqlite3_value *pattern, sqlite3_value *value);

}  // namespace platform::db
