#pragma once

#include "platform/db/DriverFactory.h"

#include <QString>
#include <QStringList>

namespace platform::db {

// The routines of a script: each text ends at a line holding only "$$".
QStringList mySqlRoutines(const QString &script);

}  // namespace platform::db
