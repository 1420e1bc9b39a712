/*
 * Runs a list of steps inside one transaction of the shared ObjetoDB() object and ends it before
 * the caller hears of failures. A step fails by returning false or by throwing VbError, and both
 * are read back as text from the global error state. The list of failures alone then decides
 * between commit and rollback.
 */
#include "data/UnidadDeSentencias.h"

#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/clsObjetoDB.h"
#include "platform/runtime/ErrorState.h"

namespace UnidadDeSentencias {

using platform::VbError;
namespace ErrorState = platform::ErrorState;

Paso Sentencia(const QString &sql, const QString &nombre) {
    return {[sql] { return ObjetoDB().Execute(sql, false); }, nombre};
}

bool Ejecutar(const std::vector<Paso> &pasos, const std::function<void(const QStringList &fallas)> &avisar) {
    clsObjetoDB &db = ObjetoDB();
    QStringList fallas;
    bool abierta = false;
    try {
        db.BeginTrans();
        // Stays false when BeginTrans throws, so the handler below does not roll back a
        // transaction that never began.
        abierta = true;
        for (const Paso &paso : pasos) {
            // Without this, a step returning false with no error set would be reported with the
            // description an earlier failure left.
            ErrorState::clear();
            bool hecho = false;
            try {
                hecho = paso.hacer();
            } catch (const VbError &e) {
                ErrorState::set(e);
            }
            if (hecho) continue;
            const QString causa = ErrorState::description();
            fallas << (paso.nombre.isEmpty() ? causa : paso.nombre + QStringLiteral(": ") + causa);
            // The server ended the transaction: what followed would be written on its own.
            if (!TransaccionAbierta(data::ConexionPrincipalAbierta())) break;
        }
        if (fallas.isEmpty())
            db.CommitTrans();
        else
            db.RollbackTrans();
        // Not reached when the commit throws: the handler then still tries the rollback.
        abierta = false;
    } catch (const VbError &e) {
        ErrorState::set(e);
        if (abierta) {
            try {
                db.RollbackTrans();
            } catch (const VbError &otro) {
                ErrorState::set(otro);
            }
        }
        // A refused step says why nothing stayed better than the undo that followed it.
        if (fallas.isEmpty()) fallas << e.description();
    }
    if (fallas.isEmpty()) return true;
    avisar(fallas);
    return false;
}

}  // namespace UnidadDeSentencias
