/*
 * Implements a database-wide lock as an open transaction: Bloquear writes one row and returns
 * without committing, and Desbloquear commits. Work done on the same connection in between belongs
 * to that transaction and is committed with it.
 */
#include "vouchers/clsBloquear.h"

#include "common/ConsultasComunes.h"
#include "platform/db/Connection.h"
#include "platform/db/LockWait.h"
#include "session/EstadoSesion.h"
#include "vouchers/ConflictoDeBloqueo.h"
#include "vouchers/ServirEventos.h"

namespace {

platform::db::Connection &conexion() {
    return *mMainTramvale::Sesion().ConexionPrincipal;
}

// A failed rollback is recorded and not thrown, so Bloquear can still go on to its retry or its
// false. The check covers a beginTrans that itself failed.
void deshacer() {
    try {
        if (conexion().inTransaction()) conexion().rollbackTrans();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

}  // namespace

bool clsBloquear::Bloquear() {
    // The tries share one bound: each alone may wait the whole of it.
    const platform::db::LockWait::Operation espera;
    for (int intento = 1; intento <= Intentos && !espera.exhausted(); ++intento) {
        try {
            conexion().beginTrans();
            // The update holds the row until the commit.
            if (consultas::primerValor(
                    QStringLiteral("SELECT Numerador FROM xNumeradores WHERE LockedText = 'BLOQUEO'")))
                conexion().execute(
                    QStringLiteral("UPDATE xNumeradores SET Numerador = 1 WHERE LockedText = 'BLOQUEO'"));
            else
                conexion().execute(
                    QStringLiteral("INSERT INTO xNumeradores (LockedText, Numerador) VALUES ('BLOQUEO', 1)"));
            // The transaction stays open here on purpose; ending it would release the row.
            return true;
        } catch (const platform::VbError &e) {
            deshacer();
            // Set after the rollback, so the error that stopped the attempt is recorded last.
            platform::ErrorState::set(e);
            if (!EsConflictoDeBloqueo(e)) return false;
            ServirEventos();
        }
    }
    return false;
}

bool clsBloquear::Desbloquear() {
    conexion().commitTrans();
    return true;
}
