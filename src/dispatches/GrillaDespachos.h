#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace platform::db {
class Connection;
}

// One row of the allocation grid: the share of a voucher line that one dispatch supplies, with
// the line's data and the dispatch's side by side.
struct RenglonGrillaDespachos {
    std::int32_t Contador = 0;  // 1 for the first row after the grid was created
    QString Descripcion;        // the line's detail and the dispatch label in brackets
    platform::Currency Cant;
    std::int32_t IdDespacho = 0;
    QString Numero;  // the dispatch number
    QString CodigoProducto;
    platform::Currency Precio;
    platform::Currency Bon;
    QVariant AlicIva;  // the product's sales VAT rate; Null when unknown
    std::int32_t IdProducto = 0;
    std::int32_t IdCombinacion = 0;
    std::int32_t Origen = -1;  // the dispatch's origin code
    QString Unidad;
    QString Unidad_1;
    platform::Currency Comision;
    QString IVAVentas;
    QString GNEVENTAS;
    QString IVACompras;
    QString GNECompras;
    platform::Currency Importe;  // the whole line's amount, on each of its rows
    std::int32_t EnFactura = 0;  // NroInterno of the output voucher that wrote the row as a line
};

// The work table GrillaDespachos (plus an instance suffix) of one save in the per-user temporary
// database. Rows are numbered by CONTADOR from 1 in the order they are added: the writer reads
// them back by that number, so each save starts the count again. Failures throw platform::VbError.
class GrillaDespachos {
public:
    // The suffix becomes part of a table name: only letters, digits and "_" (else error 5).
    GrillaDespachos(platform::db::Connection &conexion, const QString &strInstancia);

    const QString &Tabla() const { return m_tabla; }

    // DELETE, DROP and CREATE, each passed over when it fails (no grid yet on the first save);
    // false when the table could not be created.
    bool Recrear();
    // Deletes every row and starts CONTADOR at 1 again, in one commit.
    void Vaciar();
    // Without the line's data only the dispatch's columns are written; the others stay Null. The
    // CONTADOR the row was given, 0 when the table has no counter.
    std::int32_t Agregar(const RenglonGrillaDespachos &renglon, bool conDatosDeLinea = true);
    // What the grid already takes from each dispatch for the product and combination.
    std::map<std::int32_t, platform::Currency> CantidadPorDespacho(std::int32_t IdProducto,
                                                                   std::int32_t IdCombinacion);
    std::optional<RenglonGrillaDespachos> Leer(std::int32_t Contador);
    // The CONTADOR of the last row added; 0 for an empty grid.
    std::int32_t UltimoContador();
    // Marks the rows numbered as given as written by the output voucher NroInterno, in one
    // statement (and one commit of the temporary database).
    void MarcarEnFactura(const std::vector<std::int32_t> &Contadores, std::int32_t NroInterno);
    // The rows meeting the condition (SQL after WHERE, or empty for all), in CONTADOR order.
    std::vector<RenglonGrillaDespachos> Renglones(const QString &condicion);
    // The condition on the rows numbered as given (at least one).
    static QString ConContador(const std::vector<std::int32_t> &Contadores);
    // Runs a statement on the grid's table (named by the caller with Tabla()).
    long Ejecutar(const QString &sql);

private:
    platform::db::Connection &m_conexion;
    QString m_tabla;
};
