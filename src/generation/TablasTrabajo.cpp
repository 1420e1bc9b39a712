#include "generation/TablasTrabajo.h"

#include "common/fnGeneralesADO.h"
#include "platform/db/Connection.h"
#include "platform/db/PageCacheLimit.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

namespace TablasTrabajo {

const QString CrearTramelo = QStringLiteral(
    " CREATE TABLE Tramelo ("
    " ultimoscaracteres text(10), Tipo INTEGER, "
    " Boca LONG, Numero LONG, Letra TEXT(1), "
    " idLista LONG, IVA_Tipo INT, IdProducto LONG, "
    " Comision CURRENCY, idVendedor LONG, "
    " CantidadTotal CURRENCY, Precio CURRENCY, "
    " Alic_Iva CURRENCY, NroInterno LONG, "
    " idCliente LONG, Descuento CURRENCY, "
    " CodProdPrincipal TEXT (120), "
    " DescuentoTexto TEXT(20), DescuentoTotal CURRENCY, DescuentoPorc CURRENCY, "
    " Id COUNTER, id2 long, Detalle TEXT(255),PresupuestoConIva TEXT(1))");
const QString CrearIgualarNros = QStringLiteral("CREATE TABLE IgualarNros (ID COUNTER, Numero LONG)");
const QString CrearIgualarNrosX = QStringLiteral("CREATE TABLE IgualarNrosX (ID COUNTER, NroInterno LONG)");

namespace {

// The groups are read by their number, in the order of their Id.
const QString CrearIndiceTramelo = QStringLiteral("CREATE INDEX PorNumero ON Tramelo (Numero, Id)");

void Pasando(platform::db::Connection &trabajo, const QString &sql) {
    try {
        trabajo.execute(sql);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

void Recrear(platform::db::Connection &trabajo, const QString &tabla, const QString &crear, bool borrar) {
    if (borrar) fnGeneralesADO::BorrarTabla(&trabajo, tabla);
    Pasando(trabajo, QStringLiteral("DELETE FROM ") + tabla);
    Pasando(trabajo, crear);
}

void ExigirVacia(platform::db::Connection &trabajo, const QString &tabla) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT COUNT(*) FROM ") + tabla, trabajo);
    if (platform::CLng(rs.field(0).value()) != 0)
        throw platform::VbError(3008, QStringLiteral("No se pudo vaciar la tabla de trabajo ") + tabla);
}

}  // namespace

std::unique_ptr<platform::db::Connection> AbrirConexionGeneracion() {
    const auto &sesion = mMainTramvale::Sesion();
    auto conexion = std::make_unique<platform::db::Connection>();
    conexion->open(platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase),
                   platform::db::Durability::Scratch);
    // Tramelo is written once and then read a group at a time through its index: a few pages
    // serve the whole run, however many lines it loaded.
    platform::db::PageCacheLimit::set(*conexion, 2048);
    return conexion;
}

void Preparar(platform::db::Connection &trabajo, bool igualarNumeros) {
    Recrear(trabajo, QStringLiteral("Tramelo"), CrearTramelo, true);
    // Every group is read by its number, once per destination row: without the index each read
    // goes through every line of the batch.
    Pasando(trabajo, CrearIndiceTramelo);
    if (igualarNumeros) {
        // Only emptied and created: an IgualarNros kept from an earlier run is emptied here.
        Recrear(trabajo, QStringLiteral("IgualarNros"), CrearIgualarNros, false);
        Recrear(trabajo, QStringLiteral("IgualarNrosX"), CrearIgualarNrosX, false);
    }
    platform::ErrorState::clear();
    ExigirVacia(trabajo, QStringLiteral("Tramelo"));
    if (igualarNumeros) {
        ExigirVacia(trabajo, QStringLiteral("IgualarNros"));
        ExigirVacia(trabajo, QStringLiteral("IgualarNrosX"));
    }
}

}  // namespace TablasTrabajo
