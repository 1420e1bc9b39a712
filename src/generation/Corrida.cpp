#include "generation/Corrida.h"

#include "common/LecturasFijasCorrida.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/ProtocoloNumeracion.h"
#include "data/TransaccionAnidada.h"
#include "data/clsLog.h"
#include "generation/CargaTramelo.h"
#include "generation/DeshacerCorrida.h"
#include "generation/GrabacionFila.h"
#include "generation/GruposTramelo.h"
#include "generation/LoteGrupos.h"
#include "generation/MarcasOrigen.h"
#include "generation/PreparacionCorrida.h"
#include "generation/PunteroCorrida.h"
#include "generation/RevisionGeneracion.h"
#include "generation/SeleccionOrigen.h"
#include "generation/SqlCorrida.h"
#include "generation/TablasTrabajo.h"
#include "generation/TramosOrigen.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/FailedStatement.h"
#include "platform/db/ForwardQuery.h"
#include "platform/db/PageCacheLimit.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"
#include "products/clsProductos.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/BloqueoSerie.h"
#include "vouchers/EnlaceComprobante.h"
#include "vouchers/clsComprobantes.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

using platform::db::Recordset;
using platform::MsgAnswer::No;
using platform::MsgAnswer::Yes;
using platform::MsgStyle::Exclamation;
using platform::MsgStyle::Information;
constexpr int Pregunta = platform::MsgStyle::YesNo | platform::MsgStyle::Question;
// The customs-dispatch module, whose cancel at a dispatch without stock undoes the run.
constexpr int ModuloDespachos = 61;
// The family file's pages kept in memory while the groups are written.
constexpr int KibCachePrincipal = 2048;
const QString MensajeGrupoDeshecho =
    QStringLiteral("La base de datos deshizo la transacción del grupo por su cuenta.");

void Barra(int panel, const QString &texto) {
    QString t = texto;
    mMainTramvale::MostrarEnBarraEstado(panel, t);
}

// The program's company and branch are the origin's while the run works; whatever exit it takes,
// they are given back as the run found them.
class EmpresaDeLaCorrida {
public:
    EmpresaDeLaCorrida()
        : m_empresa(mMainTramvale::Sesion().EmpresaActual),
          m_sucursal(mMainTramvale::Sesion().SucursalActual) {}
    ~EmpresaDeLaCorrida() {
        auto &s = mMainTramvale::Sesion();
        s.EmpresaActual = m_empresa;
        s.SucursalActual = m_sucursal;
    }
    EmpresaDeLaCorrida(const EmpresaDeLaCorrida &) = delete;
    EmpresaDeLaCorrida &operator=(const EmpresaDeLaCorrida &) = delete;

private:
    std::int32_t m_empresa;
    std::int32_t m_sucursal;
};

// The cause of a failure as the run's messages tell it: the database's text for a full disk says
// nothing of the operation was saved, where the run tells how many groups were.
QString CausaEnLaCorrida(const platform::VbError &error) {
    using platform::db::ErrorTranslation::Failure;
    if (error.number() == platform::db::ErrorTranslation::number(Failure::DiskFull))
        return CorridaGeneracion::CausaDiscoLleno;
    return error.description();
}

// The opening of the statement whose failure the text tells, if a statement failed for it: a step
// that passed over a failure of its own leaves one that is not the group's cause.
QString SentenciaDe(const QString &dicho) {
    const platform::db::FailedStatement::Record fallida = platform::db::FailedStatement::last();
    return !fallida.cause.isEmpty() && dicho.contains(fallida.cause) ? fallida.opening : QString();
}

std::int32_t CodigoElegido(std::int32_t codigo) {
    // A list without a selection has no item data to read.
    if (codigo < 0) throw platform::RuntimeErrors::error(platform::RuntimeErrors::InvalidCall);
    return codigo;
}

}  // namespace

Corrida::Corrida(const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana,
                 std::unique_ptr<platform::db::Connection> &conexionGeneracion)
    : m_valores(valores), m_ventana(ventana), m_trabajo(conexionGeneracion) {}

Corrida::~Corrida() = default;

void Corrida::Fallo(const QString &descripcion) {
    platform::Dialogs().messageBox(descripcion, Exclamation, QString());
}

void Corrida::Ejecutar() {
    EmpresaDeLaCorrida empresa;
    // Whatever exit the run takes, the pointer is not left as the hourglass.
    struct PunteroAlTerminar {
        ~PunteroAlTerminar() { PunteroCorrida::Normal(); }
    } puntero;
    if (!NumeracionPermitida() || !Preparar() || !AbrirTablasDeTrabajo()) return;
    // From here on a failure that the steps do not pass over themselves ends the run with its
    // description: the run never goes on as if a statement had done its work.
    try {
        // Each group touches a few pages of many: the family file's cache keeps what a batch
        // needs, not every page of a long run, until the user is asked about printing.
        std::optional<platform::db::PageCacheLimit> paginas;
        if (const auto &principal = mMainTramvale::Sesion().ConexionPrincipal;
            principal && principal->isOpen())
            paginas.emplace(*principal, KibCachePrincipal);
        if (!SeleccionarOrigenes()) return;
        LeerItems();
        if (!CargarTramelo()) return;
        if (m_valores.chkRevisarArt && !Revisar()) return;
        if (m_valores.chkAnalisis && !Analizar()) return;
        if (!HayPendientes()) return;
        m_productos = std::make_unique<clsProductos>();
        m_comprobante = std::make_unique<clsComprobantes>();
        CorridaGeneracion::PrepararComprobante(*m_comprobante);
        if (!ProductosGenericos()) return;
        GruposTramelo::Agrupar(*m_trabajo, m_valores.chkUnoDeCada);
        // Only a save at a customs dispatch without stock can cancel the run, on either path.
        if (m_valores.chkUnComprobante || mMainTramvale::Sesion().ModulosActivos[ModuloDespachos])
            RecordarOrigenes();
        const std::vector<std::int32_t> grupos = GruposTramelo::Grupos(*m_trabajo);
        m_lote = std::make_unique<LoteGrupos>(data::ConexionPrincipalAbierta());
        m_filas.emplace(grupos,
                        m_valores.chkUnComprobante ? ColumnasUnaFila() : std::vector<FilasGrupo::Columna>());
        m_origenes.emplace(*m_filas, grupos, MarcasOrigen::SinAlias(m_estado.TablaOrigen), !m_valores.optUno,
                           std::move(m_fueraDeRango));
        // Options, lists, customers, rates and tax parameters are read once for all the groups.
        std::optional<LecturasFijasCorrida> lecturas(std::in_place);
        // The numbering lock stays with the run from one voucher to the next, for a moment.
        std::optional<BloqueoSerie::Corrida> serie(std::in_place);
        m_confirmado = {m_estado.NroInternosGenerados.size(), m_estado.UltimoComprobante, m_gruposEscritos};
        m_totalGrupos = int(grupos.size());
        bool loteGuardado = true;
        for (std::size_t i = 0; i < grupos.size(); ++i) {
            const bool seguir = Grupo(grupos[i], i + 1 < grupos.size());
            if (m_cancelada) {
                serie.reset();
                ConfirmarLote();
                PunteroCorrida::Normal();
                DeshacerCorrida();
                m_ventana.LimpiarPantalla();
                return;
            }
            if (!seguir || !(loteGuardado = GrupoHecho())) break;
        }
        if (loteGuardado) ConfirmarLote();
        serie.reset();
        m_lote.reset();
        MarcasOrigen::AvisarOrigenesTomados(m_gruposTomados);
        if (m_valores.chkElectronica) MarcasFacturaElectronica();
        if (m_valores.optDuplica) ModoDuplicado();
        lecturas.reset();  // the user answers and prints with the rows as they stand then
        paginas.reset();
        Finalizar();
    } catch (const platform::VbError &error) {
        m_lote.reset();  // the groups written so far stay, as each would have
        platform::ErrorState::set(error);
        PunteroCorrida::Normal();
        Fallo(error.description());
    }
}

// A copy of an older build than the one that numbered last on the database asks nothing and writes
// nothing: it is told why at once, holding nothing.
bool Corrida::NumeracionPermitida() {
    try {
        data::ProtocoloNumeracion::Comprobar(data::ConexionPrincipalAbierta());
        return true;
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        // Another copy holding the database now decides nothing: each group looks again inside
        // its own transaction, and fails alone while the other copy holds it.
        if (platform::db::ErrorCode::isLockConflict(error.number(), error.description())) return true;
        Fallo(error.description());
        return false;
    }
}

bool Corrida::Preparar() {
    // The window refuses it; a caller that passes it gets no voucher and nothing written.
    if (!PreparacionCorrida::ItemsPorComprobanteValidos(m_valores.ibxItemsPorCom,
                                                        m_valores.chkUnComprobante)) {
        Fallo(PreparacionCorrida::MensajeItemsPorComprobante);
        return false;
    }
    try {
        m_ventana.EstablecerItemsPorComprobante(
            PreparacionCorrida::ItemsPorComprobante(m_valores.ibxItemsPorComrpobante));
        const QString pregunta = PreparacionCorrida::PreguntaFecha(m_valores.ibxFecha);
        if (!pregunta.isEmpty() && mMainTramvale::MsgBoxTraducido(pregunta, Pregunta, QString()) == No)
            return false;
        m_estado.blnDestinoPresupuesto[0] =
            PreparacionCorrida::DestinoPresupuesto(m_valores.cboTipoDestino[0]);
        m_estado.blnDestinoPresupuesto[1] =
            PreparacionCorrida::DestinoPresupuesto(m_valores.cboTipoDestino[1]);
        m_estado.EstadoOrigenProcesado = PreparacionCorrida::EstadoOrigenProcesado(
            data::ConexionPrincipalAbierta(), m_valores.cboTipoComp);
        const QString texto = QStringLiteral("Generado Comprobantes...");
        Barra(1, texto);
        Barra(2, texto);
        auto &sesion = mMainTramvale::Sesion();
        sesion.EmpresaActual = CodigoElegido(m_valores.cboEmpresa);
        sesion.SucursalActual = CodigoElegido(m_valores.cboSucursal);
        m_estado.TablaOrigen = PreparacionCorrida::TablaOrigen(m_valores.cboTipoComp);
        m_estado.TablaOrigenArticulos = PreparacionCorrida::TablaOrigenArticulos(m_valores.cboTipoComp);
        return true;
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        Fallo(error.description());
        return false;
    }
}

bool Corrida::AbrirTablasDeTrabajo() {
    try {
        m_trabajo = TablasTrabajo::AbrirConexionGeneracion();
        TablasTrabajo::Preparar(*m_trabajo, m_valores.chkIgualarNumero);
        return true;
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        Fallo(error.description());
        return false;
    }
}

namespace {

SeleccionOrigen::Entrada EntradaSeleccion(const ValoresVentanaPrincipal &v, const ValoresCorrida &e) {
    SeleccionOrigen::Entrada s;
    s.optUno = v.optUno;
    s.nroInterno = v.ibxNroComprobanteTag;
    s.filtro = v.FiltroSeleccionGlobal;
    s.tipo = v.cboTipoComp;
    s.empresa = v.cboEmpresa;
    s.sucursal = v.cboSucursal;
    s.tablaOrigen = e.TablaOrigen;
    s.tablaOrigenArticulos = e.TablaOrigenArticulos;
    return s;
}

}  // namespace

bool Corrida::SeleccionarOrigenes() {
    SeleccionOrigen::Seleccion seleccion;
    try {
        seleccion = SeleccionOrigen::Seleccionar(data::ConexionPrincipalAbierta(),
                                                 EntradaSeleccion(m_valores, m_estado));
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        mMainTramvale::MsgBoxTraducido(
            m_valores.optUno ? error.description() : SeleccionOrigen::MensajeSinSeleccion, Exclamation,
            QString());
        return false;
    }
    if (seleccion.vaciaPorCampo) {
        mMainTramvale::MsgBoxTraducido(SeleccionOrigen::MensajeSinSeleccion, Exclamation, QString());
        return false;
    }
    m_estado.CondicionOrigen = seleccion.CondicionOrigen;
    m_estado.NroInternosOrigen = std::move(seleccion.NroInternosOrigen);
    return true;
}

void Corrida::LeerItems() {
    const int longitud = static_cast<int>(platform::Val(m_valores.ibxAgruparLenCod));
    const int omitidos = static_cast<int>(platform::Val(
        mMainTramvale::LeerIniLocal(QStringLiteral("PC_CARACTERESQUEOMITE"), QStringLiteral("2"))));
    m_items.reset();
    m_lineasLeidas = 0;
    // A batch with no origin selected has no line to read.
    if (!m_valores.optUno && m_estado.NroInternosOrigen.empty()) return;
    try {
        // A batch's plain lines are read a slice of origins at a time, so that neither SQLite's
        // sort nor the server connector's result holds the lines of a whole long run. The range is
        // on the header's key, which each engine checks before it looks for the header's lines.
        // Grouped lines merge across origins and are read by one statement.
        platform::db::Connection &principal = data::ConexionPrincipalAbierta();
        const QStringList tramos =
            longitud <= 0 && !m_valores.optUno
                ? TramosOrigen::Condiciones(m_estado.NroInternosOrigen, QStringLiteral("pre.NroInterno"))
                : QStringList{QString()};
        const SeleccionOrigen::Entrada entrada = EntradaSeleccion(m_valores, m_estado);
        QStringList consultas;
        for (const QString &tramo : tramos)
            consultas << SeleccionOrigen::ConsultaItems(entrada, m_estado.CondicionOrigen + tramo, longitud,
                                                        omitidos, principal.dialect());
        m_items = std::make_unique<platform::db::ForwardQuery>(principal, consultas);
    } catch (const platform::VbError &error) {
        // Read as nothing pending: the run stops at its pending check.
        platform::ErrorState::set(error);
    }
}

bool Corrida::CargarTramelo() {
    m_codigosCargados.reset();
    if (!m_items) return true;
    // The lines go into Tramelo as they are read: a long run never holds them all.
    try {
        std::vector<QString> codigos;
        m_lineasLeidas = CargaTramelo::Cargar(
            *m_trabajo, *m_items, platform::Val(m_valores.ibxAgruparLenCod) > 0, &m_fueraDeRango, &codigos);
        m_codigosCargados = std::move(codigos);
    } catch (const CargaTramelo::LecturaFallida &error) {
        // As a read that fails at once: nothing pending, which the pending check tells.
        platform::ErrorState::set(error);
        m_lineasLeidas = 0;
    }
    m_items.reset();
    return true;
}

bool Corrida::Revisar() {
    m_codigosCargados.reset();  // the review may change or take out rows
    return RevisionGeneracion::RevisarArticulos(*m_trabajo, false, RevisionGeneracion::LeyendaRevision) !=
           RevisionGeneracion::Cancelar;
}

bool Corrida::Analizar() {
    m_codigosCargados.reset();
    if (!RevisionGeneracion::AnalizarFacturacion(*m_trabajo, m_valores.FechaDesdeAnalisis,
                                                 m_valores.FechaHastaAnalisis))
        return false;
    if (RevisionGeneracion::RevisarArticulos(*m_trabajo, true, RevisionGeneracion::LeyendaAnalisis) ==
        RevisionGeneracion::Cancelar)
        return false;
    if (platform::Dialogs().messageBox(CorridaGeneracion::PreguntaAnalisis, Pregunta, QString()) == No)
        return false;
    m_trabajo->execute(QStringLiteral("UPDATE Tramelo SET IdCliente = ") +
                       SqlCorrida::Numero(m_valores.IdClienteAnalisis));
    return true;
}

bool Corrida::HayPendientes() {
    const bool vacio = m_lineasLeidas == 0;
    platform::serveEvents();
    if (vacio) {
        mMainTramvale::MsgBoxTraducido(CorridaGeneracion::MensajeSinPendientes, Information, QString());
        return false;
    }
    return true;
}

bool Corrida::ProductosGenericos() {
    const QString faltante =
        m_codigosCargados
            ? GruposTramelo::ProductoGenericoFaltante(m_estado.Lecturas, *m_codigosCargados,
                                                      data::ConexionPrincipalAbierta(), m_valores.cboEmpresa)
            : GruposTramelo::ProductoGenericoFaltante(m_estado.Lecturas, *m_trabajo,
                                                      data::ConexionPrincipalAbierta(), m_valores.cboEmpresa);
    if (faltante.isEmpty()) return true;
    platform::Dialogs().messageBox(GruposTramelo::MensajeProductoGenerico(faltante), Information, QString());
    Barra(1, QString());
    return false;
}

bool Corrida::Grupo(std::int32_t numero, bool hayOtro) {
    PunteroCorrida::Reloj();
    // Read before the group writes anything: a message about it never depends on a connection
    // the failure may have taken.
    OrigenesDeGrupos::Lectura origenes;
    try {
        origenes = LeerOrigenes(numero);
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        ++m_gruposFallidos;
        return AvisarGrupoFallido(QString(), error.description(), hayOtro, SentenciaDe(error.description()));
    }
    if (origenes.fueraDeRango) {
        ++m_gruposFallidos;
        return AvisarGrupoFallido(origenes.Primero(), GrabacionFila::MensajeImporteFueraDeRango, hayOtro);
    }
    // Another copy wrote this group: nothing went wrong, nothing to ask. Told once, at the end of
    // the run: with several copies at work there may be hundreds.
    const auto tomado = [this] {
        ++m_gruposFallidos;
        ++m_gruposTomados;
        return true;
    };
    if (origenes.tomados) return tomado();
    for (;;) {
        QString causa;
        std::vector<platform::HeldDialogs::Message> dichos;
        FinGrupo fin;
        {
            platform::HeldDialogs retenidos;
            fin = EscribirGrupo(numero, causa);
            dichos = retenidos.take();
        }
        if (fin == FinGrupo::Escrito) {
            for (auto &m : dichos) m_avisosDelLote.push_back({std::move(m), false});
            for (QString &lista : m_estado.ListasGeneradas)
                m_avisosDelLote.push_back(
                    {{std::move(lista), platform::MsgStyle::Information, QStringLiteral("Ejecutable")},
                     true});
            m_estado.ListasGeneradas.clear();
            return true;
        }
        if (fin == FinGrupo::Tomado) return tomado();
        // A question a step could not ask while the group was open (a dispatch without stock, a
        // movement that could not be written) is asked now that nothing is held: retrying writes
        // the group again.
        const auto pregunta = std::find_if(dichos.begin(), dichos.end(), [](const auto &m) {
            return (m.style & 7) == platform::MsgStyle::RetryCancel;
        });
        if (pregunta != dichos.end()) {
            if (!ConfirmarLote()) return false;
            BloqueoSerie::Corrida::Liberar();
            PunteroCorrida::Normal();
            if (platform::Dialogs().messageBox(pregunta->text, pregunta->style, pregunta->title) ==
                platform::MsgAnswer::Retry) {
                m_cancelada = false;
                PunteroCorrida::Reloj();
                continue;
            }
            dichos.erase(pregunta);
        }
        if (fin == FinGrupo::Cancelado) return false;
        QStringList textos;
        for (const auto &m : dichos) textos << m.text;
        if (!causa.isEmpty() && !textos.contains(causa)) textos << causa;
        ++m_gruposFallidos;
        if (m_discoLleno) {
            // Every later group would fail as well: the run ends, telling what it saved.
            if (ConfirmarLote(causa)) AvisarLoteNoGuardado(1, causa);
            return false;
        }
        const QString dicho = textos.join(QStringLiteral("\r\n"));
        return AvisarGrupoFallido(origenes.Primero(), dicho, hayOtro, SentenciaDe(dicho));
    }
}

OrigenesDeGrupos::Lectura Corrida::LeerOrigenes(std::int32_t numero) {
    return m_origenes->De(*m_trabajo, data::ConexionPrincipalAbierta(), numero);
}

FilasGrupo Corrida::FilasDelGrupo(std::int32_t numero) {
    return m_filas->Grupo(*m_trabajo, numero);
}

Corrida::FinGrupo Corrida::EscribirGrupo(std::int32_t numero, QString &causa) {
    const std::size_t generados = m_estado.NroInternosGenerados.size();
    const std::int32_t ultimo = m_estado.UltimoComprobante;
    // What the run keeps in memory of the group goes with it when the group is undone.
    m_discoLleno = false;
    platform::db::FailedStatement::clear();
    const auto olvidarGrupo = [&] {
        LecturasFijasCorrida::olvidar();
        m_estado.NroInternosGenerados.resize(generados);
        m_estado.UltimoComprobante = ultimo;
        m_estado.ListasGeneradas.clear();
    };
    try {
        platform::db::Connection &principal = data::ConexionPrincipalAbierta();
        // A batch that had to wait for another copy to begin may find the group taken meanwhile;
        // what it reads then holds for the whole batch, which no other copy writes under. What was
        // read before it began still holds when no one wrote the origins since.
        if (m_lote->abrir()) {
            if (!m_origenes->Vigente(principal)) m_origenes->Olvidar();
            if (LeerOrigenes(numero).tomados) {
                m_lote->confirmar();  // nothing in it to keep the others waiting for
                return FinGrupo::Tomado;
            }
        }
        // On a server the numbering is taken before the origins are marked, as the writer takes it
        // before its voucher: a copy that keeps it from its last group never waits for origins that
        // another copy marked and holds while that copy waits for the numbering. The numberings of
        // all the group's tables are taken in one order whatever the order of its rows, so two
        // copies whose rows go the other way round never each hold what the other waits for. The
        // first is kept from group to group; the others are the group's own until it ends.
        const QStringList series = mMainTramvale::Sesion().EsMySQL() ? SeriesDelGrupo() : QStringList();
        if (!series.isEmpty() && !BloqueoSerie::Tomar(principal, series.front()))
            throw BloqueoSerie::SinNumeracion(series.front());
        TransaccionAnidada unidad(principal);
        for (qsizetype i = 1; i < series.size(); ++i) {
            if (!BloqueoSerie::Tomar(principal, series[i])) throw BloqueoSerie::SinNumeracion(series[i]);
            AlTerminarLaTransaccion(
                principal, [&principal, tabla = series[i]] { BloqueoSerie::Soltar(principal, tabla); });
        }
        CaminoDelGrupo(numero);
        if (m_cancelada) {
            unidad.deshacer();
            olvidarGrupo();
            return FinGrupo::Cancelado;
        }
        // A server that ended the transaction by itself (a deadlock) took the group with it.
        if (!TransaccionAbierta(principal))
            throw platform::VbError(platform::db::ErrorCode::ProviderFailure, MensajeGrupoDeshecho);
        unidad.confirmar();
        ++m_gruposEscritos;
        return FinGrupo::Escrito;
    } catch (const MarcasOrigen::OrigenesTomados &) {
        olvidarGrupo();
        // Another copy is at work on these groups: what was read of the next ones is old, and it
        // may be waiting for the numbering this copy keeps.
        m_origenes->Olvidar();
        BloqueoSerie::Corrida::Liberar();
        return FinGrupo::Tomado;
    } catch (const GrabacionFila::ComprobanteNoGenerado &) {
    } catch (const GrabacionFila::ComprobanteRechazado &rechazo) {
        causa = rechazo.causa;
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        m_discoLleno = error.number() == platform::db::ErrorTranslation::number(
                                             platform::db::ErrorTranslation::Failure::DiskFull);
        // An amount beyond the money type, wherever the group met it, is said as such.
        causa = error.number() == platform::RuntimeErrors::Overflow
                    ? GrabacionFila::MensajeImporteFueraDeRango
                    : CausaEnLaCorrida(error);
    }
    olvidarGrupo();
    return FinGrupo::Fallido;
}

QStringList Corrida::SeriesDelGrupo() const {
    const auto tabla = [&](int fila) {
        return m_estado.blnDestinoPresupuesto[fila] ? EnlaceComprobante::TablaPresupuestos
                                                    : EnlaceComprobante::TablaFacturas;
    };
    QStringList series{tabla(0)};
    if (!m_valores.chkUnComprobante && !series.contains(tabla(1))) series << tabla(1);
    series.sort();
    return series;
}

void Corrida::CaminoDelGrupo(std::int32_t numero) {
    const std::size_t generados = m_estado.NroInternosGenerados.size();
    if (m_valores.chkUnComprobante) {
        CaminoUnaFila(numero);
        if (m_cancelada) return;
        PunteroCorrida::Normal();
    } else {
        CaminoDosFilas(numero);
        if (m_cancelada) return;
    }
    // The stock leaves only with a voucher of the group: a group that wrote none delivered nothing.
    if (m_valores.chkGenerarSalida && m_estado.NroInternosGenerados.size() > generados) SalidaDeStock(numero);
}

namespace {

// The log keeps which statement the database refused, which the user is not shown, on one line
// that fits the log's description column (255 characters).
void RegistrarGrupoFallido(const QString &texto, const QString &sentencia) {
    constexpr qsizetype Ancho = 255, DeLaSentencia = 90;
    const QString linea = texto.simplified();
    if (sentencia.isEmpty()) {
        mMainTramvale::RegistrarActividad(long(AccionLog::Error), linea.left(Ancho));
        return;
    }
    const QString cola =
        QStringLiteral(" ") + CorridaGeneracion::SentenciaRechazada + sentencia.left(DeLaSentencia);
    mMainTramvale::RegistrarActividad(long(AccionLog::Error), linea.left(Ancho - cola.size()) + cola);
}

}  // namespace

bool Corrida::AvisarGrupoFallido(const QString &origen, const QString &causa, bool hayOtro,
                                 const QString &sentencia) {
    PunteroCorrida::Normal();
    // No other copy waits on the batch or the numbering while the user answers.
    if (!ConfirmarLote()) return false;
    BloqueoSerie::Corrida::Liberar();
    QString texto = CorridaGeneracion::MensajeGrupoNoGenerado + origen + QStringLiteral(".");
    if (!causa.isEmpty()) texto += QStringLiteral("\r\n") + causa;
    RegistrarGrupoFallido(texto, sentencia);
    if (!hayOtro) {
        platform::Dialogs().messageBox(texto, Exclamation, QString());
        return false;
    }
    texto += QStringLiteral("\r\n\r\n") + CorridaGeneracion::PreguntaSeguirConGrupos;
    return platform::Dialogs().messageBox(texto, platform::MsgStyle::YesNo | Exclamation, QString()) == Yes;
}

bool Corrida::ConfirmarLote(const QString &fallido) {
    try {
        if (m_lote) m_lote->confirmar();
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        LecturasFijasCorrida::olvidar();
        m_estado.NroInternosGenerados.resize(m_confirmado.generados);
        m_estado.UltimoComprobante = m_confirmado.ultimo;
        const int perdidos = m_gruposEscritos - m_confirmado.grupos;
        m_gruposFallidos += perdidos;
        m_gruposEscritos = m_confirmado.grupos;
        m_avisosDelLote.clear();
        // The full disk that failed the group took the batch with it: that is the cause to tell.
        if (fallido.isEmpty())
            AvisarLoteNoGuardado(perdidos, CausaEnLaCorrida(error));
        else
            AvisarLoteNoGuardado(perdidos + 1, fallido);
        return false;
    }
    m_confirmado = {m_estado.NroInternosGenerados.size(), m_estado.UltimoComprobante, m_gruposEscritos};
    MostrarAvisos();
    return true;
}

void Corrida::AvisarLoteNoGuardado(int perdidos, const QString &causa) {
    BloqueoSerie::Corrida::Liberar();
    PunteroCorrida::Normal();
    platform::Dialogs().messageBox(
        CorridaGeneracion::MensajeLoteNoGuardado(perdidos, causa, m_gruposEscritos,
                                                 m_totalGrupos - m_gruposEscritos - m_gruposTomados),
        Exclamation, QString());
}

bool Corrida::GrupoHecho() {
    if (!m_lote) return true;
    // On a data source each group committed by itself; what it left to tell still waits for the
    // batch's end, so that the numbering is not let go and taken again for every group.
    if (!m_lote->abierto())
        m_confirmado = {m_estado.NroInternosGenerados.size(), m_estado.UltimoComprobante, m_gruposEscritos};
    return !m_lote->grupoHecho() || ConfirmarLote();
}

void Corrida::MostrarAvisos() {
    if (m_avisosDelLote.empty()) return;
    // Nobody waits on the numbering while the user reads.
    BloqueoSerie::Corrida::Liberar();
    const std::vector<Aviso> avisos = std::exchange(m_avisosDelLote, {});
    for (const Aviso &a : avisos) {
        if (a.traducir)
            mMainTramvale::MsgBoxTraducido(a.mensaje.text, a.mensaje.toldStyle(), a.mensaje.title);
        else
            platform::Dialogs().messageBox(a.mensaje.text, a.mensaje.toldStyle(), a.mensaje.title);
    }
}

void Corrida::Finalizar() {
    Barra(1, QString());
    Barra(2, QString());
    PunteroCorrida::Normal();
    const QString pregunta = m_gruposFallidos == 0 ? CorridaGeneracion::PreguntaImprimir
                                                   : CorridaGeneracion::PreguntaImprimirConFallidos(
                                                         m_gruposEscritos, m_gruposFallidos);
    const bool imprimir =
        mMainTramvale::MsgBoxTraducido(pregunta, Pregunta, QStringLiteral("Ejecutable")) == Yes;
    if (imprimir) {
        EsperarCAE();
        ImprimirGenerados();
    }
    m_ventana.LimpiarPantalla();
    // The first entry of the list is no voucher.
    const int sinImprimir = int(m_estado.NroInternosGenerados.size()) - 1;
    if (!imprimir && sinImprimir > 0) Barra(1, CorridaGeneracion::AvisoSinImprimir(sinImprimir));
}
