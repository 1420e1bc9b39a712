#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// BuscarComprobantes: the marked set of the voucher search window in the per-user temporary
// database: the mark column X ("X" when marked) followed by the columns of the search result.
namespace BuscarComprobantes {

// The column type written for a result column of an ADO field type: LONG, DATETIME, TEXT(n) or,
// for a type outside the map, an empty text (the table then cannot be made). A defined size of -1
// becomes 255 in the caller's variable.
QString TipoColumna(int tipoAdo, std::int16_t &tamano);
// "X TEXT(1),NroInterno LONG,Fecha DATETIME": the mark and each column of the source.
QString ListaColumnas(platform::db::Recordset &origen);
// Drops the table and makes it again with the rows of the source, every X Null. Errors reach
// the caller once the table is dropped.
void Crear(platform::db::Connection &temporal, platform::db::Recordset &origen);
// Every row marked, or every mark emptied.
void MarcarTodos(platform::db::Connection &temporal, bool marcar);

// A marked row as the callers read it: its NroInterno and, for orders, the number as listed.
struct Marcado {
    std::int32_t nroInterno = 0;
    QString pedido;
};
// The marked rows in the table's own order. Errors reach the caller.
std::vector<Marcado> Marcados(platform::db::Connection &temporal);

}  // namespace BuscarComprobantes
