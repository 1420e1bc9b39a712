/*
 * Gives a test print server a made-up host name by putting a resolver in the program and naming
 * that host as the CUPS server. A lookup of the name is counted, held while the test keeps it
 * silent, then answered with the server's socket; other names are resolved as usual.
 */
#include "support/NombreServidorPrueba.h"

#include "platform/printer/DireccionServidor.h"
#include "support/NombrePropio.h"

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

namespace {

// Never one an earlier lookup of this process found: what it found would be kept.
QByteArray nombreNuevo() {
    static std::atomic<int> nombres{0};
    return NombrePropio(QStringLiteral("impresion-prueba")).toUtf8() + '-' + QByteArray::number(++nombres);
}

}  // namespace

struct NombreServidorPrueba::Estado {
    std::mutex mutex;
    std::condition_variable cambio;
    QByteArray ruta;
    bool callado = false;
    int busquedas = 0;
};

// The resolver captures the state and the name by value, not this object, so a lookup still
// waiting can outlive it.
NombreServidorPrueba::NombreServidorPrueba(const ServidorIppPrueba &servidor)
    : m_estado(std::make_shared<Estado>()), m_nombre(nombreNuevo()), m_servidorAnterior(cupsServer()) {
    m_estado->ruta = servidor.ruta();
    platform::printer::DireccionServidor::establecerResolutor(
        [estado = m_estado, nombre = m_nombre](const QByteArray &buscado,
                                               const QByteArray &servicio) -> http_addrlist_t * {
            if (buscado != nombre)
                return httpAddrGetList(buscado.constData(), AF_UNSPEC, servicio.constData());
            std::unique_lock<std::mutex> cierre(estado->mutex);
            // Counted before the wait, so a test can see that a lookup has arrived while it is
            // still held.
            ++estado->busquedas;
            // Never, as the program sees it: a program that waits on is failed by its test, not hung.
            estado->cambio.wait_for(cierre, std::chrono::seconds(15), [&] { return !estado->callado; });
            return httpAddrGetList(estado->ruta.constData(), AF_LOCAL, "0");
        });
    cupsSetServer(m_nombre.constData());
}

// Held lookups are let go first, so none sits out its 15 seconds. CUPS keeps the server name per
// thread, so this must run on the thread that built the object.
NombreServidorPrueba::~NombreServidorPrueba() {
    responder();
    platform::printer::DireccionServidor::establecerResolutor(nullptr);
    cupsSetServer(m_servidorAnterior.constData());
}

void NombreServidorPrueba::callar() {
    const std::lock_guard<std::mutex> cierre(m_estado->mutex);
    m_estado->callado = true;
}

void NombreServidorPrueba::responder() {
    {
        const std::lock_guard<std::mutex> cierre(m_estado->mutex);
        m_estado->callado = false;
    }
    // Notified with the mutex released, so a woken lookup can take it at once.
    m_estado->cambio.notify_all();
}

int NombreServidorPrueba::busquedas() const {
    const std::lock_guard<std::mutex> cierre(m_estado->mutex);
    return m_estado->busquedas;
}

}  // namespace testsupport
