#include "vouchers/GrabacionComprobante.h"

#include "common/ConsultasComunes.h"
#include "data/ProtocoloNumeracion.h"
#include "data/TransaccionAnidada.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/BloqueoSerie.h"
#include "vouchers/PasosPropios.h"
#include "vouchers/ServirEventos.h"
#include "vouchers/clsComprobantes.h"

#include <QStringBuilder>
#include <algorithm>

using platform::Currency;
using platform::VbError;
using platform::db::Connection;
using platform::db::Recordset;

namespace {

constexpr int EstiloInformacion = 64;
const QString Renglon = QStringLiteral("\r\n");

// The failure stays in the error state, without a message.
void ejecutarGuardandoLaFalla(Connection *conexion, const QString &sql) {
    if (!conexion) return;
    try {
        conexion->execute(sql);
    } catch (const VbError &e) {
        platform::ErrorState::set(e);
    }
}

}  // namespace

GrabacionComprobante::GrabacionComprobante(clsComprobantes &comprobante, Connection &db2,
                                           ArgumentosGrabacion &argumentos)
    : m_comprobante(comprobante),
      m_argumentos(argumentos),
      m_pasos(comprobante.Pasos),
      m_ctx(comprobante, db2, argumentos),
      m_efectosDentro(&db2 == mMainTramvale::Sesion().ConexionPrincipal.get()) {
    m_ctx.tabla = argumentos.blnPresupuesto ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas");
}

GrabacionComprobante::~GrabacionComprobante() = default;

int GrabacionComprobante::cantidadDeSalidas(int ultimoIndice, int itemsPorComprobante) {
    if (itemsPorComprobante == -1) return 1;
    if (itemsPorComprobante == 0) return 0;
    return ultimoIndice / itemsPorComprobante + 1;
}

std::int32_t GrabacionComprobante::correr() {
    auto &sesion = mMainTramvale::Sesion();
    m_textoLista = Renglon;
    if (m_pasos.AlComenzar) m_pasos.AlComenzar(m_ctx);
    if (m_argumentos.NroCaja != -1) m_comprobante.NroCaja = std::int16_t(m_argumentos.NroCaja);
    if (!m_argumentos.TablaIgualarNumero.isEmpty())
        ejecutarGuardandoLaFalla(sesion.ConexionTemporal.get(),
                                 QStringLiteral("DELETE FROM ") + m_argumentos.TablaIgualarNumero);
    m_ctx.salidas = cantidadDeSalidas(m_comprobante.UltimoIndice(), m_argumentos.ItemsporComprobante);
    m_ctx.primerIndice = 0;
    for (m_ctx.salida = 1; m_ctx.salida <= m_ctx.salidas; ++m_ctx.salida) {
        const int ultimo = m_comprobante.UltimoIndice();
        m_ctx.ultimoIndice = m_argumentos.ItemsporComprobante > 0
                                 ? std::min(ultimo, m_ctx.primerIndice + m_argumentos.ItemsporComprobante - 1)
                                 : ultimo;
        switch (grabarSalida()) {
            case Fin::Confirmada:
                break;
            case Fin::Deshecha:
                return -1;
            case Fin::Detenida:
                return m_ctx.NroInterno;
        }
        if (m_argumentos.ItemsporComprobante > 0) m_comprobante.NroInterno = 0;
        m_ctx.primerIndice += m_argumentos.ItemsporComprobante;
    }
    despuesDeLaUltima();
    return m_ultimoNroInterno;
}

void GrabacionComprobante::comenzarTransaccion() {
    ServirEventos();
    const std::uint64_t sesion = m_ctx.db2.session();
    // A copy of an older build is refused before it takes anything.
    data::ProtocoloNumeracion::Comprobar(m_ctx.db2);
    if (mMainTramvale::Sesion().EsMySQL()) {
        if (!BloqueoSerie::Tomar(m_ctx.db2, m_ctx.tabla)) throw BloqueoSerie::SinNumeracion(m_ctx.tabla);
        m_bloqueoSerie = true;
    }
    m_unidad = std::make_unique<TransaccionAnidada>(m_ctx.db2);
    // A session the driver opened again to begin the transaction does not hold the lock.
    if (m_bloqueoSerie && m_ctx.db2.session() != sesion) throw BloqueoSerie::SinNumeracion(m_ctx.tabla);
    data::ProtocoloNumeracion::Comprobar(m_ctx.db2);
}

void GrabacionComprobante::deshacer() {
    if (m_unidad) m_unidad->deshacer();
    m_unidad.reset();
    m_cabecera.reset();
    soltarSerie();
}

// Inside a caller's transaction the numbers this voucher took stay unseen by the other copies until
// that transaction ends: the series stays locked until then, or another copy would take them too.
void GrabacionComprobante::soltarSerie() {
    if (!m_bloqueoSerie) return;
    m_bloqueoSerie = false;
    Connection &db2 = m_ctx.db2;
    AlTerminarLaTransaccion(db2, [&db2, tabla = m_ctx.tabla] { BloqueoSerie::Soltar(db2, tabla); });
}

GrabacionComprobante::Fin GrabacionComprobante::grabarSalida() {
    // Nobody is asked while the voucher holds its transaction and the numbering: what its steps
    // say is told once both are let go, or by the caller that holds more.
    platform::HeldDialogs retenidos;
    const auto deshecha = [&](Fin fin) {
        deshacer();
        retenidos.release();
        return fin;
    };
    try {
        comenzarTransaccion();
        nuevaSalida();
        cabeceraConReintentos();
        SalidaPaso salida = grabacion::Caja(m_ctx);
        for (const auto *paso :
             {&m_pasos.BorrarLineas, &m_pasos.Lineas, &m_pasos.CuentaCorriente, &m_pasos.Despachos}) {
            if (salida != SalidaPaso::Seguir) break;
            salida = correrPaso(*paso);
        }
        if (salida == SalidaPaso::Deshacer) return deshecha(Fin::Deshecha);
        if (salida == SalidaPaso::Detener) {
            m_comprobante.m_blnCancelarSinStock = true;
            return deshecha(Fin::Detenida);
        }
        monedaCuentaCorriente();
        if (m_efectosDentro && efectosDeLaSalida() != SalidaPaso::Seguir) return deshecha(Fin::Deshecha);
        m_unidad->confirmar();
        m_unidad.reset();
    } catch (...) {
        deshecha(Fin::Deshecha);
        throw;
    }
    m_cabecera.reset();
    soltarSerie();
    retenidos.release();
    despuesDeConfirmar();
    return Fin::Confirmada;
}

// What the previous output voucher wrote says nothing of this one. Inside the voucher's own
// transaction its cash movement waits for the final total.
void GrabacionComprobante::nuevaSalida() {
    m_ctx.claveDelServidor = false;
    m_ctx.lineasEscritas.reset();
    m_ctx.movimientosDC.reset();
    m_ctx.escrito.reset();
    m_ctx.cajaAlFinal = m_efectosDentro;
    m_ctx.cajaPendiente.reset();
    m_ctx.cajaEscrita = false;
    m_ctx.totalFinal.reset();
    m_ctx.previstos.reset();
}

// Only where the totals run in the voucher's transaction from what it wrote: an electronic voucher
// rewrites its header's amounts first.
void GrabacionComprobante::totalesPrevistos() {
    m_ctx.previstos.reset();
    if (m_efectosDentro && m_pasos.TotalesPrevistos && m_pasos.Totales &&
        !(m_comprobante.Electronica && m_pasos.ImportesElectronicos))
        m_pasos.TotalesPrevistos(m_ctx, *m_cabecera);
}

SalidaPaso GrabacionComprobante::correrPaso(const PasosGrabacion::Paso &paso) {
    return paso ? paso(m_ctx) : SalidaPaso::Seguir;
}

// The row id, the preparation and the header, again from the row id while the insert meets a
// duplicate key (another copy took the row id or the number first), a bounded number of times.
void GrabacionComprobante::cabeceraConReintentos() {
    // An object written before and not cleared has no header row to fill: the header step fails.
    if (m_comprobante.NroInterno != 0)
        throw VbError(platform::db::ErrorCode::NoCurrentRecord,
                      QString::fromUtf8(platform::db::ErrorCode::NoCurrentRecordText));
    m_ctx.nuevo = true;
    for (int intento = 1;; ++intento) {
        m_ctx.camposLectura.clear();
        m_cabecera = std::make_unique<Recordset>();
        m_cabecera->open(QStringLiteral("SELECT * FROM ") + m_ctx.tabla + QStringLiteral(" where 1=2"),
                         m_ctx.db2, platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
        if (!mMainTramvale::Sesion().EsMySQL()) grabacion::NroInternoNuevo(m_ctx);
        m_cabecera->addNew();
        grabacion::ListaDePrecios(m_ctx);
        grabacion::MontosPrevios(m_ctx);
        grabacion::ClienteEIva(m_ctx);
        grabacion::EmpresaClienteVendedor(m_ctx, *m_cabecera);
        grabacion::Numero(m_ctx, *m_cabecera);
        grabacion::Columnas(m_ctx, *m_cabecera);
        totalesPrevistos();
        try {
            m_cabecera->update();
        } catch (const VbError &e) {
            if (!platform::db::ErrorCode::isDuplicateKey(e.number(), e.description()) ||
                intento >= clsObjetoDB::IntentosPorClaveDuplicada)
                throw;
            ServirEventos();
            continue;
        }
        if (mMainTramvale::Sesion().EsMySQL()) {
            m_comprobante.NroInterno = m_cabecera->value(QStringLiteral("NroInterno")).toInt();
            m_ctx.claveDelServidor = true;
        }
        m_ctx.NroInterno = m_comprobante.NroInterno;
        m_textoLista += grabacion::LineaDeLista(m_comprobante.Letra(), m_comprobante.Boca, m_ctx.numeroLeido);
        return;
    }
}

// The currency of the output voucher's current-account rows, inside its transaction: every output
// voucher of a split sale gets it, not only the last.
void GrabacionComprobante::monedaCuentaCorriente() {
    if (m_comprobante.CondicionVenta != 2 && m_comprobante.CondicionVenta != 1) return;
    ejecutarGuardandoLaFalla(
        &m_ctx.db2, QStringLiteral("UPDATE CtaCte SET Moneda = ") + consultas::numero(m_comprobante.Moneda) +
                        QStringLiteral(", MonedaCotizacion = ") +
                        consultas::importeSql(m_ctx.preparacion.Cotizacion) +
                        QStringLiteral(" WHERE IdFactura = ") + consultas::numero(m_ctx.NroInterno));
}

// The updates that follow the voucher's own steps: the electronic amounts, the counter, the totals
// and, for the last output voucher, the delivery address. Each passes its failure over and the
// voucher stays written. On ConexionPrincipal they go into the voucher's transaction, one commit
// per output voucher: a failed statement undoes only itself, and a failure that ended the
// transaction (a deadlock on the server) ends the voucher as a failed step does.
SalidaPaso GrabacionComprobante::efectosDeLaSalida() {
    Connection *transaccion = m_efectosDentro ? &m_ctx.db2 : nullptr;
    const bool electronica = m_comprobante.Electronica && m_pasos.ImportesElectronicos;
    if (electronica) {
        platform::ErrorState::clear();
        const SumasElectronicas sumas = m_pasos.ImportesElectronicos(m_ctx);
        if (platform::ErrorState::isSet())
            PasarPorAlto(VbError(platform::ErrorState::number(), platform::ErrorState::description()),
                         transaccion);
        EjecutarPasandoPorAlto(QStringLiteral("UPDATE ") + m_ctx.tabla + QStringLiteral(" SET ImpNeto = ") +
                                   consultas::importeSql(sumas.Gravado) + QStringLiteral(" ,ImpExento = ") +
                                   consultas::importeSql(sumas.Exento) + QStringLiteral(" ,ImpNoGravado = ") +
                                   consultas::importeSql(sumas.NoGravado) + QStringLiteral(" ,ImpIVA = ") +
                                   consultas::importeSql(sumas.IVA) + QStringLiteral(" ,ImpTributos = ") +
                                   consultas::importeSql(sumas.Tributos) + QStringLiteral(" ,Subtotal2 = ") +
                                   consultas::importeSql(Currency()) + QStringLiteral(" ,ImpRNI = ") +
                                   consultas::importeSql(m_ctx.preparacion.MontoRNI) +
                                   QStringLiteral(" WHERE NroInterno = ") +
                                   consultas::numero(m_ctx.NroInterno),
                               transaccion);
    }
    grabacion::Contador(m_ctx);
    // The electronic amounts rewrote the header: the totals read it.
    if (!electronica) escrito();
    if (m_pasos.Totales) m_pasos.Totales(m_ctx);
    if (grabacion::CajaAlFinal(m_ctx) != SalidaPaso::Seguir) return SalidaPaso::Deshacer;
    if (transaccion && m_ctx.salida == m_ctx.salidas) {
        domicilioEntrega(m_ctx.NroInterno, transaccion);
        m_domicilioGrabado = true;
    }
    return SalidaPaso::Seguir;
}

// The header row and the lines as this output voucher wrote them, inside its transaction: what its
// totals would read back.
void GrabacionComprobante::escrito() {
    if (!m_efectosDentro || !m_cabecera || !m_ctx.lineasEscritas || m_argumentos.blnPresupuesto) return;
    // The lines go over to it: nothing after it reads them.
    std::vector<vouchers::LecturaComprobante::Linea> lineas = std::move(*m_ctx.lineasEscritas);
    m_ctx.lineasEscritas.reset();
    try {
        m_ctx.escrito = std::make_shared<vouchers::LecturaComprobante>(
            m_ctx.NroInterno, false, grabacion::ValoresDeLectura(m_ctx, *m_cabecera), std::move(lineas));
    } catch (const VbError &) {
        m_ctx.escrito.reset();  // the totals read the voucher
    }
}

void GrabacionComprobante::despuesDeConfirmar() {
    auto &sesion = mMainTramvale::Sesion();
    if (m_argumentos.NroInternosGenerados) m_argumentos.NroInternosGenerados->push_back(m_ctx.NroInterno);
    if (!m_efectosDentro) efectosDeLaSalida();
    m_ultimoNroInterno = m_ctx.NroInterno;
    if (!m_argumentos.TablaIgualarNumero.isEmpty()) {
        platform::ErrorState::clear();
        ejecutarGuardandoLaFalla(sesion.ConexionTemporal.get(),
                                 QStringLiteral("INSERT INTO ") + m_argumentos.TablaIgualarNumero +
                                     QStringLiteral(" (NroInterno) VALUES (") +
                                     consultas::numero(m_ctx.NroInterno) + QStringLiteral(")"));
        if (platform::ErrorState::isSet()) ServirEventos();
    }
}

void GrabacionComprobante::domicilioEntrega(std::int32_t nroInterno, Connection *transaccion) {
    EjecutarPasandoPorAlto(
        QLatin1String("INSERT INTO DomiciliosEntrega (NroInterno,Domicilio,Tabla) VALUES (") %
            consultas::numero(nroInterno) % QLatin1Char(',') %
            platform::db::SqlQuote::text(m_argumentos.DomicilioEntrega) % QLatin1String(", ") %
            platform::db::SqlQuote::text(m_argumentos.blnPresupuesto ? QStringLiteral("P")
                                                                     : QStringLiteral("F")) %
            QLatin1Char(')'),
        transaccion);
}

void GrabacionComprobante::despuesDeLaUltima() {
    m_argumentos.VariableMostrarGenerados = m_textoLista;
    // Without an output voucher there is no row to give the address to.
    if (m_ultimoNroInterno != 0 && !m_domicilioGrabado) domicilioEntrega(m_ultimoNroInterno, nullptr);
    consultas::RestaurarPuntero();
    if (m_argumentos.MostrarGenerados)
        mMainTramvale::MsgBoxTraducido(
            m_argumentos.MostrarGeneradosTexto.isEmpty() ? m_textoLista : m_argumentos.MostrarGeneradosTexto,
            EstiloInformacion, QStringLiteral("Ejecutable"));
}
