#include "data/BloqueoNombrado.h"

#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/HeldWork.h"
#include "platform/db/LockWait.h"
#include "platform/runtime/ErrorState.h"

#include <chrono>
#include <future>
#include <utility>

namespace data {

namespace {
// How often a wait for the server's answer looks up to keep the windows painted.
constexpr auto Vistazo = std::chrono::milliseconds(20);
BloqueoNombrado::Observador &observador() {
    static BloqueoNombrado::Observador o;
    return o;
}

QString pedido(platform::db::Connection &conexion, const QString &expresion, const QString &segundos) {
    return conexion.syntax().takeNamedLock(expresion, segundos);
}

bool tomadoSegun(const platform::db::QueryResult &r) {
    return !r.rows.empty() && !r.rows.front().empty() && r.rows.front().front().toInt() == 1;
}

bool pedir(platform::db::Connection &conexion, const QString &sql) {
    conexion.reportStatement(sql);
    return tomadoSegun(conexion.driver().query(sql));
}
}  // namespace

QString BloqueoNombrado::nombreEnElServidor(platform::db::Connection &conexion, const QString &nombre) {
    const QString expresion = conexion.syntax().namedLock(nombre);
    if (observador() && !expresion.isEmpty()) observador()(expresion);
    return expresion;
}

void BloqueoNombrado::observar(Observador o) {
    observador() = std::move(o);
}

BloqueoNombrado::BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre) {
    if (!tomar(conexion, nombre, std::nullopt))
        throw platform::VbError(platform::db::ErrorCode::ProviderFailure,
                                QString::fromUtf8(platform::db::ErrorCode::LockedText) +
                                    QStringLiteral(" (") + nombre + QStringLiteral(")"));
}

BloqueoNombrado::BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre,
                                 SinExigir sinExigir) {
    tomar(conexion, nombre, sinExigir.esperaSegundos);
}

bool BloqueoNombrado::tomarEnTurno(platform::db::Connection &conexion, const QString &expresion) {
    // An engine without locks by name: nothing to send.
    if (expresion.isEmpty()) return true;
    if (pedir(conexion, pedido(conexion, expresion, QStringLiteral("0")))) return true;
    namespace LockWait = platform::db::LockWait;
    LockWait::Statement espera;
    const int limite = LockWait::limitMs();
    if (!espera.again(limite)) return false;
    // The server serves the sessions that wait for a lock in the order they came, but a wait cut
    // into short tries would go to the back at each try, and a copy could wait for ever behind
    // later ones. So the one wait runs on another thread, on this connection, which nothing here
    // touches meanwhile (a statement of the windows served is refused), while this thread shows
    // the wait and keeps the windows painted. The server ends it at the bound.
    const QString sql =
        pedido(conexion, expresion, QString::number(espera.remaining(limite) / 1000.0, 'f', 3));
    conexion.reportStatement(sql);
    platform::db::Driver &motor = conexion.driver();
    std::future<bool> tomado =
        std::async(std::launch::async, [&motor, &sql] { return tomadoSegun(motor.query(sql)); });
    while (tomado.wait_for(Vistazo) != std::future_status::ready)
        if (!espera.again(limite)) {
            // The bound is this wait's own, not only what the server was told when the request left:
            // at the deadline the server is asked to end it (nothing waits here past that but its
            // answer), and a request it ended so did not take the lock.
            motor.cancelRunning();
            try {
                return tomado.get();
            } catch (const platform::VbError &e) {
                using platform::db::ErrorTranslation::Failure;
                if (e.number() == platform::db::ErrorTranslation::number(Failure::ConnectionLost)) throw;
                return false;
            }
        }
    const bool tomo = tomado.get();
    // The server's own wait ends at the bound it was told: not taken is the wait's end, not an answer.
    if (!tomo) espera.outlasted();
    return tomo;
}

// False only when another session kept the lock past the wait.
bool BloqueoNombrado::tomar(platform::db::Connection &conexion, const QString &nombre,
                            std::optional<int> esperaSegundos) {
    const QString expresion = nombreEnElServidor(conexion, nombre);
    if (expresion.isEmpty()) return true;
    const bool tomado = esperaSegundos ? tomadoSegun(conexion.driver().query(
                                             pedido(conexion, expresion, QString::number(*esperaSegundos))))
                                       : tomarEnTurno(conexion, expresion);
    if (!tomado) return false;
    m_conexion = &conexion;
    m_nombre = nombre;
    platform::db::HeldWork::namedLockTaken();
    return true;
}

BloqueoNombrado::~BloqueoNombrado() {
    if (liberar()) platform::db::HeldWork::namedLockDropped();
}

void BloqueoNombrado::soltar() {
    // Only now: what was kept for the end of the work is told once nobody waits on the lock.
    if (liberar()) platform::db::HeldWork::namedLockReleased();
}

bool BloqueoNombrado::liberar() {
    if (!m_conexion) return false;
    platform::db::Connection &conexion = *std::exchange(m_conexion, nullptr);
    try {
        conexion.driver().query(conexion.syntax().releaseNamedLock(nombreEnElServidor(conexion, m_nombre)));
    } catch (const platform::VbError &) {
        // A connection that broke has lost its locks with it.
    }
    return true;
}

}  // namespace data
