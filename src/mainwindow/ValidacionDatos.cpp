#include "mainwindow/ValidacionDatos.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"

#include <algorithm>

namespace ValidacionDatos {

namespace {

using namespace platform::MsgStyle;

// A looked-up id held in a Tag: a number above 0.
bool idResuelto(const QString &tag) {
    return platform::Val(tag) > 0;
}

// A box that holds some of a date: what the user typed names a day that does not exist.
bool fechaEscrita(const QString &texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

// One letter of a series, or none typed (the customer's or the series' own then).
bool letraValida(const QString &letra) {
    if (letra.isEmpty()) return true;
    return letra.size() == 1 && LetrasDeSerie.contains(letra.at(0).toUpper());
}

// A percentage typed as a number outside 0 to 100; what is no number is another check's.
bool porcentajeFuera(const QString &texto) {
    if (!platform::IsNumeric(texto)) return false;
    const double valor = platform::CDbl(texto);
    return valor < 0 || valor > 100;
}

}  // namespace

std::optional<Fallo> Validar(const Entrada &e) {
    if (!platform::IsDate(e.fecha))
        return Fallo{fechaEscrita(e.fecha) ? MensajeFechaIncorrecta
                                           : QStringLiteral("Debe definir una Fecha de Factura"),
                     Exclamation};
    // A number the look-up did not find leaves the run no origin to read.
    if (e.optUno && (!platform::IsNumeric(e.nroComprobante) || !e.origenEncontrado))
        return Fallo{e.origenNoEncontrado.isEmpty() ? QStringLiteral("Debe ingresar un numero de comprobante")
                                                    : e.origenNoEncontrado,
                     Information, Foco::NroComprobante};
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
    for (int fila = 0; fila < (e.segundaFila ? 2 : 1); ++fila)
        if (!letraValida(e.destinoLetra[fila]))
            return Fallo{MensajeLetra(fila), Exclamation,
                         fila == 0 ? Foco::DestinoLetra0 : Foco::DestinoLetra1};
    if (porcentajeFuera(e.dtoGral)) return Fallo{MensajeDescuento, Exclamation, Foco::DtoGral};
    if (e.conRecargo && porcentajeFuera(e.recargo)) return Fallo{MensajeRecargo, Exclamation};
    const double agrupar = platform::Val(e.agruparLenCod);
    if (agrupar < 0 || agrupar > MaximoAgrupar) return Fallo{MensajeAgrupar, Exclamation};
    if (agrupar > 0 && !e.esMySQL)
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

QString MensajeLetra(int fila) {
    return QStringLiteral("La Letra del ") + (fila == 0 ? QString() : QStringLiteral("segundo ")) +
           QStringLiteral("comprobante destino debe ser A, B, C, E, M, R, X o T");
}

}  // namespace ValidacionDatos
