#pragma once

struct sqlite3;

namespace platform::db {

// Registers jet_may_contain(text, value1, value2, ...): 1 when some value may hold `text` as
// `value LIKE '%text%'` or `InStr(value, text) > 0` takes it on the Jet file, 0 when none can. It
// lets through every value that those take and a few more, in one call per row and without converting a
// value, so that a search over every column of a long list runs the exact LIKE on few rows. A Null never
// matches; a value that is not text is let through, as LIKE compares its text form.
void registerSearchHint(sqlite3 *db);

}  // namespace platform::db
