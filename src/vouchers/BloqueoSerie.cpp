#include "vouchers/BloqueoSerie.h"

#include "data/BloqueoNombrado.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/HeldWork.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"

#include <map>
#include <utility>

namespace BloqueoSerie {

namespace {

using platform::db::Connection;
using platform::db::Recordset;

// Each database its own numbering: a copy on another database of the server never waits on it.
QString nombre(Connection &db2, const QString &tabla) {
    return data::BloqueoNombrado::nombreEnElServidor(db2, QStringLiteral("Tramvale.Numeracion.") + tabla);
}

thread_local Corrida *g_corrida = nullptr;

// The locks this thread took for a voucher of its own, outside what a run keeps, by connection and
// table: a voucher that rode on the run's lock finds none, and lets nothing go twice.
thread_local std::map<std::pair<const Connection *, QString>, int> t_propios;

// Gone from the server: told to it when the session that took it still lives.
void soltarAhora(Connection &db2, const QString &tabla, bool enLaSesion = true) {
    if (enLaSesion) {
        try {
            Recordset rs;
            rs.open(db2.syntax().releaseNamedLock(nombre(db2, tabla)), db2);
        } catch (const platform::VbError &) {
            // A lost connection releases the lock by itself.
        }
    }
    platform::db::HeldWork::namedLockReleased();
}

}  // namespace

bool Tomar(Connection &db2, const QString &tabla) {
    Corrida *corrida = g_corrida;
    if (corrida && corrida->m_conexion == &db2 && corrida->m_tabla == tabla &&
        corrida->m_sesion == db2.session())
        return true;
    const QString expresion = nombre(db2, tabla);
    // An engine without locks by name (a file) has nothing to take, hold or let go.
    if (expresion.isEmpty()) return true;
    if (!data::BloqueoNombrado::tomarEnTurno(db2, expresion)) return false;
    // Other copies wait on it: nobody is asked anything until it goes.
    platform::db::HeldWork::namedLockTaken();
    // One lock kept at a time: the one of another table or session goes, unless it still covers a
    // number its session's open transaction took (a group's first row): this one is then the
    // voucher's own, let go at its end.
    const Connection *guardada = corrida ? corrida->m_conexion : nullptr;
    const bool cubre = guardada && guardada->inTransaction() && corrida->m_sesion == guardada->session();
    if (corrida && !cubre) {
        Corrida::Liberar();
        corrida->m_conexion = &db2;
        corrida->m_tabla = tabla;
        corrida->m_sesion = db2.session();
        corrida->m_desde = std::chrono::steady_clock::now();
    } else {
        ++t_propios[{&db2, tabla}];
    }
    return true;
}

void Soltar(Connection &db2, const QString &tabla) {
    Corrida *corrida = g_corrida;
    if (corrida && corrida->m_conexion == &db2 && corrida->m_tabla == tabla) {
        if (corrida->m_sesion == db2.session() &&
            std::chrono::steady_clock::now() - corrida->m_desde < corrida->m_plazo)
            return;
        corrida->m_conexion = nullptr;
        soltarAhora(db2, tabla);
        return;
    }
    // A voucher that rode on the run's lock after the run let it go has nothing to let go.
    const auto propio = t_propios.find({&db2, tabla});
    if (propio == t_propios.end()) return;
    if (--propio->second == 0) t_propios.erase(propio);
    soltarAhora(db2, tabla);
}

platform::VbError SinNumeracion(const QString &tabla) {
    // As any lock, it ends in moments.
    return platform::VbError(
        platform::db::ErrorCode::RecordLocked,
        QStringLiteral("No se pudo tomar la numeración de ") + tabla +
            QStringLiteral(": otra terminal la está usando. Intente nuevamente en unos "
                           "instantes; si el mensaje se repite, verifique que ninguna otra "
                           "terminal esté detenida generando comprobantes."));
}

Corrida::Corrida(std::chrono::milliseconds plazo) : m_plazo(plazo) {
    if (!g_corrida) g_corrida = this;
}

Corrida::~Corrida() {
    if (g_corrida != this) return;
    Liberar();
    g_corrida = nullptr;
}

void Corrida::Liberar() {
    Corrida *corrida = g_corrida;
    if (!corrida || !corrida->m_conexion) return;
    Connection &db2 = *corrida->m_conexion;
    corrida->m_conexion = nullptr;
    // Another session no longer holds it.
    soltarAhora(db2, corrida->m_tabla, corrida->m_sesion == db2.session());
}

}  // namespace BloqueoSerie
