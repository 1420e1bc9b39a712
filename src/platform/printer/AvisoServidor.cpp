#include "platform/printer/AvisoServidor.h"

#include "platform/db/BoundedWait.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <mutex>
#include <thread>

namespace platform::printer::AvisoServidor {

namespace {

std::mutex g_mutex;
Aviso g_aviso;
QStringList g_rechazadas;
bool g_cerrado = false;
std::thread::id g_cerradoDesde;

void decirAqui(const QString &texto) {
    Aviso aviso;
    {
        const std::lock_guard<std::mutex> cierre(g_mutex);
        aviso = g_aviso;
    }
    if (aviso) aviso(texto);
}

}  // namespace

void establecer(Aviso aviso) {
    const std::lock_guard<std::mutex> cierre(g_mutex);
    g_aviso = std::move(aviso);
}

void decir(const QString &texto) {
    // The log writes to the program's databases, which belong to its main thread: the line waits
    // for that thread's loop, even when said there (from a destructor while an error unwinds).
    // With no application (the program ending) nothing may write to them any more. Once the
    // program closed this on its way out, another thread does not even look at the application.
    const std::lock_guard<std::mutex> cierre(g_mutex);
    QCoreApplication *aplicacion =
        g_cerrado && std::this_thread::get_id() != g_cerradoDesde ? nullptr : QCoreApplication::instance();
    if (aplicacion)
        QMetaObject::invokeMethod(
            aplicacion,
            [texto] {
                // A wait serving the windows refuses every statement: the line is posted again once
                // the waits end, never written from their end, which may come inside a transaction.
                if (platform::db::BoundedWait::serving())
                    platform::db::BoundedWait::afterWaits([texto] { decir(texto); });
                else
                    decirAqui(texto);
            },
            Qt::QueuedConnection);
    else
        qWarning().noquote() << texto;
}

void cerrar() {
    const std::lock_guard<std::mutex> cierre(g_mutex);
    g_cerrado = true;
    g_cerradoDesde = std::this_thread::get_id();
}

void rechazada(const QString &mensaje) {
    {
        const std::lock_guard<std::mutex> cierre(g_mutex);
        g_rechazadas << mensaje;
    }
    decir(mensaje);
}

QStringList tomarRechazadas() {
    const std::lock_guard<std::mutex> cierre(g_mutex);
    return std::exchange(g_rechazadas, {});
}

}  // namespace platform::printer::AvisoServidor
