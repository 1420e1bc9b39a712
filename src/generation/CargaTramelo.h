#pragma once

#include <QString>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// The loading of the work table: every pending origin line read by the item query becomes one
// Tramelo row, numbered in Id in the order loaded.
namespace CargaTramelo {

// The INSERT of the current row of the item query, plain or grouped form. Every value goes through
// the quoting helper; a Null among the values written as they come stays Null.
QString SentenciaFila(platform::db::Recordset &items, bool agrupado);

// Loads every row from the recordset's current position to its end, in one transaction. A row that
// cannot be loaded undoes the loading and raises an error whose description names the line's
// product and the cause: no line may silently be left out of what the user asked to invoice.
// Returns the number of rows loaded; panel 1 shows "Código: " and each row's code.
int Cargar(platform::db::Connection &trabajo, platform::db::Recordset &items, bool agrupado);

}  // namespace CargaTramelo
