#include "platform/printer/VigiaConexiones.h"

#include "platform/db/BoundedWait.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <condition_variable>
#include <optional>
#include <thread>
#include <vector>

namespace platform::printer::VigiaConexiones {

namespace {

using platform::db::BoundedWait;

// One thread for every wait: it sleeps until the nearest deadline, never past it, and cuts what
// is due. Never destroyed: a wait may still end while the program's statics go.
class Vigia {
public:
    static Vigia &instancia() {
        static Vigia *vigia = new Vigia;
        return *vigia;
    }

    void sumar(const std::shared_ptr<Plazo> &plazo) {
        {
            const std::lock_guard<std::mutex> cierre(m_mutex);
            m_plazos.push_back(plazo);
        }
        m_cambio.notify_all();
    }

    // A deadline came nearer: the sleep is measured again. Taking the lock first means the thread
    // either has yet to read the deadlines or already sleeps, and then wakes.
    void avisar() {
        { const std::lock_guard<std::mutex> cierre(m_mutex); }
        m_cambio.notify_all();
    }

private:
    Vigia() {
        std::thread([this] { vigilar(); }).detach();
    }

    void vigilar() {
        std::unique_lock<std::mutex> cierre(m_mutex);
        // When it last asked to be woken: what it is late against once it runs; and how long the
        // scheduler had held this thread back by then, what the lateness may be excused by.
        Clock::time_point pedido = Clock::now();
        std::optional<Clock::duration> retenidoAntes = BoundedWait::heldBack();
        for (;;) {
            Clock::time_point proximo = Clock::time_point::max();
            const Clock::time_point ahora = Clock::now();
            const std::optional<Clock::duration> retenidoAhora = BoundedWait::heldBack();
            const Clock::duration retenido =
                retenidoAntes && retenidoAhora ? *retenidoAhora - *retenidoAntes : Clock::duration::zero();
            std::erase_if(m_plazos, [&](const std::weak_ptr<Plazo> &debil) {
                const std::shared_ptr<Plazo> plazo = debil.lock();
                if (!plazo) return true;
                proximo = std::min(proximo, plazo->cortarSiVencio(ahora, pedido, retenido));
                return false;
            });
            retenidoAntes = BoundedWait::heldBack();
            if (proximo == Clock::time_point::max()) {
                m_cambio.wait(cierre);
                pedido = Clock::now();
            } else {
                pedido = proximo;
                m_cambio.wait_until(cierre, pedido);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::vector<std::weak_ptr<Plazo>> m_plazos;
};

}  // namespace

Plazo::~Plazo() {
    if (m_fd >= 0) ::close(m_fd);
}

void Plazo::fijar(Clock::time_point fin) {
    bool antes;
    {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        if (m_terminado) return;
        antes = fin < m_fin;
        m_fin = fin;
        m_cortado = false;
        m_pedido = {};
        m_demora = {};
    }
    if (antes) Vigia::instancia().avisar();
}

void Plazo::mover(Clock::time_point fin) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (!m_cortado) m_fin = std::max(m_fin, fin);
}

void Plazo::vigilar(int fd) {
    const int copia = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = copia;
    // Cut for good already: the new connection goes the same way.
    if (m_terminado && m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

void Plazo::cortar() {
    {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_terminado = true;
        m_cortado = true;
        if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
    }
}

bool Plazo::terminado() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_terminado;
}

bool Plazo::cortado() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_cortado;
}

Clock::time_point Plazo::pedido() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_pedido;
}

Clock::duration Plazo::demora() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_demora;
}

Clock::time_point Plazo::cortarSiVencio(Clock::time_point ahora, Clock::time_point pedido,
                                        Clock::duration retenido) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (m_cortado || m_fin == Clock::time_point::max()) return Clock::time_point::max();
    if (m_fin > ahora) return m_fin;
    m_cortado = true;
    // Woken for a deadline set while it slept toward a later one: it was never asked past this one.
    m_pedido = std::min(pedido, m_fin);
    // Late only as far as its thread was kept from running, not by the wall clock: a wait's record
    // excuses what the machine did, never what the program did.
    m_demora = std::clamp(ahora - std::max(m_fin, pedido), Clock::duration::zero(),
                          std::max(retenido, Clock::duration::zero()));
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
    return Clock::time_point::max();
}

std::shared_ptr<Plazo> plazo() {
    auto nuevo = std::make_shared<Plazo>();
    Vigia::instancia().sumar(nuevo);
    return nuevo;
}

}  // namespace platform::printer::VigiaConexiones
