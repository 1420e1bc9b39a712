/*
 * Answers questions about a database by opening a select over the whole table: the open, or the
 * fields it brings, gives the answer. The probes turn a VbError into false and clear the global
 * error state, so false does not tell a missing table from a failing query. Relations are handled
 * apart, on the file itself.
 */
#include "data/basDAO.h"

#include "data/ConexionPrincipal.h"
#include "data/QuitarClavesForaneas.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "session/AvisoEspera.h"

#include <memory>

namespace basDAO {

using platform::VbError;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

namespace {

std::unique_ptr<Recordset> abrirTabla(platform::db::Connection *conexion, const QString &tabla,
                                      CursorType cursor, LockType bloqueo) {
    if (!conexion) data::FaltaObjeto();
    auto rs = std::make_unique<Recordset>();
    rs->open("SELECT * FROM " + tabla, *conexion, cursor, bloqueo);
    return rs;
}

}  // namespace

bool ExisteCampo(platform::db::Connection *Conexion, const QString &Tabla, const QString &Campo) {
    mMainTramvale::MostrarDetalleEspera("(Chequeando Campo " + Tabla + "." + Campo + ")");
    const QString campo = Campo.toLower();
    bool existe = false;
    try {
        auto rs = abrirTabla(Conexion, Tabla, CursorType::Dynamic, LockType::Optimistic);
        // Only the column list is read, so a table without rows answers too; "CODIGO" matches a
        // field "Codigo".
        for (int i = 0; i < rs->fieldCount() && !existe; ++i) existe = rs->field(i).name().toLower() == campo;
    } catch (const VbError &) {
        platform::ErrorState::clear();
        existe = false;
    }
    platform::serveEvents();
    platform::serveEvents();
    return existe;
}

bool ExisteTabla(platform::db::Connection *Conexion, const QString &Tabla) {
    // An error still pending from earlier work is lost here even when the table exists: read it
    // before calling.
    platform::ErrorState::clear();
    try {
        // The recordset is a temporary, released at the end of this statement. The name goes in
        // lower case, whereas ExisteCampo sends it as given.
        abrirTabla(Conexion, Tabla.toLower(), CursorType::Static, LockType::ReadOnly);
        return true;
    } catch (const VbError &) {
        platform::ErrorState::clear();
        return false;
    }
}

// The stand-in files keep their relations as foreign keys in the table definitions: only the text
// of each definition changes.
void EliminarRelaciones(const QString &Ruta, const QString &) {
    platform::db::rewriteJetTables(platform::Paths::resolve(Ruta), data::QuitarClavesForaneas);
}

}  // namespace basDAO
