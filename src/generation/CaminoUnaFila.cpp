// The one-row path: each group becomes the vouchers of the first destination row, saved through
// the voucher writer; the group's origins are marked in the group's unit before its vouchers, and
// linked to the last voucher inside that voucher's transaction.
#include "common/basVornCommonListaPrecios.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/basFuncionesCompartidasADO.h"
#include "generation/CabeceraDestino.h"
#include "generation/Corrida.h"
#include "generation/FilasTramelo.h"
#include "generation/GrabacionFila.h"
#include "generation/LineasDestino.h"
#include "generation/LlenadoComprobante.h"
#include "generation/MarcasOrigen.h"
#include "generation/PreparacionCorrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/EnlaceComprobante.h"
#include "vouchers/clsComprobantes.h"

#include <algorithm>

namespace {

using platform::db::Recordset;

constexpr std::int32_t TipoPedido = 13, TipoRemito = 11;
}  // namespace

void Corrida::CaminoUnaFila(std::int32_t numero) {
    FilasGrupo grupo = FilasDelGrupo(numero);
    if (grupo.EOF_()) return;
    QString estado = QStringLiteral("Generando Comprobantes...");
    mMainTramvale::MostrarEnBarraEstado(1, estado);

    const std::int32_t primerOrigen = platform::CLng(grupo.value(FilasGrupo::NroInterno));
    QString strAnterior;
    if (m_valores.cboTipoComp == TipoPedido)
        strAnterior = EnlaceComprobante::Texto(QStringLiteral("P"), primerOrigen);
    if (m_valores.cboTipoComp == TipoRemito)
        strAnterior = EnlaceComprobante::Texto(QStringLiteral("R"), primerOrigen);

    clsComprobantes &comprobante = *m_comprobante;
    LlenadoComprobante::Aplicar(
        comprobante,
        CabeceraDestino::UnaFila(m_valores, LlenadoComprobante::FilaDe(grupo), ServiciosCabecera()));

    MarcasOrigen::Marcas marcas = MarcasDelGrupo();
    marcas.cadenaAnterior = marcas.lineasEnPresupuestos;
    bool conCantidad = false;
    MarcasOrigen::OrigenesEnOrden origenes(marcas.origenes);
    for (; !grupo.EOF_(); grupo.moveNext()) {
        const std::int32_t origen = platform::CLng(grupo.value(FilasGrupo::NroInterno));
        marcas.ultimoOrigen = origen;
        const auto linea = LineasDestino::UnaFila(m_estado.Lecturas, data::ConexionPrincipalAbierta(), grupo,
                                                  m_valores, comprobante.Letra(), m_estado.blnPrecioConIva);
        if (!linea) continue;
        LlenadoComprobante::Agregar(m_estado.Lecturas, comprobante, *linea);
        conCantidad = conCantidad || !linea->Cantidad.isZero();
        origenes.Agregar(origen);
        marcas.entregas.emplace_back(platform::CLng(grupo.value(FilasGrupo::id2)), linea->Cantidad);
    }
    // The origins are marked first, in the group's unit: a copy that took them meanwhile is found
    // before any voucher is written, and one that comes later waits for this group and finds them
    // taken. Nothing to invoice: no voucher, and the origins are marked as processed on their own.
    if (!MarcasOrigen::MarcarOrigenes(data::ConexionPrincipalAbierta(), marcas))
        throw MarcasOrigen::OrigenesTomados();
    if (!conCantidad) return;
    Guardar(comprobante, strAnterior, marcas);
}

std::vector<FilasGrupo::Columna> Corrida::ColumnasUnaFila() {
    // The group's own (origins, line ids), the header's (LlenadoComprobante::FilaDe, which passes
    // over the origin's number: only the duplicate mode of two rows names it) and the lines'
    // (LineasDestino::UnaFila). The stock exit reads the origins alone.
    using C = FilasGrupo::Columna;
    return {C::NroInterno,    C::id2,       C::IdCliente,      C::IVA_Tipo,
            C::IdVendedor,    C::IdLista,   C::DescuentoPorc,  C::CodProdPrincipal,
            C::Detalle,       C::Descuento, C::DescuentoTexto, C::Comision,
            C::CantidadTotal, C::Alic_Iva,  C::Precio,         C::PresupuestoConIva};
}

ArgumentosGrabacion Corrida::Argumentos(int fila) {
    return GrabacionFila::Argumentos(m_valores, m_estado, fila);
}

const CabeceraDestino::Servicios &Corrida::ServiciosCabecera() {
    if (!m_servicios)
        m_servicios = LlenadoComprobante::Servicios(
            m_estado.Lecturas, [this](std::int32_t nroInterno) { return TextoNumeroOrigen(nroInterno); });
    return *m_servicios;
}

MarcasOrigen::Marcas Corrida::MarcasDelGrupo() {
    if (!m_marcasDelGrupo) {
        MarcasOrigen::Marcas &m = m_marcasDelGrupo.emplace();
        m.tablaOrigen = MarcasOrigen::SinAlias(m_estado.TablaOrigen);
        m.lineasEnPresupuestos = PreparacionCorrida::LineasEnPresupuestos(m_valores.cboTipoComp);
        m.optUno = m_valores.optUno;
        m.estado = m_estado.EstadoOrigenProcesado;
        // A batch's origins were all pending when chosen: one found marked was taken by another
        // copy meanwhile.
        m.soloPendientes = !m_valores.optUno;
    }
    return *m_marcasDelGrupo;
}

bool Corrida::Grabar(clsComprobantes &comprobante, ArgumentosGrabacion &a, int fila,
                     const std::function<void(ContextoGrabacion &)> &enSalida) {
    // A voucher undone fails the whole group (it throws, or stops the run): on a data source its
    // unit needs no savepoint inside the group's.
    const UnidadesEnteras enteras(data::ConexionPrincipalAbierta());
    if (GrabacionFila::Grabar(m_valores, m_estado, comprobante, a, fila, enSalida)) return true;
    m_cancelada = true;
    return false;
}

void Corrida::Guardar(clsComprobantes &comprobante, const QString &strAnterior,
                      const MarcasOrigen::Marcas &marcas) {
    ArgumentosGrabacion a = Argumentos(0);
    a.strAnterior = strAnterior;
    // The last output voucher points back to the last origin from its own header row.
    MarcasOrigen::Marcas alFinal = marcas;
    if (marcas.cadenaAnterior && !marcas.origenes.empty()) {
        a.strAnteriorUltima = EnlaceComprobante::Texto(QStringLiteral("P"), marcas.origenes.back());
        alFinal.cadenaAnterior = false;
    }
    const std::size_t antes = m_estado.NroInternosGenerados.size();
    const std::function<void(ContextoGrabacion &)> marcar = [&alFinal](ContextoGrabacion &ctx) {
        if (ctx.salida == ctx.salidas)
            MarcasOrigen::MarcarCadena(ctx.db2, alFinal, ctx.tabla, ctx.NroInterno);
    };
    if (!Grabar(comprobante, a, 0, marcar)) return;
    if (m_valores.chkAnalisis)
        NotasCreditoAnalisis(
            std::vector<std::int32_t>(m_estado.NroInternosGenerados.begin() + std::ptrdiff_t(antes),
                                      m_estado.NroInternosGenerados.end()));
}

QString Corrida::TextoNumeroOrigen(std::int32_t nroInterno) {
    if (!PreparacionCorrida::LineasEnPresupuestos(m_valores.cboTipoComp))
        return basFuncionesCompartidasADO::TextoNumeroComprobante(nroInterno, true, true, true);
    // The origin is in Presupuestos, which the shared routine does not read: the same text from it.
    Recordset rs;
    rs.open(QStringLiteral("SELECT Letra, Boca, Numero FROM Presupuestos WHERE NroInterno = ") +
                SqlCorrida::Numero(nroInterno),
            data::ConexionPrincipalAbierta());
    if (rs.EOF_()) return QStringLiteral("Z 0000-00000000");
    return MarcasOrigen::TextoNumero(rs);
}
