#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {
class Connection;
}

// The family database's indexes brought to the definition of schema/ at start-up: the program's
// reads count on them (a voucher's cash row, a lookup's order), and a database made by an earlier
// version keeps the indexes it was made with.
namespace data {

struct IndiceFamilia {
    QString nombre;
    QString tabla;
    QStringList columnas;  // in the index's order
    bool unico = false;
};

// The indexes the family schema of the dialect defines, in the order of its file. Failures (the
// file cannot be read) throw platform::VbError.
std::vector<IndiceFamilia> IndicesDefinidos(platform::db::Dialect dialecto);

// Makes each defined index the database lacks or holds with other columns, and leaves alone those
// already as defined, so a second start changes nothing. Each index changes in one step, whole or
// not at all: a start cut short leaves every index as it was or as defined, and the next start
// finishes the rest. Indexes over tables or columns the database does not have are passed over;
// while another copy brings a MySQL database up to date this one leaves it to it. Returns the names
// of the indexes made. Failures throw platform::VbError.
QStringList PonerIndicesAlDia(platform::db::Connection &conexion);

}  // namespace data
