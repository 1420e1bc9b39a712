#include "data/BloqueoNombrado.h"

#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/HeldWork.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"

#include <cassert>
#include <utility>

namespace data {

namespace {
constexpr int EsperaSegundos = 10;
// The first 16 hexadecimal digits of SHA-256: one name for each database a server could hold.
constexpr int LargoResumen = 16;
constexpr int LargoMaximo = 64;

BloqueoNombrado::Observador &observador() {
    static BloqueoNombrado::Observador o;
    return o;
}
}  // namespace

QString BloqueoNombrado::nombreEnElServidor(const QString &nombre) {
    // The program's own names leave room for the digest and its dot.
    assert(nombre.size() <= LargoMaximo - LargoResumen - 1);
    const QString expresion = QStringLiteral("CONCAT(LEFT(SHA2(DATABASE(), 256), ") +
                              QString::number(LargoResumen) + QStringLiteral("), '.', ") +
                              platform::db::SqlQuote::text(nombre) + QStringLiteral(")");
    if (observador()) observador()(expresion);
    return expresion;
}

void BloqueoNombrado::observar(Observador o) {
    observador() = std::move(o);
}

BloqueoNombrado::BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre) {
    if (!tomar(conexion, nombre, EsperaSegundos))
        throw platform::VbError(platform::db::ErrorCode::ProviderFailure,
                                QString::fromUtf8(platform::db::ErrorCode::LockedText) +
                                    QStringLiteral(" (") + nombre + QStringLiteral(")"));
}

BloqueoNombrado::BloqueoNombrado(platform::db::Connection &conexion, const QString &nombre,
                                 SinExigir sinExigir) {
    tomar(conexion, nombre, sinExigir.esperaSegundos);
}

// False only when another session kept the lock past the wait.
bool BloqueoNombrado::tomar(platform::db::Connection &conexion, const QString &nombre, int esperaSegundos) {
    if (conexion.dialect() != platform::db::Dialect::MySql) return true;
    const platform::db::QueryResult r =
        conexion.driver().query(QStringLiteral("SELECT GET_LOCK(") + nombreEnElServidor(nombre) +
                                QStringLiteral(", ") + QString::number(esperaSegundos) + QStringLiteral(")"));
    const bool tomado = !r.rows.empty() && !r.rows.front().empty() && r.rows.front().front().toInt() == 1;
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
        conexion.driver().query(QStringLiteral("SELECT RELEASE_LOCK(") + nombreEnElServidor(m_nombre) +
                                QStringLiteral(")"));
    } catch (const platform::VbError &) {
        // A connection that broke has lost its locks with it.
    }
    return true;
}

}  // namespace data
