#pragma once

#include <QString>

namespace platform::db {

class Connection;

// Starts the counter (the COUNTER column) of an emptied table of a Jet file at 1 again, as Jet's
// "ALTER TABLE ... ALTER COLUMN ... COUNTER(1, 1)" does: deleting the rows alone keeps it counting
// from where it was. On a table that still has rows it goes on after the highest. Only for Jet
// files; failures throw platform::VbError.
void restartCounter(Connection &connection, const QString &table);

}  // namespace platform::db
