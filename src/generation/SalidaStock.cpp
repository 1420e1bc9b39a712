// The stock-exit voucher at the end of each group: the group's origin lines, each with its whole
// quantity, written as one type 5, letter X voucher that takes them out of stock.
#include "common/fnGeneralesImportes.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasValores.h"
#include "generation/CamposCorrida.h"
#include "generation/Corrida.h"
#include "generation/GrabacionFila.h"
#include "generation/MarcasOrigen.h"
#include "generation/NumeroLibre.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"

#include <QStringList>
#include <algorithm>

namespace {

using basFuncionesCompartidas::NullDefault;
using platform::Currency;
using platform::db::Recordset;

constexpr std::int16_t TipoSalida = 5, BocaSalida = 9999;
const QString LetraSalida = QStringLiteral("X");

using CamposCorrida::Monto;

// A header value that cannot be read keeps what Clear left.
template <typename F>
void PasarPorAlto(F &&asignar) {
    // Each assignment gets its own call, so one failed conversion leaves only that value at its
    // default and the assignments after it still run. Only VbError is absorbed; other exceptions
    // pass through.
    try {
        asignar();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

// The origins of the group, each once, in the group's order. The group's path has marked them
// already, so the selection's own condition no longer finds them; and an origin belongs to one
// group only, so each origin line leaves stock once in a run.
std::vector<std::int32_t> OrigenesDelGrupo(FilasGrupo grupo) {
    std::vector<std::int32_t> origenes;
    MarcasOrigen::OrigenesEnOrden enOrden(origenes);
    for (; !grupo.EOF_(); grupo.moveNext())
        enOrden.Agregar(platform::CLng(grupo.value(FilasGrupo::NroInterno)));
    return origenes;
}

// The list must not be empty, as IN () is not valid SQL; SalidaDeStock tests for that before
// calling. The conditions use the aliases pre and pa, which come inside the two table texts.
// Ordering by origin number and line Id makes the first row, which feeds the header, a line of the
// lowest-numbered origin, whatever the group's order.
QString ConsultaLineas(const ValoresCorrida &estado, const std::vector<std::int32_t> &origenes) {
    QStringList lista;
    for (const std::int32_t o : origenes) lista << SqlCorrida::Numero(o);
    return QStringLiteral(
               " SELECT pre.DescuentoPorc, pre.descuentototal,pre.numero,pre.letra,p.Nombre,IdLista,IVA_Tipo,"
               "p.idproducto,pa.Comision,pre.idvendedor,pa.cantidad as CantidadTotal,pa.Precio, pa.Alic_Iva, "
               "pa.nrointerno, pre.idcliente,pa.descuento,p.numero as CodProdPrincipal ") +
           QStringLiteral(" FROM ") + estado.TablaOrigenArticulos + QStringLiteral(" , productos p, ") +
           estado.TablaOrigen +
           QStringLiteral(" WHERE p.idproducto = pa.idproducto AND pa.nrointerno = pre.nrointerno") +
           QStringLiteral(" AND pre.NroInterno IN (") + lista.join(',') + QStringLiteral(")") +
           QStringLiteral(" ORDER BY pa.nrointerno, pa.Id");
}

// Reads the row the recordset stands on and never moves it, so the first line is still there for
// the loop that follows. It must run after Clear, because every value passed over here keeps what
// Clear left.
void Cabecera(clsComprobantes &c, Recordset &fila, const ValoresVentanaPrincipal &v,
              LecturasCorrida &lecturas) {
    PasarPorAlto([&] { c.IdCliente = platform::CLng(fila.value(QStringLiteral("idcliente"))); });
    c.LetraAutomatica = false;
    c.setLetra(LetraSalida);
    c.CalculaIVA = QStringLiteral("S");
    // The letter is read back from the voucher, so it has to be set before this test. When the
    // setting is absent its default is empty, which is not N, and CalculaIVA stays S.
    if (lecturas.IniLocal(QStringLiteral("PF_AFECTA_GRAVAMEN"), QString()) == QLatin1String("N") &&
        c.Letra() == LetraSalida)
        c.CalculaIVA = QStringLiteral("N");
    // CDate runs before either assignment, so an unreadable date leaves both fields untouched.
    PasarPorAlto([&] { c.Vencimiento = c.FechaIva = platform::CDate(v.ibxFecha); });
    PasarPorAlto([&] { c.TipoIVA = platform::CLng(fila.value(QStringLiteral("IVA_Tipo"))); });
    c.Boca = static_cast<std::int16_t>(platform::Val(v.ibxDestinoBoca[1]));
    // The number is looked up for the company and branch of destination row 1, the same row whose
    // Boca is used above.
    PasarPorAlto([&] {
        c.Numero = NumeroLibre::Siguiente(
            data::ConexionPrincipalAbierta(),
            {TipoSalida, BocaSalida, LetraSalida, v.cboDestinoEmp[0], v.cboDestinoSuc[0]});
    });
    // While the seller box is visible its tag decides, with -1 as the fallback; otherwise the
    // origin's seller is taken, and a Null there becomes 1.
    PasarPorAlto([&] {
        c.IdVendedor = v.ibxVendedorVisible
                           ? platform::CLng(basFuncionesCompartidas::NumericDefault(v.ibxVendedorTag, -1))
                           : platform::CLng(NullDefault(fila.value(QStringLiteral("idvendedor")), 1));
    });
    // Read outside the wrapper, so an error raised here would leave the method instead of being
    // passed over.
    const std::int32_t principal = lecturas.ListaPrincipal();
    PasarPorAlto([&] {
        const QVariant lista = fila.value(QStringLiteral("IdLista"));
        c.IdListaDePrecios = lista.isNull() ? principal : platform::CLng(lista);
    });
    PasarPorAlto([&] {
        c.DescuentoGeneral = NullDefault(fila.value(QStringLiteral("descuentototal")), QStringLiteral("0"));
    });
    c.Electronica = v.chkElectronica;
    if (!v.optDuplica) c.Observaciones = QStringLiteral("PC Dif   ") + v.ibxObs;
}

// The product is looked up again by code and company, a Null code counting as empty text. The rate
// has to be settled before the price, since taking VAT out of the price uses it.
void Linea(clsComprobantes &c, Recordset &fila, const ValoresVentanaPrincipal &v, LecturasCorrida &lecturas,
           bool precioConIva) {
    const QString codigo = NullDefault(fila.value(QStringLiteral("CodProdPrincipal")), QString());
    const auto producto = lecturas.Producto(data::ConexionPrincipalAbierta(), codigo, v.cboEmpresa);
    if (!producto) return;  // a line of no product would only fail in the writer
    clsComprobantesItems *item = &lecturas.NuevaLinea(c, *producto);
    item->Cantidad = Monto(fila, QStringLiteral("CantidadTotal"));
    item->Descuento = Monto(fila, QStringLiteral("descuento"));
    item->Comision = Monto(fila, QStringLiteral("Comision"));
    // With a grouping length such as 6 the rate comes from the product found by code; with 0 or an
    // empty box it comes from the origin line's own product.
    const std::int32_t deLaAlicuota = platform::Val(v.ibxAgruparLenCod) > 0
                                          ? *producto
                                          : platform::CLng(fila.value(QStringLiteral("idproducto")));
    // When no rate is found, the new line keeps the one it already has, and the price below is
    // worked out with that.
    if (const auto alicuota = lecturas.AlicuotaVentas(deLaAlicuota)) item->IVAVentas = *alicuota;
    const Currency precio = Monto(fila, QStringLiteral("Precio"));
    item->PRECIO = precioConIva ? fnGenerales::ImporteSinIVA(precio, item->IVAVentas) : precio;
}

}  // namespace

// Builds the voucher in the run's shared m_comprobante: read the group's origin lines, clear the
// voucher, fill header and lines, then save. A failed read does not stop it, but an error from the
// save reaches the caller.
void Corrida::SalidaDeStock(std::int32_t numero) {
    clsComprobantes &c = *m_comprobante;
    Recordset filas;
    bool leidas = false;
    try {
        const std::vector<std::int32_t> origenes = OrigenesDelGrupo(FilasDelGrupo(numero));
        if (!origenes.empty()) {
            filas.open(ConsultaLineas(m_estado, origenes), data::ConexionPrincipalAbierta());
            // Set only once the query has opened; with no origins or a failed read the loop below
            // never touches the unopened recordset.
            leidas = true;
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);  // the voucher goes without lines
    }
    c.Clear();
    Cabecera(c, filas, m_valores, m_estado.Lecturas);  // without a first row its values are passed over
    c.CondicionVenta = 0;
    c.Tipo = TipoSalida;
    c.setAfectaStock(true);
    for (; leidas && !filas.EOF_(); filas.moveNext())
        Linea(c, filas, m_valores, m_estado.Lecturas, m_estado.blnPrecioConIva);

    ArgumentosGrabacion a;
    a.blnPresupuesto = false;
    a.idSuc = -1;
    a.IDVend = -1;
    a.blnEliminaItems = false;
    a.ItemsporComprobante = -1;
    a.MostrarGenerados = false;
    // A state of 0 means none was chosen and goes to the writer as -1; any other, such as 3, goes
    // unchanged.
    a.idEstado = m_valores.EstadosComprobante1 == 0 ? -1 : m_valores.EstadosComprobante1;
    a.NroCaja = -1;
    a.DomicilioEntrega = m_valores.cboDirecciones;
    a.NroInternosGenerados = &m_estado.NroInternosGenerados;
    // If saving throws, UltimoComprobante keeps its earlier value and the cancellation check is
    // not reached.
    m_estado.UltimoComprobante = GrabacionFila::GrabarExigiendo(c, a);
    // Only ever raises the flag, so a cancellation noted earlier in the run is not undone here.
    if (GrabacionFila::CanceladaSinStock(c)) m_cancelada = true;
}
