#include "platform/printer/Cancelaciones.h"

#include "platform/printer/AvisoServidor.h"
#include "platform/printer/EstadoTrabajo.h"
#include "platform/printer/RespuestaIpp.h"
#include "platform/runtime/ProgramEnd.h"

#include <QByteArray>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::printer::Cancelaciones {

namespace {

using ConexionCups::Espera;
using ConexionCups::Http;

constexpr int kSondeoMs = 1000;
// How often the kept cancels are tried again.
constexpr auto kReintento = std::chrono::milliseconds(500);

// The job's state; none when the server did not answer.
std::optional<EstadoTrabajo::Estado> estadoDe(const QByteArray &servidor, Http &http, Espera &espera,
                                              const Retenido &t, int *ipp = nullptr) {
    const ConexionCups::Respuesta r = ConexionCups::pedirEstado(servidor, http, espera, t.cola, t.trabajo);
    if (sinRespuesta(r)) return std::nullopt;
    if (ipp) *ipp = r.estado();
    return EstadoTrabajo::en(r);
}

// The cancels kept for servers that did not answer, and the thread that sends them again. The
// thread is stopped before the program goes: its call under way is cut, and the cancels it had not
// sent stay in the record of held jobs, for the next start.
class Pendientes {
public:
    static Pendientes &instancia() {
        static Pendientes pendientes;
        return pendientes;
    }
    ~Pendientes() { detener(); }

    void guardar(const Cancelacion &t) {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_trabajos.push_back(t);
        if (!m_hilo.joinable() && !m_fin) {
            m_hilo = std::thread([this] { reintentar(); });
            platform::ProgramEnd::atEnd([] {
                instancia().detener();
                AvisoServidor::cerrar();
            });
        }
        m_cambio.notify_all();
    }
    bool hay(const QByteArray &servidor) {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        return std::any_of(m_trabajos.begin(), m_trabajos.end(),
                           [&](const Cancelacion &c) { return c.trabajo.servidor == servidor; });
    }
    // Those of the server, taken out while they are sent; the unanswered are put back.
    std::vector<Cancelacion> tomar(const QByteArray &servidor) {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        std::vector<Cancelacion> tomados;
        std::erase_if(m_trabajos, [&](const Cancelacion &c) {
            if (c.trabajo.servidor != servidor) return false;
            tomados.push_back(c);
            return true;
        });
        return tomados;
    }
    void devolver(const std::vector<Cancelacion> &trabajos) {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_trabajos.insert(m_trabajos.end(), trabajos.begin(), trabajos.end());
    }

    void detener() {
        std::thread hilo;
        {
            const std::lock_guard<std::mutex> cierre(m_mutex);
            m_fin = true;
            if (m_enCurso) ConexionCups::cortar(m_enCurso);
            hilo = std::move(m_hilo);
        }
        m_cambio.notify_all();
        if (hilo.joinable()) hilo.join();
    }

private:
    Pendientes() = default;

    void reintentar() {
        std::unique_lock<std::mutex> cierre(m_mutex);
        while (!m_fin) {
            m_cambio.wait_for(cierre, kReintento, [this] { return m_fin; });
            if (m_fin || m_trabajos.empty()) continue;
            const QByteArray servidor = m_trabajos.front().trabajo.servidor;
            cierre.unlock();
            intentar(servidor);
            cierre.lock();
        }
    }

    void intentar(const QByteArray &servidor) {
        Espera espera(sondeoMs(), true);
        {
            const std::lock_guard<std::mutex> cierre(m_mutex);
            // Stopped meanwhile: nothing is sent.
            if (m_fin) return;
            m_enCurso = espera.plazo();
        }
        QString motivo;
        Http http = ConexionCups::abrir(servidor, espera, motivo);
        enviarPendientes(servidor, http, espera);
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_enCurso.reset();
    }

    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::vector<Cancelacion> m_trabajos;
    bool m_fin = false;
    std::thread m_hilo;
    // What cuts the call under way.
    std::shared_ptr<VigiaConexiones::Plazo> m_enCurso;
};

// The clerk's message for a job that printed before its cancel came.
QString mensajeYaImpreso(const Retenido &t) {
    return QStringLiteral("El trabajo '") + t.titulo +
           QStringLiteral("' ya se había impreso en la impresora '") + QString::fromUtf8(t.cola) +
           QStringLiteral("' cuando se lo quiso cancelar.");
}

// "el trabajo 'F/V A-0001-00000122' de la impresora 'Oficina'".
QString nombrar(const Retenido &t) {
    return QStringLiteral("el trabajo '") + t.titulo + QStringLiteral("' de la impresora '") +
           QString::fromUtf8(t.cola) + QLatin1Char('\'');
}

// A job that may have been released, found released (or printed): left alone. The clerk, told that
// it may print, learns that it does; one an ended program left is only logged.
void dejarLiberado(const Cancelacion &c, const EstadoTrabajo::Estado &estado) {
    const Retenido &t = c.trabajo;
    if (c.caso == Caso::SinContestar || c.caso == Caso::DocumentoSinContestar) {
        const QString donde = estado.destino == EstadoTrabajo::Destino::Detenido
                                  ? QStringLiteral(": está en la impresora, que el servidor detuvo")
                                  : QStringLiteral(": se imprime");
        const QString hizo =
            c.caso == Caso::SinContestar ? QStringLiteral("liberó ") : QStringLiteral("tomó ");
        AvisoServidor::rechazada(QStringLiteral("El servidor de impresión ") + hizo + nombrar(t) +
                                 QStringLiteral(" aunque no lo había contestado") + donde +
                                 QStringLiteral(", y quedó sin marcar como impreso."));
    } else {
        AvisoServidor::decir(
            QStringLiteral("No se cancela ") + nombrar(t) +
            QStringLiteral(", que dejó un programa que terminó: el servidor de impresión ya lo "
                           "había liberado."));
    }
}

}  // namespace

bool sinRespuesta(const ConexionCups::Respuesta &r) {
    if (r.ipp) return RespuestaIpp::errorDelServidor(r.estado());
    return r.http == 0 || r.http >= 500;
}

int sondeoMs() {
    return std::min(kSondeoMs, ConexionCups::limiteServidor());
}

Resultado cancelar(const QByteArray &servidor, Http &http, Espera &espera, const Cancelacion &c) {
    const Retenido &t = c.trabajo;
    if (c.caso != Caso::Retenido) {
        int ipp = 0;
        const std::optional<EstadoTrabajo::Estado> estado = estadoDe(servidor, http, espera, t, &ipp);
        if (!estado) return Resultado::SinRespuesta;
        if (EstadoTrabajo::salio(*estado)) {
            RegistroRetenidos::quitar(t.servidor, t.trabajo);
            dejarLiberado(c, *estado);
            return Resultado::Liberado;
        }
        if (estado->destino != EstadoTrabajo::Destino::Retenido) {
            // Cancelled, aborted or gone: nothing to do. A state not known is not "held": a cancel
            // could cut it mid-page.
            RegistroRetenidos::quitar(t.servidor, t.trabajo);
            if (estado->destino == EstadoTrabajo::Destino::Desconocido && ipp != IPP_STATUS_ERROR_NOT_FOUND &&
                ipp != IPP_STATUS_ERROR_GONE)
                AvisoServidor::decir(QStringLiteral("No se cancela ") + nombrar(t) +
                                     QStringLiteral(": el servidor de impresión no dijo si lo retiene."));
            return Resultado::Hecho;
        }
    }
    const ConexionCups::Respuesta r =
        ConexionCups::pedir(servidor, http, espera,
                            ConexionCups::pedidoDeTrabajo(IPP_OP_CANCEL_JOB, t.cola, t.trabajo), "/jobs/");
    if (sinRespuesta(r)) return Resultado::SinRespuesta;
    Resultado resultado = Resultado::Hecho;
    // A job the server will not cancel any more is done, cancelled already, or printing.
    if (r.estado() == IPP_STATUS_ERROR_NOT_POSSIBLE) {
        const std::optional<EstadoTrabajo::Estado> estado = estadoDe(servidor, http, espera, t);
        if (!estado) return Resultado::SinRespuesta;
        if (estado->valor == IPP_JSTATE_PROCESSING || estado->valor == IPP_JSTATE_COMPLETED)
            resultado = Resultado::YaImpreso;
    } else if (!r.exitosa() && r.estado() != IPP_STATUS_ERROR_NOT_FOUND &&
               r.estado() != IPP_STATUS_ERROR_GONE) {
        // Refused for another reason (another account's job, an HTTP status): nothing more can be
        // done of it.
        AvisoServidor::decir(QStringLiteral("El servidor de impresión no canceló ") + nombrar(t) +
                             QStringLiteral(": ") + r.motivo);
    }
    RegistroRetenidos::quitar(t.servidor, t.trabajo);
    if (resultado == Resultado::YaImpreso) AvisoServidor::rechazada(mensajeYaImpreso(t));
    return resultado;
}

void cancelarTodos(const std::vector<Cancelacion> &trabajos, bool callado) {
    std::map<QByteArray, std::vector<Cancelacion>> porServidor;
    for (const Cancelacion &c : trabajos) porServidor[c.trabajo.servidor].push_back(c);
    for (auto &[servidor, suyos] : porServidor) {
        Espera espera(sondeoMs(), true);
        QString motivo;
        Http http = callado ? nullptr : ConexionCups::abrir(servidor, espera, motivo);
        for (const Cancelacion &c : suyos) {
            if (http && cancelar(servidor, http, espera, c) != Resultado::SinRespuesta) continue;
            Pendientes::instancia().guardar(c);
            // The rest wait with it: a server silent now would make each wait again.
            http.reset();
        }
    }
}

bool hayPendientes(const QByteArray &servidor) {
    return Pendientes::instancia().hay(servidor);
}

bool enviarPendientes(const QByteArray &servidor, Http &http, Espera &espera) {
    // Put back after those of other servers: each server has its turn in the background.
    std::vector<Cancelacion> trabajos = Pendientes::instancia().tomar(servidor);
    auto t = trabajos.begin();
    while (http && t != trabajos.end() && cancelar(servidor, http, espera, *t) != Resultado::SinRespuesta)
        ++t;
    trabajos.erase(trabajos.begin(), t);
    Pendientes::instancia().devolver(trabajos);
    return trabajos.empty();
}

}  // namespace platform::printer::Cancelaciones
