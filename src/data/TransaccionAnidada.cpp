#include "data/TransaccionAnidada.h"

#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/ServerAnswers.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace {

using platform::VbError;
using platform::db::Connection;
using platform::db::Dialect;

// Nested units on one thread need names of their own; the depth gives them.
thread_local int profundidadMySql = 0;

// The connections whose transaction a unit began.
struct Pendientes {
    Connection *conexion;
    int anidadas = 0;       // units open inside the one that began the transaction
    bool enteras = false;   // an UnidadesEnteras lives
    bool deshecha = false;  // a unit inside ended the transaction
};
thread_local std::vector<Pendientes> pendientes;

Pendientes *pendientesDe(const Connection &conexion) {
    const auto propias = std::find_if(pendientes.rbegin(), pendientes.rend(),
                                      [&conexion](const Pendientes &p) { return p.conexion == &conexion; });
    return propias == pendientes.rend() ? nullptr : &*propias;
}

}  // namespace

// SQLite nests Connection transactions as savepoints by itself; MySQL needs them spelled out.
TransaccionAnidada::TransaccionAnidada(Connection &conexion) : m_conexion(conexion) {
    Pendientes *exterior = pendientesDe(conexion);
    const bool mySql = conexion.dialect() == Dialect::MySql;
    if (mySql && exterior && exterior->enteras && exterior->anidadas == 0 && !exterior->deshecha &&
        conexion.inTransaction()) {
        m_forma = Forma::Entera;
    } else if (mySql && EnTransaccion(conexion)) {
        m_forma = Forma::PuntoDeGuardado;
        m_punto = QStringLiteral("tramvale_unidad_%1").arg(profundidadMySql + 1);
        conexion.execute(conexion.syntax().savepoint(m_punto));
        ++profundidadMySql;
    } else {
        m_exterior = mySql || !conexion.inTransaction();
        conexion.beginTrans();
        if (m_exterior) pendientes.push_back({&conexion});
    }
    if (!m_exterior && exterior) {
        ++exterior->anidadas;
        m_contada = true;
    }
    m_abierta = true;
}

void TransaccionAnidada::salir() {
    if (!m_contada) return;
    m_contada = false;
    if (Pendientes *exterior = pendientesDe(m_conexion)) --exterior->anidadas;
}

void TransaccionAnidada::terminar() {
    if (!m_exterior) return;
    m_exterior = false;
    const auto propias = std::find_if(pendientes.rbegin(), pendientes.rend(),
                                      [this](const Pendientes &p) { return p.conexion == &m_conexion; });
    if (propias != pendientes.rend()) pendientes.erase(std::next(propias).base());
}

TransaccionAnidada::~TransaccionAnidada() {
    if (m_abierta) deshacer();
}

void TransaccionAnidada::confirmar() {
    assert(m_abierta);
    if (m_forma == Forma::PuntoDeGuardado) {
        m_conexion.execute(m_conexion.syntax().releaseSavepoint(m_punto));
        --profundidadMySql;
    } else if (m_forma == Forma::Propia) {
        // A commit with nothing left to commit must not pass for one.
        const Pendientes *propias = m_exterior ? pendientesDe(m_conexion) : nullptr;
        if (propias && propias->deshecha) throw platform::db::ErrorTranslation::transactionUndone();
        m_conexion.commitTrans();
    }
    // An Entera unit's statements stay in the transaction of the unit around it.
    m_abierta = false;
    salir();
    terminar();
}

bool TransaccionAnidada::deshacer() {
    if (!m_abierta) return true;
    m_abierta = false;
    salir();
    try {
        if (m_forma == Forma::Entera) {
            // The work of the unit around it goes too, which its caller undoes in any case.
            if (Pendientes *exterior = pendientesDe(m_conexion)) exterior->deshecha = true;
            m_conexion.rollbackTrans();
            return false;
        }
        if (m_forma == Forma::PuntoDeGuardado) {
            --profundidadMySql;
            m_conexion.execute(m_conexion.syntax().rollbackToSavepoint(m_punto));
            m_conexion.execute(m_conexion.syntax().releaseSavepoint(m_punto));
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

UnidadesEnteras::UnidadesEnteras(Connection &conexion) : m_conexion(conexion) {
    if (Pendientes *exterior = pendientesDe(conexion)) m_antes = std::exchange(exterior->enteras, true);
}

UnidadesEnteras::~UnidadesEnteras() {
    if (Pendientes *exterior = pendientesDe(m_conexion)) exterior->enteras = m_antes;
}

void AlTerminarLaTransaccion(Connection &conexion, std::function<void()> accion) {
    conexion.whenTransactionEnds(std::move(accion));
}

// On a data source the caller may have opened the transaction with a "BEGIN" statement, which the
// connection follows as well; a file's connection sees that one by itself.
bool EnTransaccion(Connection &conexion) {
    if (conexion.inTransaction()) return true;
    return conexion.dialect() == Dialect::MySql && platform::db::transactionOpen(conexion);
}

bool TransaccionAbierta(Connection &conexion) {
    try {
        return platform::db::transactionOpen(conexion);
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
