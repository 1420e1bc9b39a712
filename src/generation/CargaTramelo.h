#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace platform::db {
class Connection;
class ForwardQuery;
class Recordset;
}  // namespace platform::db

// The loading of the work table: every pending origin line read by the item query becomes one
// Tramelo row, numbered in Id in the order loaded.
namespace CargaTramelo {

// The Tramelo columns the loading writes, plain or grouped form.
const QStringList &Columnas(bool agrupado);
// The values of the current row of the item query for those columns, as they are stored: whole
// numbers, amounts to four decimals, texts; a Null among the values written as they come stays
// Null.
std::vector<QVariant> ValoresFila(platform::db::Recordset &items, bool agrupado);
std::vector<QVariant> ValoresFila(const platform::db::ForwardQuery &items, bool agrupado);

// Loads every row from the recordset's current position to its end, in one transaction, several
// rows a statement with their values bound. A row that cannot be loaded undoes the loading and
// raises an error whose description names the line's product and the cause: no line may silently
// be left out of what the user asked to invoice. Returns the number of rows loaded; panel 1 shows
// "Código: " and the code of the first row, of the last, and of one now and then in between.
int Cargar(platform::db::Connection &trabajo, platform::db::Recordset &items, bool agrupado);

// The read of the origin lines failed on the way: the loading is undone, and the lines count as
// unread, as when the read fails at once.
class LecturaFallida : public platform::VbError {
public:
    explicit LecturaFallida(const platform::VbError &error) : platform::VbError(error) {}
};

// The same over the rows of a forward query still to come, each written as it is read, so that a
// run of any size holds a statement's worth of lines. A failure of the read throws LecturaFallida.
// With `fueraDeRango`, a line with an amount beyond the money type goes in with that amount Null and
// its origin's NroInterno is added there, for the run to fail that origin's group alone. With
// `codigos`, each CodProdPrincipal written goes there once, in the order first loaded, as a read of
// Tramelo gives it with Null as an empty text.
int Cargar(platform::db::Connection &trabajo, platform::db::ForwardQuery &items, bool agrupado,
           std::vector<std::int32_t> *fueraDeRango = nullptr, std::vector<QString> *codigos = nullptr);

}  // namespace CargaTramelo
