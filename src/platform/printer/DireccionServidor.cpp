#include "platform/printer/DireccionServidor.h"

#include "platform/printer/ConexionCups.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::printer::DireccionServidor {

namespace {

// What is known of one server's name: the addresses last found, and the lookup under way.
struct Nombre {
    http_addrlist_t *conocida = nullptr;
    int puerto = 0;
    // Counts the lookups ended, so a wait knows when the one it waits for ended.
    int terminadas = 0;
    bool enCurso = false;
};

// What the lookups share. Never destroyed: a lookup's thread, which nothing waits for, may end
// after the program's statics went.
struct Compartido {
    std::mutex mutex;
    std::condition_variable cambio;
    std::map<QByteArray, Nombre> nombres;
    Resolutor resolutor;
};

Compartido &compartido() {
    static auto *const compartido = new Compartido;
    return *compartido;
}

http_addrlist_t *resolver(const QByteArray &nombre, const QByteArray &servicio) {
    Resolutor resolutor;
    {
        const std::lock_guard<std::mutex> cierre(compartido().mutex);
        resolutor = compartido().resolutor;
    }
    if (resolutor) return resolutor(nombre, servicio);
    return httpAddrGetList(nombre.constData(), AF_UNSPEC, servicio.constData());
}

// On a thread of its own, which the program never waits for past a wait's bound.
void empezarBusqueda(const QByteArray &servidor, int puerto) {
    std::thread([servidor, puerto] {
        http_addrlist_t *hallada = resolver(servidor, QByteArray::number(puerto));
        Compartido &c = compartido();
        {
            const std::lock_guard<std::mutex> cierre(c.mutex);
            Nombre &nombre = c.nombres[servidor];
            if (hallada) {
                httpAddrFreeList(nombre.conocida);
                nombre.conocida = hallada;
            }
            nombre.enCurso = false;
            ++nombre.terminadas;
        }
        c.cambio.notify_all();
    }).detach();
}

}  // namespace

http_addrlist_t *buscar(const QByteArray &servidor, int puerto, ConexionCups::Espera &espera) {
    // A local socket is named by its path: nothing to look up.
    if (servidor.startsWith('/')) return httpAddrGetList(servidor.constData(), AF_LOCAL, "0");
    Compartido &c = compartido();
    std::unique_lock<std::mutex> cierre(c.mutex);
    int terminadas;
    {
        Nombre &nombre = c.nombres[servidor];
        if (puerto > 0 || nombre.puerto == 0) nombre.puerto = puerto > 0 ? puerto : ippPort();
        if (!nombre.enCurso) {
            nombre.enCurso = true;
            empezarBusqueda(servidor, nombre.puerto);
        }
        // Known already: used at once, the lookup only refreshes it for the calls after this one.
        if (nombre.conocida) return httpAddrCopyList(nombre.conocida);
        terminadas = nombre.terminadas;
    }
    for (;;) {
        const Nombre &nombre = c.nombres[servidor];
        if (nombre.terminadas != terminadas) return httpAddrCopyList(nombre.conocida);
        if (espera.cortada()) return nullptr;
        const std::chrono::milliseconds paso = espera.paso(std::chrono::milliseconds::max());
        if (paso.count() == 0) return nullptr;
        c.cambio.wait_for(cierre, paso);
    }
}

void despertar() {
    Compartido &c = compartido();
    { const std::lock_guard<std::mutex> cierre(c.mutex); }
    c.cambio.notify_all();
}

void establecerResolutor(Resolutor resolutor) {
    const std::lock_guard<std::mutex> cierre(compartido().mutex);
    compartido().resolutor = std::move(resolutor);
}

}  // namespace platform::printer::DireccionServidor
