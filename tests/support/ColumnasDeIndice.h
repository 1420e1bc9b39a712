#pragma once

#include "platform/db/Connection.h"
#include "platform/db/jet/JetDialect.h"

#include <QStringList>

namespace testsupport {

// The columns of a table's index as the database holds them, in order, joined by commas; empty
// when there is no such index. The Jet file keeps an index under its table's name and its own.
inline QString ColumnasDeIndice(platform::db::Connection &conexion, const QString &tabla,
                                const QString &indice) {
    const QString sql =
        conexion.dialect() == platform::db::Dialect::MySql
            ? "SELECT COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
              "AND TABLE_NAME = '" +
                  tabla + "' AND INDEX_NAME = '" + indice + "' ORDER BY SEQ_IN_INDEX"
            : "SELECT name FROM pragma_index_info('" + platform::db::jet::indexName(tabla, indice) +
                  "') ORDER BY seqno";
    const platform::db::StoredResult leidas = conexion.driver().queryStored(sql);
    QStringList columnas;
    for (size_t r = 0; r < leidas.rows.size(); ++r) columnas << leidas.rows.value(r, 0).toString();
    return columnas.join(',');
}

}  // namespace testsupport
