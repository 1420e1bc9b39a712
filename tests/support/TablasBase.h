#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Driver.h"

#include <QStringList>
#include <map>

namespace testsupport {

// Every table of the database, each as its rows' texts (columns joined by "|", Null as "<null>"),
// sorted: two reads compare equal when no row was added, removed or changed.
inline std::map<QString, QStringList> tablasDeLaBase(platform::db::Connection &conexion) {
    const bool mysql = conexion.dialect() == platform::db::Dialect::MySql;
    const auto nombres = conexion.driver().query(
        mysql ? QStringLiteral(
                    "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")
              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    std::map<QString, QStringList> resultado;
    for (const auto &fila : nombres.rows) {
        const QString tabla = fila.at(0).toString();
        // SQLite's own record of the highest row ids, not data of the family.
        if (tabla == QLatin1String("sqlite_sequence")) continue;
        QStringList filas;
        for (const auto &valores : conexion.driver().query(QStringLiteral("SELECT * FROM ") + tabla).rows) {
            QStringList columnas;
            for (const QVariant &v : valores)
                columnas << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            filas << columnas.join('|');
        }
        filas.sort();
        resultado[tabla.toLower()] = filas;
    }
    return resultado;
}

}  // namespace testsupport
