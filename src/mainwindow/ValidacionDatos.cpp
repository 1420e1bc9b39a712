#include "mainwindow/ValidacionDatos.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"

namespace ValidacionDatos {

namespace {

using namespace platform::MsgStyle;

// A looked-up id held in a Tag: a number above 0.
bool idResuelto(const QString &tag) {
    return platform::Val(tag) > 0;
}

}  // namespace

std::optional<Fallo> Validar(const Entrada &e) {
    if (!platform::IsDate(e.fecha))
        return Fallo{QStringLiteral("Debe definir una Fecha de Factura"), Exclamation};
    if (e.optUno && !platform::IsNumeric(e.nroComprobante))
        return Fallo{QStringLiteral("Debe ingresar un numero de comprobante"), Information,
                     Foco::NroComprobante};
    if (!platform::IsNumeric(e.boca))
        return Fallo{QStringLiteral("Debe ingresar una boca de comprobante"), Information, Foco::Boca};
    // A seller typed but not found would leave the vouchers with another seller than the one shown.
    if (e.vendedor.trimmed().isEmpty() || (e.vendedorVisible && !idResuelto(e.vendedorTag)))
        return Fallo{MensajeVendedor, Information, Foco::Vendedor};
    if (e.optUno && e.origenEncontrado && !idResuelto(e.clienteTag))
        return Fallo{MensajeCliente, Exclamation, Foco::NroComprobante};
    for (int fila = 0; fila < 2; ++fila)
        if (e.itemsVisibles[fila] && platform::Val(e.items[fila]) <= 0)
            return Fallo{QStringLiteral("No se puede ingresar menos de 1 item por comprobante"), OkOnly,
                         fila == 0 ? Foco::ItemsPorCom0 : Foco::ItemsPorCom1};
    if (platform::Val(e.agruparLenCod) > 0 && !e.esMySQL)
        return Fallo{
            QStringLiteral("La funcionalidad de 'Agrupar por primeros caracteres' no es compatible con "
                           "version Access. Solo SQL"),
            Exclamation};
    // A batch has no one customer whose addresses fill the list: an empty list cannot block it.
    if (e.direccionesVisibles && !e.direccionElegida && (e.optUno || !e.direccionesVacias))
        return Fallo{QStringLiteral("Debe seleccionar un domicilio de entrega"), Exclamation,
                     Foco::Direcciones, false};
    return std::nullopt;
}

}  // namespace ValidacionDatos
