#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace platform::db {
class Connection;
}

// Which origin vouchers the run works on, and the query of their pending lines: one origin by its
// number, or the batch of the grouped filter; the lines plain or grouped by the first characters
// of the product code.
namespace SeleccionOrigen {

struct Entrada {
    bool optUno = false;
    QString nroInterno;             // the origin chosen by number (the number box's tag)
    std::array<QString, 8> filtro;  // FiltroSeleccionGlobal
    std::int32_t tipo = 0;          // cboTipoComp
    std::int32_t empresa = 0;       // cboEmpresa
    std::int32_t sucursal = 0;      // cboSucursal
    QString tablaOrigen;            // "Facturas pre" ...
    QString tablaOrigenArticulos;   // "Facturas_Articulos pa" ...
};

struct Seleccion {
    QString CondicionOrigen;
    std::vector<std::int32_t> NroInternosOrigen;
    // A batch whose origins the additional field left out entirely: nothing may be generated.
    bool vaciaPorCampo = false;
};

inline const QString MensajeSinSeleccion = QStringLiteral("Debe seleccionar los comprobantes a facturar");

// The condition of the selection query, with " GROUP BY pa.NroInterno" in batch mode. Every value
// of the filter reaches it as a number or a quoted text. Error 13 when the chosen origin's
// NroInterno is no number.
QString CondicionSeleccion(const Entrada &entrada);
QString ConsultaSeleccion(const Entrada &entrada);

// Runs the selection and the additional-field filter on the connection. The selection query's
// failure reaches the caller; an additional-field query that fails counts as no match. With an
// additional field given the condition also restricts the lines to the origins that carry it.
Seleccion Seleccionar(platform::db::Connection &principal, const Entrada &entrada);

// The query of the pending lines, read in a fixed order (origin NroInterno, then line id). Plain
// when the grouping length is not above 0; grouped by the first `longitud` characters of the
// product code, ignoring the `omitidos` characters after them, otherwise. For a MySQL server
// (`dialecto`) the plain form reads its quantity with the server's own functions and the origins'
// headers first: the same rows, values and types, in the same order, as the Jet text gives there.
QString ConsultaItems(const Entrada &entrada, const QString &condicionOrigen, int longitud, int omitidos,
                      platform::db::Dialect dialecto = platform::db::Dialect::Jet);

}  // namespace SeleccionOrigen
