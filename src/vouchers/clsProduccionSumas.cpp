// Sums over the components of an assembled product.
#include "vouchers/clsProduccion.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonImpuestos.h"
#include "platform/runtime/Conversions.h"

namespace {

using consultas::numero;
using platform::Currency;

QString componentesDe(std::int32_t producto) {
    return QStringLiteral("SELECT * FROM ProductosArmados") + QStringLiteral(" WHERE ProductoID = ") +
           numero(producto);
}

// Turns the cost type into the column to read. A number outside 1 to 5 gives an empty name, which
// CostosComponentes answers with zero before running any query.
QString columnaDeCosto(std::int32_t tipoCosto) {
    switch (tipoCosto) {
        case 1:
            return QStringLiteral("PrecioCostoEstandar");
        case 2:
            return QStringLiteral("PrecioUltimaCompra");
        case 3:
            return QStringLiteral("CostoCalculado");
        case 4:
            return QStringLiteral("CostoPPP");
        case 5:
            return QStringLiteral("PPPHistorico");
        default:
            return {};
    }
}

}  // namespace

// Returns the plain average price of the components on the list, and their total quantity through
// SumaCantidades. Quantities 2 and 3 with prices 100 and 50 give 75 and a SumaCantidades of 5.
Currency clsProduccion::PreciosComponentes(std::int32_t IdProducto, std::int32_t /*IdCombinacion*/,
                                           std::int32_t IdListaPrecios, Currency &SumaCantidades) {
    // Resets the caller's variable, so a sum from an earlier call does not carry over and a
    // product without components reports zero.
    SumaCantidades = Currency();
    Currency total;
    long contados = 0;
    consultas::Consulta componentes(componentesDe(IdProducto));
    for (auto &rs = componentes.rs(); !componentes.vacia() && !rs.EOF_(); rs.moveNext()) {
        const Currency cantidad =
            consultas::monedaDe(rs.value(QStringLiteral("Cantidad")), QStringLiteral("-1"));
        const long componente =
            consultas::enteroDe(rs.value(QStringLiteral("ProductoComposicionID")), QStringLiteral("-1"));
        // The -1 defaults above fall under this test, so such a row adds neither to the quantity
        // nor to the divisor.
        if (cantidad <= Currency() || componente <= 0) continue;
        // Counted before the price is looked up, so a component without a price on this list still
        // lowers the average: one at 100 and one unpriced give 50.
        ++contados;
        SumaCantidades += cantidad;
        // The quantities do not weight the prices: an average over the components counted.
        consultas::Consulta precios(QStringLiteral("SELECT * FROM Precios_Venta") +
                                    QStringLiteral(" WHERE IdProducto = ") + numero(componente) +
                                    QStringLiteral(" AND IdLista = ") + numero(IdListaPrecios));
        for (auto &p = precios.rs(); !precios.vacia() && !p.EOF_(); p.moveNext())
            total += consultas::monedaDe(p.value(QStringLiteral("PRECIO")), QStringLiteral("0"));
    }
    // With no component counted the divisor becomes 1, and the result is zero instead of a
    // division by zero.
    return total / (contados == 0 ? 1L : contados);
}

// Unlike PreciosComponentes, this weights by quantity and does not divide: 2 units at 10 and 3 at
// 5 give 35. Rows are not filtered by quantity or component number.
Currency clsProduccion::CostosComponentes(std::int32_t IdProducto, std::int32_t /*IdCombinacion*/,
                                          std::int32_t TipoCosto) {
    QString columna = columnaDeCosto(TipoCosto);
    if (columna.isEmpty()) return {};
    Currency total;
    consultas::Consulta componentes(componentesDe(IdProducto));
    for (auto &rs = componentes.rs(); !componentes.vacia() && !rs.EOF_(); rs.moveNext()) {
        const auto componente = platform::CLng(rs.value(QStringLiteral("ProductoComposicionID")));
        const Currency cantidad = platform::CCur(rs.value(QStringLiteral("Cantidad")));
        // The cost is read for combination 0, with "0" as the value to fall back on, so such a
        // component adds nothing to the total.
        const Currency costo = platform::CCur(
            basVornCommon::DatosProductoCombinacion(componente, 0, columna, QStringLiteral("0")));
        total += cantidad * costo;
    }
    return total;
}
