#include "printing/CorridaImpresion.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonCodigos.h"
#include "common/basVornCommonListaPrecios.h"
#include "common/fnGeneralesADO.h"
#include "common/mABM.h"
#include "common/mMainTramvaleDiseno.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsLog.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/Impresora.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/AvisoImpresion.h"
#include "printing/CodigoBarrasCAE.h"
#include "printing/DesgloseIVA.h"
#include "printing/ImpresorasPorLetra.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <optional>

using platform::VbError;
using platform::db::Recordset;
namespace ErrorState = platform::ErrorState;
using mMainTramvale::MsgBoxTraducido;

namespace {

constexpr long kErrorImpresora = 482;

QString nulo(const QVariant &valor, const QVariant &porDefecto = QString()) {
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

// A statement of the voucher loop: a failure is recorded and the loop goes on with the next.
template <typename F>
void proteger(F &&accion) {
    try {
        accion();
    } catch (const VbError &e) {
        ErrorState::set(e);
    }
}

void ponerRelojDeArena() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// Restores the pointer whichever way the run ends.
struct FinDeCorrida {
    ~FinDeCorrida() { consultas::RestaurarPuntero(); }
};

QString numeroSql(const QString &texto) {
    return platform::db::SqlQuote::number(static_cast<long long>(platform::Int(platform::Val(texto))));
}

// A printer that is not installed is said so: printing on another one would put the vouchers
// where nobody waits for them.
void avisarNoEncontrada(const QString &nombre) {
    MsgBoxTraducido(
        QStringLiteral("No se encontró la impresora '") + nombre +
            QStringLiteral("' entre las impresoras instaladas. No se imprimió ningún comprobante."),
        platform::MsgStyle::Exclamation);
}

// The folder of the "PDF" printer as this machine names it.
QString carpetaPdf() {
    QString carpeta = mMainTramvale::LeerIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf,
                                                  ImpresorasPorLetra::kCarpetaPdfPredeterminada)
                          .trimmed();
    if (carpeta.isEmpty()) carpeta = ImpresorasPorLetra::kCarpetaPdfPredeterminada;
    if (QDir::isAbsolutePath(carpeta)) return platform::Paths::resolve(carpeta);
    return platform::Paths::join(platform::Paths::programFolder(), carpeta);
}

// What follows a voucher of which only some copies came out: printed whole again, it would give
// more copies than asked.
QString QuedaSinMarcar() {
    return QStringLiteral("Queda sin marcar como impreso.");
}

// As the status bar goes on after "No se imprimió: ": "el comprobante F/V A-0001-00000122 entero,
// solo 1 de sus 2 copias". Nothing when the copies missing may print all the same: those the bar
// says apart, as the message does.
QString CopiasEnParte(const platform::printer::ImpresionEnParte &e) {
    if (!e.canceladas()) return {};
    QString texto = QStringLiteral("El comprobante ") + e.nombre();
    if (e.salidas() > 0 || !e.incierta().isEmpty()) texto += QStringLiteral(" entero");
    if (e.salidas() > 0 && e.incierta().isEmpty())
        texto += QStringLiteral(", solo ") + QString::number(e.salidas()) + QStringLiteral(" de sus ") +
                 QString::number(e.total()) + QStringLiteral(" copias");
    return texto;
}

// What the status bar says of copies that may have printed, as the message says it.
void anotarIncierto(QString &incierto, const platform::printer::ImpresionEnParte &e) {
    const QString texto = e.sinContestar();
    if (!texto.isEmpty()) incierto += (incierto.isEmpty() ? QString() : QStringLiteral(" ")) + texto;
}

// The first failure of the run, as the status bar goes on after "No se imprimió: ".
void anotarFalla(QString &falla, const QString &texto) {
    if (!falla.isEmpty() || texto.isEmpty()) return;
    falla = texto.left(1).toLower() + texto.mid(1);
}

short tipoDe(Recordset &c) {
    return static_cast<short>(platform::Val(nulo(c.value(QStringLiteral("Tipo")), 0)));
}

// "A-0001-00000123".
QString letraBocaNumero(Recordset &c) {
    return nulo(c.value(QStringLiteral("Letra"))) + QLatin1Char('-') +
           platform::Format(platform::Val(nulo(c.value(QStringLiteral("Boca")), 0)), QStringLiteral("0000")) +
           QLatin1Char('-') +
           platform::Format(platform::Val(nulo(c.value(QStringLiteral("Numero")), 0)),
                            QStringLiteral("00000000"));
}

// The type's abbreviation as a file name takes it ("F/V" gives "FV"). A purchase type whose
// abbreviation a sale type already uses ("N/C" of types 3 and 6) adds its code, and a type
// without an abbreviation is its code, so two types never share a name.
QString tipoEnArchivo(short tipo) {
    const auto abreviatura = [](short t) {
        return basVornCommon::TipoComprobanteTexto(t, false).remove(QLatin1Char('/')).trimmed();
    };
    const QString propia = abreviatura(tipo);
    if (propia.isEmpty()) return QStringLiteral("T") + QString::number(tipo);
    for (short anterior = 0; anterior < tipo; ++anterior)
        if (abreviatura(anterior) == propia) return propia + QString::number(tipo);
    return propia;
}

}  // namespace

CorridaImpresion::CorridaImpresion(GruposImpresion grupos) : m_grupos(std::move(grupos)) {}

QString CorridaImpresion::NombreTrabajo(Recordset &c) {
    return basVornCommon::TipoComprobanteTexto(tipoDe(c), false) + QLatin1Char(' ') + letraBocaNumero(c);
}

QString CorridaImpresion::NombreArchivo(Recordset &c) {
    const auto numero = [&c](const char *columna) {
        return platform::Format(platform::Val(nulo(c.value(QLatin1String(columna)), 0)), QStringLiteral("0"));
    };
    return tipoEnArchivo(tipoDe(c)) + QLatin1Char('-') + letraBocaNumero(c) + QStringLiteral("-E") +
           numero("Empresa") + QStringLiteral("-S") + numero("Sucursal");
}

// The preview, the printer of the entry, or with no entry the current printer (the system's
// default until one is chosen). A printer that is not installed is reported and nothing prints.
// Printed from the preview, the vouchers are offered the letter's printer when the print server
// gives no default.
std::unique_ptr<platform::printer::Impresora> CorridaImpresion::ElegirImpresora(const QString &entrada,
                                                                                const QString &letra) {
    auto &servicio = platform::printer::Impresoras();
    platform::printer::setCarpetaPdf(carpetaPdf());
    if (entrada.trimmed() == kVistaPrevia) {
        auto vista = servicio.abrirVistaPrevia(kVistaPrevia);
        if (vista)
            vista->setImpresoraPropuesta(
                mMainTramvale::LeerIniLocal(ImpresorasPorLetra::ClaveImpresora(letra.trimmed().toUpper()),
                                            QString())
                    .trimmed());
        return vista;
    }
    QString nombre = entrada.trimmed();
    if (nombre.isEmpty()) {
        nombre = mABM::ImpresoraActual();
        if (nombre.isEmpty()) nombre = servicio.predeterminada();
        if (nombre.isEmpty()) {
            MsgBoxTraducido(QStringLiteral("No hay ninguna impresora instalada."),
                            platform::MsgStyle::Exclamation);
            return nullptr;
        }
    } else {
        // A queue missing from the list is still tried: the print server says why it is missing
        // (not there, not reachable) when the first job goes.
        mABM::SeleccionarImpresora(nombre);
        if (mABM::ImpresoraActual().trimmed() == nombre) nombre = mABM::ImpresoraActual();
    }
    auto impresora = servicio.abrir(nombre);
    if (!impresora) avisarNoEncontrada(nombre);
    m_impresora = nombre;
    if (nombre == platform::printer::kImpresoraPdf) m_carpeta = platform::printer::carpetaPdf();
    return impresora;
}

bool CorridaImpresion::PrepararDiseno(const ParametrosImpresion &p, platform::printer::Impresora &impresora) {
    m_nroDiseno = DisenoComprobante::DisenoPorLetra(p.letra);
    if (m_nroDiseno == 0) {
        consultas::RestaurarPuntero();
        MsgBoxTraducido(QStringLiteral("Letra Erronea.") + QStringLiteral(" Solo se puede imprimir") +
                            QStringLiteral(" comprobantes con letras 'A' o 'B'."),
                        platform::MsgStyle::Exclamation);
        return false;
    }
    const DisenoComprobante::TamanoHoja hoja = DisenoComprobante::LeerTamanoHoja(m_nroDiseno);
    m_altoHoja = hoja.alto != 0 ? hoja.alto : impresora.altoHoja();
    m_anchoHoja = hoja.ancho != 0 ? hoja.ancho : impresora.anchoHoja();
    m_copiasPorHoja = DisenoComprobante::CopiasPorHoja(m_nroDiseno, p.filtroEmpresaSucursal);
    bool agrupar = false;
    if (!mMainTramvale::ValidarImpComprobante(m_nroDiseno, m_margenTop, m_margenLeft, m_espacioEntreLineas,
                                              agrupar))
        return false;
    if (m_espacioEntreLineas == 0) m_espacioEntreLineas = DisenoComprobante::kEspacioEntreLineas;
    return true;
}

std::unique_ptr<Recordset> CorridaImpresion::AbrirSeleccion(const ParametrosImpresion &p) {
    QString sql;
    if (p.automatico) {
        sql = QStringLiteral("SELECT * FROM Facturas where nrointerno = ") + consultas::numero(p.nroInterno);
    } else {
        sql = QStringLiteral("SELECT * FROM Facturas") + QStringLiteral(" WHERE Anulada <> 'S'") +
              QStringLiteral(" AND Tipo = ") + QStringLiteral("1") + QStringLiteral(" AND ") +
              p.filtroEmpresaSucursal + QStringLiteral(" AND Letra = ") +
              platform::db::SqlQuote::text(p.letra);
        if (p.idEstadoFiltro >= 1)
            sql += QStringLiteral(" AND idEstado = ") + consultas::numero(p.idEstadoFiltro);
        sql += QStringLiteral(" AND Boca = ") + numeroSql(p.sucursal) +
               QStringLiteral(" AND Numero BETWEEN ") + numeroSql(p.desdeNumero) +
               QStringLiteral("                AND ") + numeroSql(p.hastaNumero) +
               QStringLiteral(" ORDER BY Letra, Boca, Numero ASC");
    }
    auto rs = std::make_unique<Recordset>();
    rs->open(sql, *mMainTramvale::Sesion().ConexionPrincipal);
    return rs;
}

bool CorridaImpresion::ConfirmarYaImpresos(Recordset &seleccion) {
    bool hay = false;
    for (seleccion.moveFirst(); !seleccion.EOF_() && !hay; seleccion.moveNext())
        hay = nulo(seleccion.value(QStringLiteral("YaSeImprimio"))) == QLatin1String("S");
    if (!hay) return true;
    if (MsgBoxTraducido(
            QStringLiteral("Hay Facturas que ya fueron impresas, ¿desea continuar de todas maneras?"),
            platform::MsgStyle::YesNo | platform::MsgStyle::Question) != platform::MsgAnswer::Yes) {
        consultas::RestaurarPuntero();
        return false;
    }
    clsLog().AddLog(
        AccionLog::Normal,
        QStringLiteral("frmImprimirFacturas - Se le aviso al usuario que habian facturas ya impresas en el "
                       "rango que elijio, y este acepto de todas maneras"));
    return true;
}

void CorridaImpresion::Ejecutar(const ParametrosImpresion &p) {
    const FinDeCorrida fin;
    m_multiplesDescuentos = mMainTramvale::LeerIniServidor(QStringLiteral("ImpresionMultiplesDescuentos"),
                                                           QStringLiteral("N")) != QLatin1String("N");
    ponerRelojDeArena();
    m_pendientes.clear();
    m_rechazo.reset();
    m_falla.clear();
    m_impresora.clear();
    m_carpeta.clear();
    m_archivo.clear();
    m_impresos = 0;

    // Until the first voucher prints, a failure ends the run with nothing printed or written.
    std::unique_ptr<platform::printer::Impresora> impresora;
    std::unique_ptr<Recordset> seleccion;
    bool soloDescripcion = false;
    try {
        impresora = ElegirImpresora(p.impresora, p.letra);
        if (!impresora || !PrepararDiseno(p, *impresora)) return;
        seleccion = AbrirSeleccion(p);
        if (basFuncionesCompartidasADO::RecordsetVacio(seleccion.get())) {
            consultas::RestaurarPuntero();
            MsgBoxTraducido(QStringLiteral("No existen comprobantes") + QStringLiteral(" para imprimir."),
                            platform::MsgStyle::Exclamation);
            return;
        }
        if (!ConfirmarYaImpresos(*seleccion)) return;
        soloDescripcion = fnGeneralesADO::GetOption(QStringLiteral("FactImprimirSoloDescripcion"), -1, -1) ==
                          QLatin1String("S");
        seleccion->requery();
    } catch (const VbError &e) {
        consultas::RestaurarPuntero();
        MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        return;
    }

    clsImpresion motor(*impresora);
    motor.NroDiseno = static_cast<std::int16_t>(m_nroDiseno);
    motor.NroDisenoXY = m_nroDiseno;
    motor.MargenTopDiseno = m_margenTop;
    motor.MargenLeftDiseno = m_margenLeft;
    motor.EspacioEntreLineasDiseno = m_espacioEntreLineas;
    motor.FiltroEmpresaDiseno = p.filtroEmpresaSucursal;

    int repeticiones = 1;
    proteger([&] {
        const int copias = static_cast<int>(platform::Val(p.cantidadCopias));
        if (!impresora->setCopias(copias)) repeticiones = copias;
    });

    QStringList sinCAE;
    for (seleccion->moveFirst(); !seleccion->EOF_(); seleccion->moveNext()) {
        // Once a queue refused a voucher nothing more is sent; the rest are named as unprinted.
        if (m_rechazo) {
            if (!EsperaCAE(*seleccion) || p.automatico) m_rechazo->sinImprimir << NombreTrabajo(*seleccion);
            continue;
        }
        // The range may hold an invoice still waiting for its authorisation code: printed now it
        // would be handed out as valid, and marked it would leave the "only not yet printed".
        if (!p.automatico && EsperaCAE(*seleccion)) {
            sinCAE << NombreTrabajo(*seleccion);
            continue;
        }
        ContextoImpresion ctx(p, motor, *impresora, *seleccion);
        ctx.nroDiseno = m_nroDiseno;
        ctx.altoHoja = m_altoHoja;
        ctx.anchoHoja = m_anchoHoja;
        ctx.margenTop = m_margenTop;
        ctx.margenLeft = m_margenLeft;
        ctx.espacioEntreLineas = m_espacioEntreLineas;
        ctx.imprimeMultiplesDescuentos = m_multiplesDescuentos;
        ctx.imprimeSoloDescripcion = soloDescripcion;
        ctx.copiasPorHoja = m_copiasPorHoja;
        ctx.repeticionesImpresion = repeticiones;
        ImprimirComprobante(ctx);
    }

    QString fallaVista, aMedias;
    try {
        impresora->terminar();
    } catch (const platform::printer::ImpresionEnParte &e) {
        // Some copies of a voucher came out: it is named with them, not among those left whole.
        fallaVista = e.description() + QLatin1Char(' ') + QuedaSinMarcar();
        aMedias = e.nombre();
        anotarFalla(m_falla, CopiasEnParte(e));
        anotarIncierto(m_incierto, e);
        clsLog().AddLog(AccionLog::Error,
                        QStringLiteral("frmImprimirFacturas.ImprimirComprobantes ") + e.description());
    } catch (const platform::printer::ServidorCups::ColaRechazada &e) {
        // Printed from the preview to a queue that took nothing (or stopped taking jobs midway).
        m_rechazo = RechazoImpresora{platform::printer::nombreEnLista(e.cola()), e.motivo(), {}};
        clsLog().AddLog(AccionLog::Error,
                        QStringLiteral("frmImprimirFacturas.ImprimirComprobantes ") + e.description());
    } catch (const VbError &e) {
        fallaVista = e.description();
        anotarFalla(m_falla, fallaVista);
    }
    // A held voucher is marked only once all of it reached the printer: every copy, every page.
    const platform::printer::ImpresionElegida vista = impresora->impresionPendientes();
    QStringList enParte;
    for (const Pendiente &v : m_pendientes) {
        if (vista.impresos.contains(v.nombre)) {
            MarcarImpreso(p, v.nroInterno);
            ++(vista.detenidos.contains(v.nombre) ? m_detenidos : m_impresos);
        } else if (v.nombre == aMedias) {
            // Told with the copies that came out.
        } else if (m_rechazo) {
            m_rechazo->sinImprimir << v.nombre;
        } else {
            enParte << v.nombre;
        }
    }
    // The preview's print stopped at the failure: the vouchers after it are named, as a refusal names
    // them, so that the clerk knows which to print again.
    if (!fallaVista.isEmpty()) {
        if (!enParte.isEmpty()) {
            if (!fallaVista.endsWith(QLatin1Char('.'))) fallaVista += QLatin1Char('.');
            fallaVista += QLatin1Char(' ') + QuedaronSinImprimir(enParte);
        }
        MsgBoxTraducido(fallaVista, platform::MsgStyle::Exclamation);
    }
    if (!m_pendientes.empty()) {
        m_impresora = vista.impresora;
        m_carpeta = vista.carpeta;
        m_archivo = vista.archivo;
        // Printed without a failure, only some of the pages were chosen.
        if (!enParte.isEmpty() && (!m_impresora.isEmpty() || !m_archivo.isEmpty()))
            anotarFalla(m_falla,
                        QStringLiteral("No se eligieron todas las páginas de ") +
                            enParte.join(QStringLiteral(", ")) +
                            (enParte.size() == 1 ? QStringLiteral(", que queda sin marcar como impreso")
                                                 : QStringLiteral(", que quedan sin marcar como impresos")));
    }
    if (m_rechazo) m_falla = m_rechazo->Falla();
    if (!m_impresora.isEmpty() || !m_archivo.isEmpty())
        AvisoImpresion::Impresos(
            {m_impresora, m_carpeta, m_impresos, m_falla, m_archivo, m_detenidos, m_incierto});
    if (!sinCAE.isEmpty())
        MsgBoxTraducido(QStringLiteral("No se imprimieron los comprobantes que todavía no tienen CAE: ") +
                            sinCAE.join(QStringLiteral(", ")) +
                            QStringLiteral(". Quedan sin marcar como impresos."),
                        platform::MsgStyle::Information);
    if (m_rechazo && !p.automatico) MsgBoxTraducido(m_rechazo->Mensaje(), platform::MsgStyle::Exclamation);
    platform::printer::DecirCancelacionesRechazadas();
}

bool CorridaImpresion::EsperaCAE(Recordset &comprobante) {
    return CodigoBarrasCAE::EsperaCAE(nulo(comprobante.value(QStringLiteral("CAE"))));
}

void CorridaImpresion::ImprimirComprobante(ContextoImpresion &ctx) {
    Recordset &c = ctx.comprobante;
    proteger([&] { ctx.nroInterno = platform::CLng(c.value(QStringLiteral("NroInterno"))); });
    proteger([&] { ctx.impresora.setNombreTrabajo(NombreTrabajo(c)); });
    proteger([&] { ctx.impresora.setNombreArchivo(NombreArchivo(c)); });
    proteger([&] { ctx.cae = nulo(c.value(QStringLiteral("CAE"))); });
    proteger([&] { ctx.caeVencimiento = nulo(c.value(QStringLiteral("CAE_Vencimiento"))); });
    // Printed again from the window, an invoice whose code arrived prints it whatever the main
    // window's tick says now (it is off at every start); the run's own print follows the tick.
    ctx.electronica =
        ctx.parametros.electronica || (!ctx.parametros.automatico && CodigoBarrasCAE::TieneCAE(ctx.cae));
    proteger([&] { ctx.alicuotaLineas = DesgloseIVA::AlicuotaUnicaLineas(ctx.nroInterno); });
    proteger([&] { ctx.importes = importesimpresos::Leer(ctx.nroInterno); });
    if (ctx.importes && !ctx.importes->alicuotaExcedida.isZero())
        MsgBoxTraducido(
            QStringLiteral("El comprobante tiene más de 20 alícuotas de IVA: el IVA de la alícuota ") +
                platform::CStr(ctx.importes->alicuotaExcedida) +
                QStringLiteral(" no figura en el desglose de IVA."),
            platform::MsgStyle::Exclamation);

    bool impreso = false, pendiente = false, detenido = false;
    std::optional<VbError> fallo;
    std::optional<platform::printer::ImpresionEnParte> enParte;
    // Every sheet of the voucher is one lote: none comes out until all of them reached the printer,
    // and a failure before that leaves the voucher wholly unprinted.
    std::optional<platform::printer::LoteDocumento> lote(std::in_place, ctx.impresora.nombreTrabajo());
    for (int repeticion = 1; repeticion <= ctx.repeticionesImpresion; ++repeticion) {
        for (int copia = 1; copia <= ctx.copiasPorHoja; ++copia) {
            ctx.copiaActual = copia;
            ctx.motor.CopiaCampoActual = static_cast<std::int16_t>(copia);
            ValoresDeCopia(ctx);
            for (const GrupoImpresion &grupo : m_grupos)
                if (grupo) proteger([&] { grupo(ctx); });
        }
        // A sheet missing lines would carry a subtotal that is not the voucher's: none goes out.
        if (ctx.lineasOmitidas > 0) {
            ctx.impresora.descartarDocumento();
            break;
        }
        try {
            switch (ctx.impresora.endDoc()) {
                case platform::printer::Entrega::Impreso:
                    impreso = true;
                    break;
                case platform::printer::Entrega::Pendiente:
                    pendiente = true;
                    break;
                case platform::printer::Entrega::Nada:
                    break;
            }
        } catch (const platform::printer::ServidorCups::ColaRechazada &e) {
            // The server took nothing: the voucher stays unmarked and the run stops here.
            m_rechazo = RechazoImpresora{
                platform::printer::nombreEnLista(e.cola()), e.motivo(), {ctx.impresora.nombreTrabajo()}};
            clsLog().AddLog(AccionLog::Error, QStringLiteral("frmImprimirFacturas.ImprimirComprobantes ") +
                                                  ctx.impresora.nombreTrabajo() + QStringLiteral(". ") +
                                                  e.description());
            break;
        } catch (const VbError &e) {
            if (!fallo) fallo = e;
            clsLog().AddLog(AccionLog::Error, QStringLiteral("frmImprimirFacturas.ImprimirComprobantes ") +
                                                  ctx.impresora.nombreTrabajo() + QStringLiteral(". <") +
                                                  QString::number(e.number()) + QStringLiteral("> ") +
                                                  e.description());
        }
    }
    if (impreso && !m_rechazo && !fallo) {
        try {
            lote->liberar();
            detenido = lote->detenidas() > 0;
        } catch (const platform::printer::ImpresionEnParte &e) {
            enParte = e;
        } catch (const VbError &e) {
            fallo = e;
        }
        if (enParte || fallo)
            clsLog().AddLog(AccionLog::Error, QStringLiteral("frmImprimirFacturas.ImprimirComprobantes ") +
                                                  ctx.impresora.nombreTrabajo() + QStringLiteral(". ") +
                                                  (enParte ? enParte->description() : fallo->description()));
    }
    // Given up before its release, nothing of it prints: cancelled before anything is told.
    lote.reset();
    // A printer's own failure is said in general; any other (a file that could not be written)
    // names its cause, so the user can mend it.
    if (m_rechazo) {
        // Told once, for the whole run.
    } else if (enParte) {
        anotarFalla(m_falla, CopiasEnParte(*enParte));
        anotarIncierto(m_incierto, *enParte);
        MsgBoxTraducido(enParte->description() + QLatin1Char(' ') + QuedaSinMarcar(),
                        platform::MsgStyle::Exclamation);
    } else if (fallo) {
        const QString texto = fallo->number() == kErrorImpresora
                                  ? QStringLiteral("Hubo un error al intentar imprimir")
                                  : fallo->description();
        anotarFalla(m_falla, texto);
        MsgBoxTraducido(texto, platform::MsgStyle::Information);
    } else if (!ctx.importes) {
        // Without its stored amounts the page has no trustworthy totals.
        MsgBoxTraducido(QStringLiteral("No se pudieron leer los importes del comprobante ") +
                            ctx.impresora.nombreTrabajo() +
                            QStringLiteral(": sus totales no se imprimieron y no se marcó como impreso."),
                        platform::MsgStyle::Exclamation);
    } else if (ctx.lineasOmitidas > 0) {
        MsgBoxTraducido(
            QStringLiteral("El comprobante ") + ctx.impresora.nombreTrabajo() +
                (ctx.lineasOmitidas == 1 ? QStringLiteral(" tiene 1 línea que no entra")
                                         : QStringLiteral(" tiene ") + QString::number(ctx.lineasOmitidas) +
                                               QStringLiteral(" líneas que no entran")) +
                QStringLiteral(" en el cuerpo del diseño: no se imprimió ni se marcó como impreso. "
                               "Amplíe el cuerpo desde Herramientas, Configuracion de Comprobantes."),
            platform::MsgStyle::Exclamation);
    } else if (pendiente) {
        m_pendientes.push_back({ctx.nroInterno, ctx.impresora.nombreTrabajo()});
    } else if (impreso) {
        // Released, it prints; one the server stopped on the printer prints once that works.
        MarcarImpreso(ctx.parametros, ctx.nroInterno);
        ++(detenido ? m_detenidos : m_impresos);
    }
    proteger([&] { ctx.impresora.endDoc(); });
}

void CorridaImpresion::ValoresDeCopia(ContextoImpresion &ctx) {
    Recordset &c = ctx.comprobante;
    ctx.tablaIVA = {};
    ctx.subtotalItems = ctx.ivaItems = ctx.ivaNoInscriptoItems = {};
    ctx.totalPercepciones = ctx.subtotalAjustado = ctx.totalComprobante = {};
    if (ctx.importes) {
        const ImportesImpresos &i = *ctx.importes;
        ctx.tablaIVA = i.tabla;
        ctx.ivaItems = i.iva;
        ctx.ivaNoInscriptoItems = i.ivaNoInscripto;
        ctx.totalPercepciones = i.percepciones;
        ctx.subtotalAjustado = i.neto;
        ctx.totalComprobante = i.total;
    }
    ctx.cliente.reset();
    ctx.clienteEncontrado = false;
    proteger([&] { ctx.sBonif_AMostrar = nulo(c.value(QStringLiteral("DescuentoTotal"))); });
    if (ctx.parametros.fechasVisibles) {
        ctx.fechaEmision = ctx.parametros.fechaEmision;
        ctx.fechaVencimiento = ctx.parametros.fechaVencimiento;
        return;
    }
    proteger([&] {
        const QString fecha = nulo(c.value(QStringLiteral("Fecha")));
        ctx.fechaEmision = fecha.isEmpty()
                               ? QString()
                               : platform::Format(platform::DateValue(fecha), QStringLiteral("dd/mm/yyyy"));
        QDateTime porDefecto =
            fecha.isEmpty() ? QDateTime(platform::Clock::today(), QTime(0, 0)) : platform::DateValue(fecha);
        ctx.fechaVencimiento =
            platform::Format(basVornCommon::FechaVencimientoCuota(ctx.nroInterno, 1, porDefecto),
                             QStringLiteral("dd/mm/yyyy"));
    });
}

// Interactive printing gives the voucher the state chosen in the window, when one is chosen.
void CorridaImpresion::MarcarImpreso(const ParametrosImpresion &p, std::int32_t nroInterno) {
    QString sql = QStringLiteral("update facturas set YaSeImprimio='S'");
    if (!p.automatico && p.idEstadoLuego > 0)
        sql += QStringLiteral(", IdEstado = ") + consultas::numero(p.idEstadoLuego);
    sql += QStringLiteral(" where NroInterno=") + consultas::numero(nroInterno);
    ObjetoDB().Execute(sql, true);
}
