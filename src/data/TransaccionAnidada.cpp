#include "data/TransaccionAnidada.h"

#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

using platform::VbError;
using platform::db::Connection;
using platform::db::Dialect;

// Nested units on one thread need names of their own; the depth gives them.
thread_local int profundidadMySql = 0;

// The connections whose transaction a unit began, each with what waits for its end.
struct Pendientes {
    Connection *conexion;
    std::vector<std::function<void()>> acciones;
};
thread_local std::vector<Pendientes> pendientes;

// On a data source the caller may have opened the transaction with a "BEGIN" statement, which the
// connection itself does not see: the server tells.
bool servidorEnTransaccion(Connection &conexion) {
    const platform::db::QueryResult r = conexion.driver().query(QStringLiteral("SELECT @@in_transaction"));
    return !r.rows.empty() && !r.rows.front().empty() && r.rows.front().front().toInt() == 1;
}

bool enTransaccionMySql(Connection &conexion) {
    return conexion.inTransaction() || servidorEnTransaccion(conexion);
}

}  // namespace

// SQLite nests Connection transactions as savepoints by itself; MySQL needs them spelled out.
TransaccionAnidada::TransaccionAnidada(Connection &conexion) : m_conexion(conexion) {
    if (conexion.dialect() == Dialect::MySql && enTransaccionMySql(conexion)) {
        m_forma = Forma::PuntoDeGuardado;
        m_punto = QStringLiteral("tramvale_unidad_%1").arg(profundidadMySql + 1);
        conexion.execute(QStringLiteral("SAVEPOINT ") + m_punto);
        ++profundidadMySql;
    } else {
        m_exterior = conexion.dialect() == Dialect::MySql || !conexion.inTransaction();
        conexion.beginTrans();
        if (m_exterior) pendientes.push_back({&conexion, {}});
    }
    m_abierta = true;
}

void TransaccionAnidada::terminar() {
    if (!m_exterior) return;
    m_exterior = false;
    const auto propias = std::find_if(pendientes.rbegin(), pendientes.rend(),
                                      [this](const Pendientes &p) { return p.conexion == &m_conexion; });
    if (propias == pendientes.rend()) return;
    std::vector<std::function<void()>> acciones = std::move(propias->acciones);
    pendientes.erase(std::next(propias).base());
    for (const auto &accion : acciones) accion();
}

TransaccionAnidada::~TransaccionAnidada() {
    if (m_abierta) deshacer();
}

void TransaccionAnidada::confirmar() {
    assert(m_abierta);
    if (m_forma == Forma::PuntoDeGuardado) {
        m_conexion.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_punto);
        --profundidadMySql;
    } else {
        m_conexion.commitTrans();
    }
    m_abierta = false;
    terminar();
}

bool TransaccionAnidada::deshacer() {
    if (!m_abierta) return true;
    m_abierta = false;
    try {
        if (m_forma == Forma::PuntoDeGuardado) {
            --profundidadMySql;
            m_conexion.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_punto);
            m_conexion.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_punto);
        } else {
            m_conexion.rollbackTrans();
        }
        terminar();
        return true;
    } catch (const VbError &) {
        // The savepoint went with the transaction the server ended; the caller reads the failure
        // that brought us here, not this one.
        terminar();
        return false;
    }
}

void AlTerminarLaTransaccion(Connection &conexion, std::function<void()> accion) {
    const auto propias = std::find_if(pendientes.rbegin(), pendientes.rend(),
                                      [&conexion](const Pendientes &p) { return p.conexion == &conexion; });
    if (propias == pendientes.rend()) {
        accion();
        return;
    }
    propias->acciones.push_back(std::move(accion));
}

bool TransaccionAbierta(Connection &conexion) {
    if (conexion.dialect() != Dialect::MySql) return conexion.inTransaction();
    try {
        return servidorEnTransaccion(conexion);
    } catch (const VbError &) {
        return false;  // a lost connection took its transaction with it
    }
}

void PasarPorAlto(const VbError &falla, Connection *transaccion) {
    platform::ErrorState::set(falla);
    if (transaccion && !TransaccionAbierta(*transaccion)) throw falla;
}

bool EjecutarPasandoPorAlto(const QString &sql, Connection *transaccion) {
    if (ObjetoDB().Execute(sql, false)) return true;
    const VbError falla(platform::ErrorState::number(), platform::ErrorState::description());
    PasarPorAlto(falla, transaccion);
    mMainTramvale::MsgBoxTraducido(falla.description(), platform::MsgStyle::Exclamation);
    return false;
}
