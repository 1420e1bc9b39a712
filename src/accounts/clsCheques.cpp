/*
 * Writes cheques to the register RegistroCheques, either as new ones of the company's own or by
 * changing who holds an existing one. A new cheque goes straight to the main database under a
 * number obtained together with its insert. An endorsement either updates the register row or,
 * while a receipt or payment is still being prepared, adds a marked copy to the session's local
 * database and leaves the register row as it was. The two databases share the table name but not
 * the meaning of EnBanco: a bank movement in a new cheque, the source cheque's number in a staged
 * copy.
 */
#include "accounts/clsCheques.h"

#include "accounts/NumeroCompartido.h"
#include "common/ConsultasComunes.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <QStringList>

namespace {

using consultas::numero;
namespace SqlQuote = platform::db::SqlQuote;

// Values of ChEstado: in the portfolio, endorsed to a supplier, and issued by the company.
// clsCobroPago writes the same 0 when it takes an endorsement back.
constexpr std::int32_t kEstadoCartera = 0;
constexpr std::int32_t kEstadoEndosado = 4;
constexpr std::int32_t kEstadoPropio = 5;
// Longest name kept in ChEndoso, in characters; the rest is dropped before the text is quoted.
constexpr qsizetype kLargoEndoso = 100;

// The columns a staged copy takes from its source cheque, beside those it sets itself.
const QStringList &columnasCopiadas() {
    // Read from the source and written to the copy under the same name, so a column added here
    // must exist in both tables. ChEstado, ChEndoso and EnBanco are left out because the copy
    // gives them values of its own.
    static const QStringList columnas{QStringLiteral("ChFechaIngreso"),
                                      QStringLiteral("ChBanco"),
                                      QStringLiteral("ChNumero"),
                                      QStringLiteral("ChDiferido"),
                                      QStringLiteral("ChFechaEmision"),
                                      QStringLiteral("ChFechaVencimiento"),
                                      QStringLiteral("ChOrigen"),
                                      QStringLiteral("ChClearing"),
                                      QStringLiteral("Importe"),
                                      QStringLiteral("ChPropio"),
                                      QStringLiteral("EnCaja"),
                                      QStringLiteral("IdCliente"),
                                      QStringLiteral("IngresoManual"),
                                      QStringLiteral("Empresa"),
                                      QStringLiteral("Sucursal"),
                                      QStringLiteral("FechaMOD"),
                                      QStringLiteral("FechaALTA"),
                                      QStringLiteral("UserMOD"),
                                      QStringLiteral("UserALTA"),
                                      QStringLiteral("IdProveedorEndoso"),
                                      QStringLiteral("Id2CobroPagoEndoso"),
                                      QStringLiteral("GeneraNotaDebito"),
                                      QStringLiteral("NroCaja"),
                                      QStringLiteral("ChCUIT")};
    return columnas;
}

// The staging copy of a cheque in the local copy; nothing when the cheque does not exist.
bool ponerEnCopiaLocal(std::int32_t cheque, const QString &nombre, std::int32_t estado) {
    const auto &local = mMainTramvale::Sesion().ConexionCobrosPagos;
    // Raised as an error, not answered as false, so that the unit that runs this step has a text
    // to report.
    if (!local || !local->isOpen())
        throw platform::VbError(3704, QStringLiteral("La copia local de cobros y pagos no está abierta"));
    platform::db::Recordset origen;
    origen.open(QStringLiteral("SELECT * FROM RegistroCheques WHERE ChNroInterno = ") + numero(cheque),
                data::ConexionPrincipalAbierta());
    // A cheque that is not in the register leaves nothing to stage and counts as success.
    if (origen.EOF_()) return true;
    platform::db::Recordset copia;
    // The condition matches no row: the recordset is opened just to add one, with a cursor and
    // lock that allow writing.
    copia.open(QStringLiteral("SELECT * FROM RegistroCheques WHERE 1=2"), *local,
               platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
    copia.addNew();
    copia[QStringLiteral("IdCobroPago")] = -1;
    // No means of the local copy: removing the means that number there must not take the
    // staged endorsement with it.
    copia[QStringLiteral("IdMedio")] = 0;
    copia[QStringLiteral("ChNroInterno")] = -1;
    for (const QString &columna : columnasCopiadas()) copia[columna] = origen.value(columna);
    copia[QStringLiteral("ChEstado")] = estado;
    copia[QStringLiteral("ChEndoso")] = nombre;
    // Since ChNroInterno is -1 here, this is the link back to the register.
    // clsCobroPago::EliminarMedio reads EnBanco of the local cheques of a means as a bank movement
    // to delete, so this row has to stay outside the means in use.
    copia[QStringLiteral("EnBanco")] = cheque;
    copia.update();
    return true;
}

}  // namespace

std::int32_t clsCheques::CrearChequePropio(const QString &strCheque, const QDateTime &dteFechaIngreso,
                                           std::int32_t IdBanco, platform::Currency curImporte,
                                           std::int32_t IdMovBanco, std::int32_t lngIdCuentaBanco,
                                           std::int32_t lngIdOperacionBancaria, std::int32_t IdCliente) {
    const auto &s = mMainTramvale::Sesion();
    // One reading of the clock serves the due date and both stamps, so the three agree.
    const QString ahora = consultas::momentoSql(platform::Clock::now());
    const QString usuario = numero(s.IdUsuarioActual);
    // The order has to follow the column list of the INSERT from ChFechaIngreso on; the two
    // leading zeros and the key are placed before it there. A column added to one list needs its
    // value at the same position in the other.
    const QString valores = QStringList{consultas::fechaSql(dteFechaIngreso),
                                        numero(IdBanco),
                                        SqlQuote::text(strCheque),
                                        QStringLiteral("'N'"),
                                        consultas::fechaSql(dteFechaIngreso),
                                        ahora,
                                        QStringLiteral("'C'"),
                                        numero(kEstadoPropio),
                                        numero(48),
                                        consultas::importeSql(curImporte),
                                        QStringLiteral("'S'"),
                                        numero(0),
                                        numero(IdCliente),
                                        QStringLiteral("'S'"),
                                        numero(s.EmpresaActual),
                                        numero(s.SucursalActual),
                                        ahora,
                                        ahora,
                                        usuario,
                                        usuario,
                                        numero(IdMovBanco),
                                        numero(lngIdCuentaBanco),
                                        numero(lngIdOperacionBancaria)}
                                .join(QStringLiteral(", "));
    // Filled inside the unit and read after it, because the unit itself answers only whether it
    // succeeded.
    std::int32_t numeroCheque = 0;
    const bool guardado = SentenciasEnUnidad::EjecutarSolo([&] {
        platform::db::Connection &db = data::ConexionPrincipalAbierta();
        // The number and the insert are handed over as two separate steps, so that both run under
        // the wait between copies of the program. Taking the number earlier would let another copy
        // obtain the same one.
        numeroCheque = NumeroCompartido::Grabar(
            QStringLiteral("RegistroCheques"),
            [&] {
                return data::ClaveSiguiente(QStringLiteral("RegistroCheques"), QStringLiteral("ChNroInterno"),
                                            db);
            },
            [&](std::int32_t clave) {
                db.execute(SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral(
                        "INSERT INTO RegistroCheques (IdCobroPago, IdMedio, ChNroInterno, ChFechaIngreso, "
                        "ChBanco, ChNumero, ChDiferido, ChFechaEmision, ChFechaVencimiento, ChOrigen, "
                        "ChEstado, ChClearing, Importe, ChPropio, EnCaja, IdCliente, IngresoManual, "
                        "Empresa, Sucursal, FechaMOD, FechaALTA, UserMOD, UserALTA, EnBanco, "
                        "IdCuentaBancaria, IdOperacionBancaria) VALUES (0, 0, ") +
                        numero(clave) + QStringLiteral(", ") + valores + QStringLiteral(")"),
                    db));
            });
        return true;
    });
    // The number may already be set when the unit fails, so it is returned only after a successful
    // save; otherwise a caller would link to a row that was not kept.
    return guardado ? numeroCheque : 0;
}

// The flag bVolverAPonerloEnCartera changes just the state. When a cheque returns to the
// portfolio, the name and ids are still written as received, so the caller passes an empty name
// and zeros to clear them.
bool clsCheques::EndosarCheque(std::int32_t ChNrointerno, const QString &NombreProveedor,
                               std::int32_t IdCobroPago, std::int32_t IdProveedor, bool TemporalCobroPago,
                               bool bVolverAPonerloEnCartera) {
    // Cut before quoting: the limit applies to the name itself, and the cut cannot split a quote
    // that was doubled for SQL.
    const QString nombre = NombreProveedor.left(kLargoEndoso);
    const std::int32_t estado = bVolverAPonerloEnCartera ? kEstadoCartera : kEstadoEndosado;
    // Only the local database is written on this path, so the register row keeps its state and
    // holder.
    if (TemporalCobroPago)
        return SentenciasEnUnidad::EjecutarSolo(
            [&] { return ponerEnCopiaLocal(ChNrointerno, nombre, estado); });
    return SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral(" UPDATE RegistroCheques SET ChEstado = ") + numero(estado) + QStringLiteral(",") +
        QStringLiteral(" ChEndoso = ") + SqlQuote::text(nombre) + QStringLiteral(", ") +
        QStringLiteral(" IdProveedorEndoso = ") + numero(IdProveedor) + QStringLiteral(", ") +
        QStringLiteral(" Id2CobroPagoEndoso = ") + numero(IdCobroPago) + QStringLiteral(" ") +
        QStringLiteral(" WHERE ChNroInterno = ") + numero(ChNrointerno));
}
