/*
 * Turns the quantities a group's work rows still owe into one more voucher and saves it. Grabar
 * asks Llenar to fill the shared voucher object: the group's first row feeds the header, then each
 * row that matches a debt and has a product becomes a line. Llenar hands back the origins of those
 * lines, and that list both decides whether anything is written and says which origins to mark.
 * The letter links header and lines: it is settled in the header, then read back for the tax flag
 * and for each line's price.
 */
#include "generation/ComprobanteDiferencia.h"

#include "common/basVornCommonCodigos.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasValores.h"
#include "generation/CamposCorrida.h"
#include "generation/GrabacionFila.h"
#include "generation/GruposTramelo.h"
#include "generation/MarcasOrigen.h"
#include "generation/PrecioPorLetra.h"
#include "generation/PreparacionCorrida.h"
#include "generation/RecargoCadena.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"

#include <algorithm>
#include <optional>

namespace ComprobanteDiferencia {

namespace {

using basFuncionesCompartidas::NullDefault;
using platform::Currency;
using platform::db::Recordset;

using CamposCorrida::Monto;

// "Comp. Origen: F/V A 0003-00000077" in the duplicate mode, else the typed observation.
QString Observacion(const ValoresVentanaPrincipal &v, Recordset &primera) {
    if (!v.optDuplica) return QStringLiteral("PC Dif   ") + v.ibxObs;
    return QStringLiteral("Comp. Origen: ") +
           basVornCommon::TipoComprobanteTexto(
               static_cast<short>(platform::CLng(NullDefault(primera.value(QStringLiteral("Tipo")), 0))),
               false) +
           QStringLiteral(" ") + NullDefault(primera.value(QStringLiteral("Letra")), QString()) +
           QStringLiteral(" ") +
           platform::Format(primera.value(QStringLiteral("Boca")), QStringLiteral("0000")) +
           QStringLiteral("-") +
           platform::Format(primera.value(QStringLiteral("Numero")), QStringLiteral("00000000"));
}

// Destination row 0 and the group's first work row; the date stays the one Clear gives (today).
void Cabecera(clsComprobantes &c, const ValoresVentanaPrincipal &v, LecturasCorrida &lecturas,
              Recordset &primera) {
    // Comes first because it resets the object, which the run reuses; a field set before it would
    // be lost.
    c.Clear();
    c.IdCliente = platform::CLng(primera.value(QStringLiteral("IdCliente")));
    c.LetraAutomatica = false;
    // The letter is fixed to X unless the setting holds something else; then destination row 0's
    // letter is used and LetraAutomatica is turned on.
    if (lecturas.IniLocal(QStringLiteral("PF_LetraDiferencia"), QStringLiteral("X")) == QLatin1String("X")) {
        c.setLetra(QStringLiteral("X"));
    } else {
        c.LetraAutomatica = true;
        c.setLetra(v.ibxDestinoLetra[0]);
    }
    // Tax is left out only when both hold: the setting is exactly N and the voucher's letter is X.
    // The letter is read back from the voucher, so this has to follow setLetra.
    const bool sinGravamen =
        lecturas.IniLocal(QStringLiteral("PF_AFECTA_GRAVAMEN"), QString()) == QLatin1String("N");
    c.CalculaIVA = sinGravamen && c.Letra() == QLatin1String("X") ? QStringLiteral("N") : QStringLiteral("S");
    c.Vencimiento = c.FechaIva = platform::CDate(v.ibxFecha);
    c.TipoIVA = platform::CLng(NullDefault(primera.value(QStringLiteral("IVA_Tipo")), 0));
    c.Boca = static_cast<std::int16_t>(platform::Val(v.ibxDestinoBoca[0]));
    // With the seller box visible the window decides, and a tag that is not a number gives -1; the
    // row's own seller is then ignored. With it hidden the row decides, and Null gives seller 1.
    const QVariant vendedor = primera.value(QStringLiteral("IdVendedor"));
    if (v.ibxVendedorVisible)
        c.IdVendedor = platform::IsNumeric(v.ibxVendedorTag) ? platform::CLng(v.ibxVendedorTag) : -1;
    else
        c.IdVendedor = vendedor.isNull() ? 1 : platform::CLng(vendedor);
    const std::int32_t principal = lecturas.ListaPrincipal();
    const QVariant lista = primera.value(QStringLiteral("IdLista"));
    c.IdListaDePrecios = lista.isNull() ? principal : platform::CLng(lista);
    c.Electronica = v.chkElectronica;
    c.Observaciones = Observacion(v, primera);
    // The window's discount passes through Currency, so it is kept to four decimals; without the
    // check box the row's percentage is used, Null counting as 0.
    c.DescuentoGeneral =
        v.chkDescuento ? platform::CStr(platform::CCur(v.ibxDtoGral))
                       : NullDefault(primera.value(QStringLiteral("DescuentoPorc")), QStringLiteral("0"));
    c.CondicionVenta = v.cboMediodePago[0];
    c.Tipo = v.cboTipoDestino[0];
    c.setAfectaStock(v.chkAfectaStock);
}

// Adds one line for the current row of `fila`. The price goes last because it depends on the
// voucher's letter and on the line's tax rate, both of which must already be set.
void Linea(clsComprobantes &c, const Entrada &e, Recordset &fila, std::int32_t producto, Currency cantidad) {
    const ValoresVentanaPrincipal &v = e.valores;
    clsComprobantesItems *item = &e.estado.Lecturas.NuevaLinea(c, producto);
    item->Cantidad = cantidad;
    // A code length of 3 means grouped rows, 0 means plain ones; only plain rows carry their own
    // detail text.
    const bool agrupado = platform::Val(v.ibxAgruparLenCod) > 0;
    if (!agrupado) item->Detalle = NullDefault(fila.value(QStringLiteral("Detalle")), QString());
    item->Descuento = Monto(fila, QStringLiteral("Descuento"));
    item->Comision = Monto(fila, QStringLiteral("Comision"));
    // Grouped rows stand for the generic product; otherwise the row's own product gives the rate.
    const std::int32_t deLaTasa =
        agrupado ? producto : platform::CLng(NullDefault(fila.value(QStringLiteral("IdProducto")), 0));
    // When no rate is found the line keeps the one NuevaLinea left in it, and the price is worked
    // out with that.
    if (const auto alicuota = e.estado.Lecturas.AlicuotaVentas(deLaTasa)) item->IVAVentas = *alicuota;
    PrecioPorLetra::DosFilas caso;
    caso.letra = c.Letra();
    caso.precio = Monto(fila, QStringLiteral("Precio"));
    caso.alicuota = item->IVAVentas;
    caso.precioConIva = e.estado.blnPrecioConIva;
    item->PRECIO = PrecioPorLetra::Precio(caso);
}

}  // namespace

std::vector<std::int32_t> Llenar(const Entrada &e, std::int32_t grupo,
                                 const std::vector<DivisionFilas::Deuda> &deudas) {
    std::vector<std::int32_t> origenes;
    MarcasOrigen::OrigenesEnOrden enOrden(origenes);
    Recordset fila;
    fila.open(GruposTramelo::ConsultaGrupo(grupo), e.trabajo);
    // A group without rows leaves before the header, so the voucher object is not even cleared.
    if (fila.EOF_()) return origenes;
    // The header reads the recordset's current row, so it must be filled before the loop moves on.
    Cabecera(e.comprobante, e.valores, e.estado.Lecturas, fila);
    for (; !fila.EOF_(); fila.moveNext()) {
        const auto producto = e.estado.Lecturas.Producto(
            data::ConexionPrincipalAbierta(),
            NullDefault(fila.value(QStringLiteral("CodProdPrincipal")), QString()), e.valores.cboEmpresa);
        if (!producto) continue;
        const std::int32_t id = platform::CLng(fila.value(QStringLiteral("Id")));
        // Debts are matched by the work row's Id, not by position. With a single debt of 0.5 for
        // Id 12, rows 11 and 13 are passed over and row 12 gives a line of 0.5.
        const auto deuda =
            std::find_if(deudas.begin(), deudas.end(), [id](const auto &d) { return d.id == id; });
        if (deuda == deudas.end()) continue;
        Linea(e.comprobante, e, fila, *producto, deuda->cantidad);
        // Reached only once the line exists, so an origin whose rows were all passed over is not
        // reported and will not be marked.
        enOrden.Agregar(platform::CLng(fila.value(QStringLiteral("NroInterno"))));
    }
    return origenes;
}

std::int32_t Grabar(const Entrada &e, std::int32_t grupo, const std::vector<DivisionFilas::Deuda> &deudas,
                    std::int32_t anterior) {
    const ValoresVentanaPrincipal &v = e.valores;
    MarcasOrigen::Marcas marcas;
    marcas.origenes = Llenar(e, grupo, deudas);
    // No origins means no line was added; leaving here keeps the writer from being called and
    // UltimoComprobante as it was.
    if (marcas.origenes.empty()) return 0;
    marcas.tablaOrigen = MarcasOrigen::SinAlias(e.estado.TablaOrigen);
    marcas.lineasEnPresupuestos = PreparacionCorrida::LineasEnPresupuestos(v.cboTipoComp);
    marcas.optUno = false;  // every line of a listed origin counts as delivered
    marcas.estado = e.estado.EstadoOrigenProcesado;

    ArgumentosGrabacion a = GrabacionFila::Argumentos(v, e.estado, 0);
    // Zero counts as a voucher number here; only a negative value leaves strAnterior as Argumentos
    // built it.
    if (anterior >= 0) a.strAnterior = RecargoCadena::Anterior(anterior);
    // Marked with the last voucher the writer cuts, inside its transaction.
    GrabacionFila::Grabar(v, e.estado, e.comprobante, a, 0, [&marcas](ContextoGrabacion &ctx) {
        // When the writer cuts three vouchers, the calls for 1 and 2 do nothing and the one for 3
        // marks. `marcas` is captured by reference, so the callback must not outlive this call.
        if (ctx.salida == ctx.salidas) MarcasOrigen::MarcarOrigenes(ctx.db2, marcas);
    });
    return e.estado.UltimoComprobante;
}

}  // namespace ComprobanteDiferencia
