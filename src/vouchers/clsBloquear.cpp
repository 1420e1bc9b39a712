#include "vouchers/clsBloquear.h"

#include "common/ConsultasComunes.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"
#include "vouchers/ConflictoDeBloqueo.h"
#include "vouchers/ServirEventos.h"

namespace {

platform::db::Connection &conexion() {
    return *mMainTramvale::Sesion().ConexionPrincipal;
}

void deshacer() {
    try {
        if (conexion().inTransaction()) conexion().rollbackTrans();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

}  // namespace

bool clsBloquear::Bloquear() {
    for (int intento = 1; intento <= Intentos; ++intento) {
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
            return true;
        } catch (const platform::VbError &e) {
            deshacer();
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
