// The column catalogue of a SQLite file.
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteNames.h"

#include <sqlite3.h>

namespace platform::db {

std::vector<CatalogueColumn> SqliteDriver::columnCatalogue() {
    requireOpen();
    // Tables by their name in small letters, as the MySQL server (lower_case_table_names=1) names
    // them; each table's columns in declaration order. SQLite's own tables are left out.
    Statement s(*this, QStringLiteral(
                           "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p"
                           " WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                           " ORDER BY lower(m.name), m.name, p.cid"));
    std::vector<CatalogueColumn> catalogue;
    while (s.step() == SQLITE_ROW)
        catalogue.push_back({sqlitenames::columnText(s.st, 0), sqlitenames::columnText(s.st, 1)});
    return catalogue;
}

}  // namespace platform::db
