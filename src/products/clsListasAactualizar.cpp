/*
 * Loads the price rules that hang from one list, turning each row of ActualizarPreciosVenta into a
 * clsActualizarLista value. Every call runs its own query, so the result is a copy that doesn't
 * follow later changes in the table.
 */
#include "products/clsListasAactualizar.h"

#include "common/ConsultasComunes.h"
#include "data/basFuncionesCompartidasValores.h"

namespace {

// Null ids read as -1, a Null MoP as empty and a Null amount as 0.
clsActualizarLista CrearActualizarLista(platform::db::Recordset &rs) {
    clsActualizarLista regla;
    regla.IdLista(consultas::enteroDe(rs.value(QStringLiteral("IdLista")), QStringLiteral("-1")));
    regla.IdLista2(consultas::enteroDe(rs.value(QStringLiteral("IdLista2")), QStringLiteral("-1")));
    regla.MoP(basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("MoP")), QString()));
    // The amount means nothing without MoP: 10 is ten percent with "P" and a fixed sum of 10 with
    // "M".
    regla.Valor(consultas::monedaDe(rs.value(QStringLiteral("MontoPorc")), QStringLiteral("0")));
    return regla;
}

}  // namespace

std::vector<clsActualizarLista> clsListasAactualizar::GetListasEnlazadas(std::int32_t IdLista) const {
    // Finds direct followers only, not the lists that follow those in turn, and sets no order.
    consultas::Consulta reglas(QStringLiteral("SELECT * FROM ActualizarPreciosVenta WHERE IdLista=") +
                               consultas::numero(IdLista));
    std::vector<clsActualizarLista> resultado;
    for (auto &rs = reglas.rs(); !reglas.vacia() && !rs.EOF_(); rs.moveNext())
        resultado.push_back(CrearActualizarLista(rs));
    return resultado;
}
