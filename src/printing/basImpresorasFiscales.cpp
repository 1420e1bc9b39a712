/*
 * Brings the table of fiscal printers up to date in two stages: it renames two models in place,
 * then adds those of kImpresoras whose name is not found. The additions share one recordset, so
 * agregar has to undo a refused row before the loop goes on. A refused row ends in the log, while
 * an error in the renames or in opening the recordset reaches the caller.
 */
#include "printing/basImpresorasFiscales.h"

#include "data/basFuncionesCompartidasADO.h"
#include "data/clsLog.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <memory>

namespace basImpresorasFiscales {

namespace {

struct Impresora {
    int id;
    const char *nombre;
};

// The models every installation lists, under these ids.
constexpr Impresora kImpresoras[] = {{5, "EPSON TM-300AF"}, {6, "EPSON TM-U220AF"}};

// A row the database refuses (its id taken by another model, say) is logged: the program starts
// all the same, with the list as it stands.
void agregar(platform::db::Recordset &rs, const Impresora &impresora) {
    try {
        rs.addNew();
        rs["ImpresoraID"] = impresora.id;
        rs["Nombre"] = QString::fromLatin1(impresora.nombre);
        rs.update();
    } catch (const platform::VbError &e) {
        // The row begun by addNew is dropped so that it does not stay pending for the next model.
        // If dropping it fails too, that second error is cleared and the first one is still
        // logged.
        try {
            rs.cancelUpdate();
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();
        }
        clsLog().AddLog(AccionLog::Error,
                        QStringLiteral("basImpresorasFiscales.ActualizarImpresorasFiscales. <") +
                            QString::number(e.number()) + QStringLiteral("> ") + e.description());
    }
}

}  // namespace

void ActualizarImpresorasFiscales() {
    // The comparison is with the whole old name, so once the row is renamed a later run leaves it
    // alone.
    ObjetoDB().Execute(
        QStringLiteral(
            "UPDATE ImpresorasFiscales SET Nombre = 'EPSON LX-300F' WHERE Nombre = 'EPSON LX-300'"),
        true);
    ObjetoDB().Execute(
        QStringLiteral(
            "UPDATE ImpresorasFiscales SET Nombre = 'EPSON FX-880F' WHERE Nombre = 'EPSON FX-880'"),
        true);
    auto rs = std::make_unique<platform::db::Recordset>();
    // The recordset is opened with optimistic locking because agregar writes new rows through it.
    rs->open(QStringLiteral("SELECT * FROM ImpresorasFiscales"), *mMainTramvale::Sesion().ConexionPrincipal,
             platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
    // A model counts as present by its name alone: a row with that name under another id is left
    // as it is.
    for (const Impresora &impresora : kImpresoras)
        if (!basFuncionesCompartidasADO::BuscarRegistro(
                rs.get(),
                QStringLiteral("Nombre = '") + QString::fromLatin1(impresora.nombre) + QLatin1Char('\'')))
            agregar(*rs, impresora);
    basFuncionesCompartidasADO::CerrarRecordset(rs);
}

}  // namespace basImpresorasFiscales
