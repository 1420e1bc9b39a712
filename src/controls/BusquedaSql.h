#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>
#include <Qt>
#include <vector>

// The statements of the lookup dialog, built as plain text so they can be checked without a
// window or a database. Every typed value goes in through the quoting helper.
namespace BusquedaSql {

// sql, then " AND " when it already holds "WHERE" (compared as `mayusculas` says), else " WHERE ",
// then the condition.
QString UnirCondicion(const QString &sql, const QString &condicion, Qt::CaseSensitivity mayusculas);

// Whether a condition UnirCondicion joins to `sql` narrows all of its rows: no OR or UNION it
// could bind to alone.
bool CondicionAcotaTodo(const QString &sql);

// The statement cut before its first "ORDER BY" (upper case only).
QString CortarOrderBy(const QString &sql);

// Each of ' < > | turned into "_".
QString SinCaracteresInvalidos(const QString &texto);

// Whether a customer or supplier search starts with an empty grid.
bool ConsultaInicialVacia(const QString &traerBusquedaClientesVacia, const QString &sql);

// A number typed by the user, in SQL form ("." decimal point, no grouping); empty when the text
// is not a number by the regional rules.
QString NumeroSql(const QString &texto);

enum class ClaseCampo { Numerico, Texto, Otro };
ClaseCampo Clase(int adoType);

struct Columna {
    QString nombre;
    int tipo = 0;  // AdoType
};

// " (" ... ")" with one comparison per column that takes part in an all-columns search. On the Jet
// file each LIKE comes after a quicker condition that lets through every row it takes.
QString CondicionTodasLasColumnas(const std::vector<Columna> &columnas, const QString &buscado,
                                  platform::db::Dialect dialecto = platform::db::Dialect::MySql);
// " (" ... ")" with the one column's LIKE alone, on either database.
QString CondicionUnaColumna(const QString &orderField, const QString &buscado,
                            platform::db::Dialect dialecto = platform::db::Dialect::MySql);

// From the 191st character on, "RFC", "Región" and "IFE" become the local column names.
QString CambiarNombresColumnas(const QString &sql);

// "ASC" or "DESC" for a click on the header of `campo`.
QString DireccionOrden(const QString &direccionAnterior, const QString &columnaAnterior,
                       const QString &campo);

// The grid's height in twips for n rows of the given height.
int AltoGrilla(int altoFila, long filas);

// The grid's font size from the local setting, never below 8.
int TamanioFuente(const QString &valor);

}  // namespace BusquedaSql
