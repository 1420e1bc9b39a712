#include "printing/basImpresorasFiscales.h"

#include "data/clsObjetoDB.h"
#include "platform/db/Recordset.h"
#include "session/EstadoSesion.h"

namespace basImpresorasFiscales {

namespace {

struct Impresora {
    int id;
    const char *nombre;
};

}  // namespace

void ActualizarImpresorasFiscales() {
    clsObjetoDB db;
    db.Execute(QStringLiteral(
                   "UPDATE ImpresorasFiscales SET Nombre = 'EPSON LX-300F' WHERE Nombre = 'EPSON LX-300'"),
               true);
    db.Execute(QStringLiteral(
                   "UPDATE ImpresorasFiscales SET Nombre = 'EPSON FX-880F' WHERE Nombre = 'EPSON FX-880'"),
               true);

    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ImpresorasFiscales"), *mMainTramvale::Sesion().ConexionPrincipal,
            platform::db::CursorType::Static, platform::db::LockType::Optimistic);
    for (const Impresora imp : {Impresora{5, "EPSON TM-300AF"}, Impresora{6, "EPSON TM-U220AF"}}) {
        const QString nombre = QString::fromLatin1(imp.nombre);
        bool existe = false;
        if (rs.recordCount() > 0) rs.moveFirst();
        for (; !rs.EOF_() && !existe; rs.moveNext()) existe = rs["Nombre"].value().toString() == nombre;
        if (existe) continue;
        rs.addNew();
        rs["ImpresoraID"] = imp.id;
        rs["Nombre"] = nombre;
        rs.update();
    }
}

}  // namespace basImpresorasFiscales
