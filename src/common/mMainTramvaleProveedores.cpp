/*
 * Reads what is stored for one product and combination, either under a supplier or under a sales
 * price list. Each look-up builds its key conditions, takes the first row found and replaces Null
 * columns with fixed defaults or the caller's. Errors are not caught here and reach the caller.
 */
#include "common/mMainTramvaleProveedores.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"

namespace mMainTramvale {

using basFuncionesCompartidas::NullDefault;
using consultas::Consulta;
using consultas::numero;

// The supplier's id is matched against the IdCliente column. Without a row it returns false and
// leaves the output arguments untouched, so the caller must check the result before using them.
bool DatosProductoProveedor(std::int32_t IdProveedor, std::int32_t IdProducto, std::int32_t IdCombinacion,
                            QString &codigoProducto, platform::Currency &costoEstandar, std::int32_t &moneda,
                            platform::Currency &bonificacion, QString &MoP, QString &bonificacionAMostrar) {
    Consulta consulta(QStringLiteral("SELECT * FROM ProductosProveedores") +
                      QStringLiteral(" WHERE IdCliente = ") + numero(IdProveedor) +
                      QStringLiteral(" AND IdProducto = ") + numero(IdProducto) +
                      QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
    if (consulta.vacia()) return false;
    // A Null column still overwrites its output: the code becomes empty, the cost and the discount
    // 0, the currency 1 and MoP "M". The outputs are filled in this order, so an error midway
    // leaves the earlier ones already changed.
    codigoProducto = NullDefault(consulta.valor(QStringLiteral("CodigoProducto")), QString());
    costoEstandar = consultas::monedaDe(consulta.valor(QStringLiteral("CostoEstandar")), QStringLiteral("0"));
    moneda = consultas::enteroDe(consulta.valor(QStringLiteral("Moneda")), QStringLiteral("1"));
    bonificacion = consultas::monedaDe(consulta.valor(QStringLiteral("Bonificacion")), QStringLiteral("0"));
    MoP = NullDefault(consulta.valor(QStringLiteral("MoP")), QStringLiteral("M"));
    bonificacionAMostrar =
        NullDefault(consulta.valor(QStringLiteral("BonificacionAMostrar")), QStringLiteral("0"));
    return true;
}

std::int16_t MonedaPrecioVenta(std::int32_t IdLista, std::int32_t IdProducto, std::int32_t IdCombinacion,
                               std::int16_t porDefecto) {
    Consulta consulta(QStringLiteral("SELECT Moneda FROM Precios_Venta") +
                      QStringLiteral(" WHERE IdLista = ") + numero(IdLista) +
                      QStringLiteral(" AND   IdProducto = ") + numero(IdProducto) +
                      QStringLiteral(" AND   IdCombinacion = ") + numero(IdCombinacion));
    // A missing price row and a row with a Null Moneda both give porDefecto; the second case
    // passes it on as text, the form enteroDe takes its fallback in.
    if (consulta.vacia()) return porDefecto;
    return static_cast<std::int16_t>(
        consultas::enteroDe(consulta.valor(QStringLiteral("Moneda")), QString::number(porDefecto)));
}

}  // namespace mMainTramvale
