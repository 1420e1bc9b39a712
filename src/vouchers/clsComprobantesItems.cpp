/*
 * Fills a voucher line's defaults from its product and works out the line's amount. The defaults
 * need IdProducto and IdCombinacion set first; without a product the line stays as it was.
 */
#include "vouchers/clsComprobantesItems.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonImpuestos.h"

using platform::Currency;

namespace {

QString datoProducto(std::int32_t idProducto, std::int32_t idCombinacion, const char *campo) {
    QString nombre = QString::fromLatin1(campo);
    return basVornCommon::DatosProductoCombinacion(idProducto, idCombinacion, nombre, QString()).toString();
}

}  // namespace

void clsComprobantesItems::SetDefaultDetalle() {
    if (IdProducto == 0) return;
    Detalle = datoProducto(IdProducto, IdCombinacion, "Descripcion");
}

void clsComprobantesItems::SetDefaultIVA() {
    if (IdProducto == 0) return;
    QString codigoVentas = datoProducto(IdProducto, IdCombinacion, "IVAVentas");
    QString codigoCompras = datoProducto(IdProducto, IdCombinacion, "IVACompras");
    // -1 asks for the program's default rate.
    Currency porDefecto(-1);
    IVAVentas = basVornCommon::AlicuotaImpuesto(codigoVentas, porDefecto);
    // Set to -1 again so the purchase lookup starts from the same request, whatever the first call
    // did with the variable; categoria is reset likewise.
    porDefecto = Currency(-1);
    IVACompras = basVornCommon::AlicuotaImpuesto(codigoCompras, porDefecto);
    QString categoria = QStringLiteral("G");
    m_GNEVENTAS = basVornCommon::CategoriaIVAImpuesto(codigoVentas, categoria);
    categoria = QStringLiteral("G");
    m_GNECompras = basVornCommon::CategoriaIVAImpuesto(codigoCompras, categoria);
}

// PRECIO 10, Unidad_1 2, Cantidad 3 and Descuento 10 give 20, then 60, less 6: 54.
Currency clsComprobantesItems::Importe() const {
    const Currency precio = Unidad_1 != Currency() ? PRECIO * Unidad_1 : PRECIO;
    const Currency bruto = precio * Cantidad;
    const Currency descuento = bruto * Descuento / 100;
    return consultas::redondeoGeneral(bruto - descuento);
}
