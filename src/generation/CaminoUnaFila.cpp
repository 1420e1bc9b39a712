// The one-row path: each group becomes the vouchers of the first destination row, saved through
// the voucher writer; the group's origins are marked inside the transaction of its last voucher.
#include "common/basVornCommonListaPrecios.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/basFuncionesCompartidasADO.h"
#include "generation/CabeceraDestino.h"
#include "generation/Corrida.h"
#include "generation/GruposTramelo.h"
#include "generation/LineasDestino.h"
#include "generation/MarcasOrigen.h"
#include "generation/PreparacionCorrida.h"
#include "generation/PunteroCorrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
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
// The customs-dispatch module, whose cancel at a dispatch without stock undoes the run.
constexpr int ModuloDespachos = 61;

platform::db::Connection &Principal() {
    auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion) data::FaltaObjeto();
    return *conexion;
}

CabeceraDestino::FilaTramelo FilaDe(Recordset &rs) {
    CabeceraDestino::FilaTramelo f;
    f.IdCliente = rs.value(QStringLiteral("IdCliente"));
    f.IVA_Tipo = rs.value(QStringLiteral("IVA_Tipo"));
    f.IdVendedor = rs.value(QStringLiteral("IdVendedor"));
    f.IdLista = rs.value(QStringLiteral("IdLista"));
    f.DescuentoTotal = rs.value(QStringLiteral("DescuentoTotal"));
    f.DescuentoPorc = rs.value(QStringLiteral("DescuentoPorc"));
    f.NroInterno = rs.value(QStringLiteral("NroInterno"));
    return f;
}

void Aplicar(clsComprobantes &c, const CabeceraDestino::Cabecera &h) {
    c.Clear();
    c.IdCliente = h.IdCliente;
    c.LetraAutomatica = h.LetraAutomatica;
    c.setLetra(h.LetraEscrita);
    c.CalculaIVA = h.CalculaIVA;
    c.Fecha = h.Fecha;
    c.Vencimiento = h.Vencimiento;
    c.FechaIva = h.FechaIva;
    c.TipoIVA = h.TipoIVA;
    c.Boca = h.Boca;
    c.IdVendedor = h.IdVendedor;
    c.IdListaDePrecios = h.IdListaDePrecios;
    if (h.RecargoGeneral) c.RecargoGeneral = *h.RecargoGeneral;
    c.Observaciones = h.Observaciones;
    c.DescuentoGeneral = h.DescuentoGeneral;
    c.Electronica = h.Electronica;
    c.CondicionVenta = h.CondicionVenta;
    c.Tipo = h.Tipo;
    c.setAfectaStock(h.AfectaStock);
}

void Agregar(clsComprobantes &c, const LineasDestino::Linea &l) {
    const std::int16_t indice = c.AddItem(l.IdProducto, 0);
    clsComprobantesItems *item = c.items(indice);
    if (!item) throw platform::RuntimeErrors::error(9);
    item->SetDefaultDetalle();
    item->SetDefaultIVA();
    item->Cantidad = l.Cantidad;
    if (l.Detalle) item->Detalle = *l.Detalle;
    item->Descuento = l.Descuento;
    item->DescuentoTexto = l.DescuentoTexto;
    item->Comision = l.Comision;
    if (l.IVAVentas) item->IVAVentas = *l.IVAVentas;
    item->PRECIO = l.PRECIO;
}

// The letter the voucher takes for the customer with the automatic letter on.
QString LetraDelCliente(std::int32_t idCliente) {
    clsComprobantes prueba;
    prueba.IdCliente = idCliente;
    prueba.LetraAutomatica = true;
    prueba.setLetra(prueba.Letra());
    return prueba.Letra();
}

void AvisarOrigenesTomados() {
    mMainTramvale::MsgBoxTraducido(MarcasOrigen::MensajeOrigenesTomados, platform::MsgStyle::Exclamation,
                                   QString());
}

}  // namespace

void Corrida::CaminoUnaFila(std::int32_t numero) {
    Recordset grupo;
    grupo.open(GruposTramelo::ConsultaGrupo(numero), *m_trabajo);
    if (grupo.EOF_()) return;
    QString estado = QStringLiteral("Generando Comprobantes...");
    mMainTramvale::MostrarEnBarraEstado(1, estado);

    const std::int32_t primerOrigen = platform::CLng(grupo.value(QStringLiteral("NroInterno")));
    QString strAnterior;
    if (m_valores.cboTipoComp == TipoPedido)
        strAnterior = EnlaceComprobante::Texto(QStringLiteral("P"), primerOrigen);
    if (m_valores.cboTipoComp == TipoRemito)
        strAnterior = EnlaceComprobante::Texto(QStringLiteral("R"), primerOrigen);

    CabeceraDestino::Servicios servicios;
    servicios.letraDelCliente = LetraDelCliente;
    servicios.listaPrincipal = [] {
        QString numeroLista;
        bool creada = false;
        return basVornCommon::AsegurarListaPrincipal(numeroLista, creada);
    };
    servicios.textoNumeroOrigen = [this](std::int32_t nroInterno) { return TextoNumeroOrigen(nroInterno); };
    servicios.afectaGravamen = mMainTramvale::LeerIniLocal(QStringLiteral("PF_AFECTA_GRAVAMEN"), QString());
    clsComprobantes &comprobante = *m_comprobante;
    Aplicar(comprobante, CabeceraDestino::UnaFila(m_valores, FilaDe(grupo), servicios));

    MarcasOrigen::Marcas marcas;
    marcas.tablaOrigen = MarcasOrigen::SinAlias(m_estado.TablaOrigen);
    marcas.lineasEnPresupuestos = PreparacionCorrida::LineasEnPresupuestos(m_valores.cboTipoComp);
    marcas.optUno = m_valores.optUno;
    marcas.soloPendientes = !m_valores.optUno;
    marcas.estado = m_estado.EstadoOrigenProcesado;
    marcas.cadenaAnterior = marcas.lineasEnPresupuestos;
    bool conCantidad = false;
    for (; !grupo.EOF_(); grupo.moveNext()) {
        const std::int32_t origen = platform::CLng(grupo.value(QStringLiteral("NroInterno")));
        marcas.ultimoOrigen = origen;
        const auto linea = LineasDestino::UnaFila(Principal(), grupo, m_valores, comprobante.Letra(),
                                                  m_estado.blnPrecioConIva);
        if (!linea) continue;
        Agregar(comprobante, *linea);
        conCantidad = conCantidad || !linea->Cantidad.isZero();
        if (std::find(marcas.origenes.begin(), marcas.origenes.end(), origen) == marcas.origenes.end())
            marcas.origenes.push_back(origen);
        marcas.entregas.emplace_back(platform::CLng(grupo.value(QStringLiteral("id2"))), linea->Cantidad);
    }
    if (!conCantidad) {
        // Nothing to invoice: no voucher, and the origins are marked as processed on their own.
        TransaccionAnidada unidad(Principal());
        if (!MarcasOrigen::MarcarOrigenes(Principal(), marcas)) {
            unidad.deshacer();
            AvisarOrigenesTomados();
            return;
        }
        unidad.confirmar();
        return;
    }
    Guardar(comprobante, strAnterior, marcas);
}

void Corrida::Guardar(clsComprobantes &comprobante, const QString &strAnterior,
                      const MarcasOrigen::Marcas &marcas) {
    ArgumentosGrabacion a;
    a.blnPresupuesto = m_estado.blnDestinoPresupuesto[0];
    a.idSuc = static_cast<std::int16_t>(m_valores.cboDestinoSuc[0]);
    a.strAnterior = strAnterior;
    a.IDVend = -1;
    a.blnEliminaItems = false;
    a.ItemsporComprobante = static_cast<std::int16_t>(platform::Val(m_valores.ibxItemsPorCom[0]));
    a.MostrarGenerados = true;
    a.idEstado = m_valores.EstadosComprobante1 == 0 ? -1 : m_valores.EstadosComprobante1;
    a.NroCaja = m_valores.cboNroCaja[0];
    a.DomicilioEntrega = m_valores.cboDirecciones;
    a.NroInternosGenerados = &m_estado.NroInternosGenerados;
    const std::size_t antes = m_estado.NroInternosGenerados.size();

    // The origins are marked inside the transaction of the last voucher the writer cuts: marked
    // only when that voucher is kept, and never without it.
    // Origins that another copy took meanwhile undo the voucher.
    bool tomados = false;
    const PasosGrabacion::Paso previo = comprobante.Pasos.Despachos;
    comprobante.Pasos.Despachos = [previo, &marcas, &tomados](ContextoGrabacion &ctx) {
        if (ctx.salida == ctx.salidas) {
            if (!MarcasOrigen::MarcarOrigenes(ctx.db2, marcas)) {
                tomados = true;
                return SalidaPaso::Deshacer;
            }
            MarcasOrigen::MarcarCadena(ctx.db2, marcas, ctx.tabla, ctx.NroInterno);
        }
        return previo ? previo(ctx) : SalidaPaso::Seguir;
    };
    auto &sesion = mMainTramvale::Sesion();
    const std::int32_t empresa = sesion.EmpresaActual, sucursal = sesion.SucursalActual;
    struct Despues {
        clsComprobantes &c;
        const PasosGrabacion::Paso &previo;
        ~Despues() { c.Pasos.Despachos = previo; }
    } despues{comprobante, previo};
    sesion.EmpresaActual = m_valores.cboDestinoEmp[0];
    sesion.SucursalActual = m_valores.cboDestinoSuc[0];
    PunteroCorrida::Reloj();
    try {
        m_estado.UltimoComprobante = comprobante.SaveComprobante(Principal(), a);
    } catch (...) {
        sesion.EmpresaActual = empresa;
        sesion.SucursalActual = sucursal;
        throw;
    }
    if (sesion.ModulosActivos[ModuloDespachos] && comprobante.m_blnCancelarSinStock) {
        m_cancelada = true;
        return;
    }
    sesion.EmpresaActual = empresa;
    sesion.SucursalActual = sucursal;
    if (tomados) {
        AvisarOrigenesTomados();
        return;
    }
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
            Principal());
    if (rs.EOF_()) return QStringLiteral("Z 0000-00000000");
    return platform::CStr(rs.value(QStringLiteral("Letra"))) + QStringLiteral(" ") +
           platform::Format(rs.value(QStringLiteral("Boca")), QStringLiteral("0000")) + QStringLiteral("- ") +
           platform::Format(rs.value(QStringLiteral("Numero")), QStringLiteral("00000000"));
}
