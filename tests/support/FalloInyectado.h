#pragma once

#include "platform/db/Connection.h"
#include "platform/db/sqlite/SqliteFile.h"

#include <QString>

namespace testsupport {

// From now on every INSERT, UPDATE or DELETE (evento) on the table fails, as a database that
// refuses it: a trigger named `nombre`, on the MySQL test server through the connection, on the
// SQLite file (rutaSqlite) through SQLite's own SQL, which the Jet dialect cannot write. A
// condition on the NEW row (such as "NEW.Cuota = 2") limits the failure to the rows meeting it.
inline void hacerFallar(platform::db::Connection &conexion, const QString &rutaSqlite, const QString &evento,
                        const QString &tabla, const QString &nombre = QStringLiteral("fallo_inyectado"),
                        const QString &condicion = QStringLiteral("1 = 1")) {
    if (conexion.dialect() == platform::db::Dialect::MySql) {
        conexion.execute(
            QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW IF %4 THEN SIGNAL SQLSTATE "
                           "'45000' SET MESSAGE_TEXT = 'rechazado'; END IF")
                .arg(nombre, evento, tabla, condicion));
        return;
    }
    platform::db::SqliteFile(rutaSqlite)
        .execute(QStringLiteral(
                     "CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                     .arg(nombre, evento, tabla, condicion));
}

// The statements of hacerFallar go through again.
inline void dejarDeFallar(platform::db::Connection &conexion, const QString &rutaSqlite,
                          const QString &nombre = QStringLiteral("fallo_inyectado")) {
    if (conexion.dialect() == platform::db::Dialect::MySql) {
        conexion.execute(QStringLiteral("DROP TRIGGER ") + nombre);
        return;
    }
    platform::db::SqliteFile(rutaSqlite).execute(QStringLiteral("DROP TRIGGER ") + nombre);
}

}  // namespace testsupport
