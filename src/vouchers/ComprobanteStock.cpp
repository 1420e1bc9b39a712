/*
 * Creates the header row of a stock voucher, looks up the letter, point of sale and number of a
 * stored one, and marks a quotation as cancelled. Creation takes the session's main connection,
 * opens a nested transaction on it, asks for the next number, inserts the row in one of two ways,
 * completes it with two updates and only then confirms. The inserts run on the connection itself,
 * while the updates go through ObjetoDB(), whose false result is turned into a VbError so that the
 * confirmation is never reached. Looking up and cancelling open no transaction here.
 */
#include "vouchers/ComprobanteStock.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "common/mMainTramvaleComprobantes.h"
#include "data/TransaccionAnidada.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/basMySQL.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/RegistroActividad.h"

namespace vouchers {

namespace {

using consultas::numero;
using mMainTramvale::Sesion;
using platform::VbError;

// Serves both as the series in which new stock vouchers are numbered and as the letter GetDatos
// answers when the stored one is Null.
const QString kLetraStock = QStringLiteral("X");
constexpr long kAccionEdicion = 1;

platform::db::Connection &conexionPrincipal() {
    // NewComprobanteStock calls this inside its try block, so a session without a connection ends
    // there as a message and a -1 instead of a null dereference.
    if (!Sesion().ConexionPrincipal) throw VbError(91, QStringLiteral("Object variable not set"));
    return *Sesion().ConexionPrincipal;
}

// Runs a statement through the data layer; a failure ends the unit it belongs to.
void ejecutarEnUnidad(const QString &sql) {
    // Execute reports a failure by its result, not by throwing. Without the rethrow
    // NewComprobanteStock would go on to confirm a row that was only partly completed.
    if (!ObjetoDB().Execute(sql, false))
        throw VbError(platform::ErrorState::number(), platform::ErrorState::description());
}

// The id is obtained before the insert and written explicitly in the row, so it can be returned
// without reading the row back.
std::int32_t insertarCabeceraJet(platform::db::Connection &db, std::int32_t tipo, std::int32_t numeroNuevo,
                                 const QString &obs) {
    const auto id = static_cast<std::int32_t>(basFuncionesCompartidasADO::ProximoId(
        QStringLiteral("Facturas"), QStringLiteral("NroInterno"), QString(), QString(), QString(), 0));
    const QString usuario = numero(Sesion().IdUsuarioActual);
    // The values match the column list by position, so a column added to one must be added at the
    // same place in the other. The letter and the remark pass through SqlQuote because an
    // apostrophe in the remark would otherwise end the SQL text early.
    QString sql =
        QStringLiteral(
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
            "Obs, Alta, FechaAlta, FechaMod, UserMod, UserAlta, IdEstado)") +
        QStringLiteral(" VALUES (") + numero(id) + QStringLiteral(", ") + numero(Sesion().EmpresaActual) +
        QStringLiteral(", ") + numero(Sesion().SucursalActual) + QStringLiteral(", ") + numero(tipo) +
        QStringLiteral(", ") + platform::db::SqlQuote::text(kLetraStock) + QStringLiteral(", 0, ") +
        numero(numeroNuevo) + QStringLiteral(", ") +
        consultas::fechaSql(QDateTime(platform::Clock::today(), QTime(0, 0))) + QStringLiteral(", ") +
        platform::db::SqlQuote::text(obs) + QStringLiteral(", NOW, NOW, NOW, ") + usuario +
        QStringLiteral(", ") + usuario + QStringLiteral(", -1)");
    db.execute(basMySQL::ConvertirSQL(sql, Sesion().TipoBase));
    return id;
}

// The server gives the id: the row is added through a recordset and its key read back.
std::int32_t insertarCabeceraServidor(platform::db::Connection &db, std::int32_t tipo,
                                      std::int32_t numeroNuevo, const QString &obs) {
    platform::db::Recordset rs;
    // The condition matches no row: the recordset is opened for its columns alone, to add a row
    // without loading the table.
    rs.open(QStringLiteral("SELECT * FROM Facturas WHERE 1=2"), db, platform::db::CursorType::Dynamic,
            platform::db::LockType::Optimistic);
    // Read once, so that Alta, FechaALTA and FechaMOD hold the same instant. Fecha takes only the
    // day, at midnight.
    const QDateTime ahora = platform::Clock::now();
    rs.addNew();
    rs[QStringLiteral("Empresa")] = Sesion().EmpresaActual;
    rs[QStringLiteral("Sucursal")] = Sesion().SucursalActual;
    rs[QStringLiteral("Tipo")] = tipo;
    rs[QStringLiteral("Letra")] = kLetraStock;
    rs[QStringLiteral("Boca")] = 0;
    rs[QStringLiteral("Numero")] = numeroNuevo;
    rs[QStringLiteral("Fecha")] = QDateTime(platform::Clock::today(), QTime(0, 0));
    rs[QStringLiteral("Obs")] = obs;
    rs[QStringLiteral("Alta")] = ahora;
    rs[QStringLiteral("FechaALTA")] = ahora;
    rs[QStringLiteral("FechaMOD")] = ahora;
    rs[QStringLiteral("UserMOD")] = Sesion().IdUsuarioActual;
    rs[QStringLiteral("UserALTA")] = Sesion().IdUsuarioActual;
    rs[QStringLiteral("idEstado")] = -1;
    rs.update();
    // Must come after update(), since the key is assigned when the row is written.
    return platform::CLng(rs.value(QStringLiteral("NroInterno")));
}

// Where the vouchers of a type are stored. GetDatos joins these names into its SQL as they are, so
// they must stay fixed literals.
struct Ubicacion {
    QString tabla;
    QString clave;
    QString columnaNumero;
};

// Receipts and payments live apart; quotations in Presupuestos; every other type in Facturas.
Ubicacion ubicacionDeTipo(std::int32_t tipo) {
    if (tipo == 8 || tipo == 9)
        return {QStringLiteral("CobrosPagos"), QStringLiteral("IdCobroPago"), QStringLiteral("Recibo")};
    if (tipo == 10)
        return {QStringLiteral("Presupuestos"), QStringLiteral("NroInterno"), QStringLiteral("Numero")};
    return {QStringLiteral("Facturas"), QStringLiteral("NroInterno"), QStringLiteral("Numero")};
}

}  // namespace

std::int32_t NewComprobanteStock(std::int32_t Tipo, const QString &Obs) {
    try {
        platform::db::Connection &db = conexionPrincipal();
        // Opened before the number is asked for and the row written. An exception that leaves this
        // block skips confirmar(), and the unit is then undone.
        TransaccionAnidada unidad(db);
        const std::int32_t numeroNuevo = mMainTramvale::ProximoNumeroComprobante(Tipo, 0, kLetraStock);
        // Without a DSN name in the session the id is computed beforehand; with one, the server
        // assigns it.
        const std::int32_t id = Sesion().NombreDSN.isEmpty()
                                    ? insertarCabeceraJet(db, Tipo, numeroNuevo, Obs)
                                    : insertarCabeceraServidor(db, Tipo, numeroNuevo, Obs);
        const QString donde = QStringLiteral(" WHERE NroInterno = ") + numero(id);
        // Both inserts leave these columns out, so filling them here gives the row the same values
        // whichever way it was added.
        ejecutarEnUnidad(QStringLiteral("UPDATE Facturas SET Remito = '', Iva_Tipo = 0") +
                         QStringLiteral("     , IdLista = 0, IdFinanciacion = 0") +
                         QStringLiteral("     , InteresIVA = CCur('0'), InteresMonto = CCur('0')") +
                         QStringLiteral("     , OCompra = '', RemitoFactura = 0") +
                         QStringLiteral("     , AfectaStock = 'S', NombreCondVenta = ''") + donde);
        ejecutarEnUnidad(QStringLiteral("UPDATE Facturas SET FechaMOD = Now, UserMOD = ") +
                         numero(Sesion().IdUsuarioActual) + donde);
        unidad.confirmar();
        return id;
    } catch (const VbError &e) {
        // The unit has already been destroyed when this runs, so it does not stay open while the
        // message waits for the user. Exceptions other than VbError pass on to the caller.
        platform::Dialogs().messageBox(e.description(), platform::MsgStyle::Exclamation, QString());
    }
    return -1;
}

bool GetDatos(std::int32_t IdComprobante, std::int32_t Tipo, QString &Letra, std::int16_t &Boca,
              std::int32_t &Numero) {
    const Ubicacion u = ubicacionDeTipo(Tipo);
    // Type 9 with id 15 reads Letra, Boca and Recibo from CobrosPagos where IdCobroPago = 15; type
    // 10 reads Numero from Presupuestos by NroInterno.
    consultas::Consulta consulta(QStringLiteral("SELECT Letra, Boca, ") + u.columnaNumero +
                                 QStringLiteral(" FROM ") + u.tabla + QStringLiteral(" WHERE ") + u.clave +
                                 QStringLiteral(" = ") + numero(IdComprobante));
    // Tested before the first assignment, which is what keeps the caller's variables unchanged
    // when there is no row.
    if (consulta.vacia()) return false;
    Letra = basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("Letra")), kLetraStock);
    Boca = static_cast<std::int16_t>(
        consultas::enteroDe(consulta.valor(QStringLiteral("Boca")), QStringLiteral("0")));
    // Read under the same name that was selected, "Recibo" for types 8 and 9 and "Numero" for the
    // others.
    Numero =
        static_cast<std::int32_t>(consultas::enteroDe(consulta.valor(u.columnaNumero), QStringLiteral("0")));
    return true;
}

// Tipo only words the log entry; the row is found in Presupuestos by NroInterno alone.
bool CancelarComprobante(std::int32_t Tipo, std::int32_t NroInterno) {
    if (!ObjetoDB().Execute(
            QStringLiteral("UPDATE Presupuestos SET ANTERIOR = 'CANCEL' WHERE NroInterno = ") +
                numero(NroInterno),
            true))
        return false;
    // Logged after the mark has been written, so the log holds no cancellation whose update
    // failed.
    mMainTramvale::RegistrarActividad(
        kAccionEdicion, QStringLiteral("Cancelacion de ") +
                            basVornCommon::TipoComprobanteTexto(static_cast<short>(Tipo), false) +
                            QStringLiteral(" RESPUESTA: SI"));
    consultas::RestaurarPuntero();
    return true;
}

}  // namespace vouchers
