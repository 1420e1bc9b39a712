/*
 * Decides by the statement's first word alone, past leading white space.
 */
#include "platform/db/mysql/MySqlRowWrites.h"

#include "platform/db/mysql/MySqlLiterals.h"
#include "platform/db/mysql/MySqlWords.h"

namespace platform::db::mysql {

bool writesRows(const QString &sql) {
    qsizetype from = 0;
    while (from < sql.size() && sql[from].isSpace()) ++from;
    qsizetype to = from;
    while (to < sql.size() && isWordChar(sql[to])) ++to;
    // Empty or blank text gives an empty view, which matches no keyword.
    const QStringView first = QStringView(sql).sliced(from, to - from);
    // The lengths must agree too: "update" matches, "UPDATES" does not.
    for (const char *word : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
        if (sameIgnoringCase(first, QLatin1StringView(word))) return true;
    return false;
}

}  // namespace platform::db::mysql
