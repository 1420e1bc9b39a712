#pragma once

#include "platform/db/Driver.h"

#include <QString>
#include <QStringList>

namespace platform::db {

// The functions and procedures of schema/mysql/functions.sql (FORMAT2, VAL, DATEVALUE, CCUR,
// MaxNum ...) that the translated statements call. Each is dropped and created again on the
// driver's current database; throws VbError when the file cannot be read or a routine fails.
void installMySqlFunctions(Driver &driver);
void installMySqlFunctions(Driver &driver, const QString &scriptPath);

// The routines of a script: each text ends at a line holding only "$$".
QStringList mySqlRoutines(const QString &script);

}  // namespace platform::db
