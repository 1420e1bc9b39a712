/*
 * Hands the opening of a connection to one background thread, created at the first call. The
 * caller queues a task and blocks until it has run, so what the task captures by reference stays
 * alive meanwhile. A mutex guards the queue and the end flag.
 */
#include "support/OtraTerminal.h"

#include "platform/db/Connection.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace testsupport {

namespace {

// The other terminals' thread: it only opens their connections, and stays, so no thread of the
// test program ever takes its place as their owner.
class HiloDeOtrasTerminales {
public:
    HiloDeOtrasTerminales() : m_hilo([this] { servir(); }) {}
    ~HiloDeOtrasTerminales() {
        {
            const std::lock_guard lock(m_mutex);
            m_fin = true;
        }
        m_aviso.notify_one();
        m_hilo.join();
    }

    void correr(const std::function<void()> &tarea) {
        std::packaged_task<void()> paquete(tarea);
        std::future<void> hecho = paquete.get_future();
        {
            const std::lock_guard lock(m_mutex);
            m_tareas.push_back(std::move(paquete));
        }
        m_aviso.notify_one();
        // Waits for the task and rethrows here what it threw.
        hecho.get();
    }

private:
    void servir() {
        for (;;) {
            std::packaged_task<void()> tarea;
            {
                std::unique_lock lock(m_mutex);
                m_aviso.wait(lock, [this] { return m_fin || !m_tareas.empty(); });
                // The end flag alone does not stop the loop: tasks still queued run first.
                if (m_tareas.empty()) return;
                tarea = std::move(m_tareas.front());
                m_tareas.pop_front();
            }
            tarea();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_aviso;
    std::deque<std::packaged_task<void()>> m_tareas;
    bool m_fin = false;
    // Declared last: the thread starts using the members above at once, so they must already be
    // built.
    std::thread m_hilo;
};

}  // namespace

void AbrirComoOtraTerminal(platform::db::Connection &conexion, const QString &textoConexion) {
    static HiloDeOtrasTerminales hilo;
    hilo.correr([&] { conexion.open(textoConexion); });
}

}  // namespace testsupport
