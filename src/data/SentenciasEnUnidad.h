#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace platform::db {
class Connection;
}

// How the data-changing statements run: alone or as a unit, and how their failures are told.
namespace SentenciasEnUnidad {

// A statement in the Jet dialect as the connection takes it: rewritten for a MySQL data source.
// The dialect is the connection's own: the local copy is a Jet file in either mode.
QString ParaLaConexion(const QString &sql, platform::db::Connection &conexion);

// A message of the ledgers, which never comes while this thread holds a transaction or a named lock
// (one person reading it would stall every other terminal): at once when nothing is held; inside a
// unit of Ejecutar that began with nothing held, once that unit has ended (the first message only,
// the failure that undid it); inside work a caller holds, once that work has ended, told by what
// ends it.
void Avisar(const QString &texto, int estilo);
// The failure in the error state, told through Avisar as the database gave it; it stays there for
// the caller's log line.
void MostrarError();
// " <number> description" of the failure in the error state, for the log.
QString TextoDelError();

// One statement through clsObjetoDB::Execute (translated, on ConexionPrincipal). A failure is
// shown to the user as Execute shows it and stays in the error state for the caller's log line.
bool EjecutarMostrandoError(const QString &sql);

// Statements through EjecutarMostrandoError, as one unit on ConexionPrincipal: the first that
// fails ends it and undoes the others.
bool EjecutarTodas(std::initializer_list<QString> sentencias);

// Steps that stay or go together on the connection: a savepoint in the caller's transaction, or
// a transaction of their own. A step answers false, or throws platform::VbError, with the failure
// in the error state; the steps before it are undone then. True when every step ran and was kept.
// False only when the unit undid its own steps: inside a caller's transaction that the failure
// ended as well (the server undoes the whole transaction at a deadlock), the failure is thrown as
// platform::VbError instead, and the caller's work is gone with it. The caller then sends nothing
// more as part of that transaction (a data source refuses it): it undoes it, or lets the failure
// go up to what began it.
bool Ejecutar(platform::db::Connection &conexion, std::initializer_list<std::function<bool()>> pasos);
// One step with no unit of its own, for a single statement, which undoes only itself when it fails:
// false, with the failure in the error state, when it answers false or throws platform::VbError.
bool EjecutarSolo(const std::function<bool()> &paso);
// The same on ConexionPrincipal, where clsObjetoDB::Execute runs; a failure that ended the caller's
// transaction is thrown likewise.
bool Ejecutar(std::initializer_list<std::function<bool()>> pasos);

// A step of a unit whose every step is tried, told by what it concerns.
struct Paso {
    // False, or platform::VbError, with the failure in the error state.
    std::function<bool()> hacer;
    // What the step concerns, before its failure's description ("Comprobante 12"); none: the
    // description alone.
    QString nombre = {};
};
// A statement run through clsObjetoDB::Execute, which shows nothing of its own.
Paso Sentencia(const QString &sql, const QString &nombre = {});
// The steps as one unit on ConexionPrincipal, each tried even after another failed (unless the
// server ended the transaction: what followed would be written on its own), kept only when none
// failed. Then, once the unit has ended, `avisar` is handed the failures (begin, steps, commit), each
// after what it concerns; it is not called when there are none. True when every step was kept.
// Inside a caller's transaction that a failure ended, that failure is thrown instead.
bool Ejecutar(const std::vector<Paso> &pasos, const std::function<void(const QStringList &fallas)> &avisar);

// The reads a unit does before its first change: a failure among them (platform::VbError) is kept
// in the error state and answered false, so the caller changes nothing.
bool Leer(const std::function<void()> &lecturas);

}  // namespace SentenciasEnUnidad
