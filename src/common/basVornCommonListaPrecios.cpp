/*
 * Finds or creates the company's main price list, and reads due dates and interest of instalments
 * from CtaCte. AsegurarListaPrincipal takes a named lock, opens a transaction unless the caller
 * has one, and has leerOCrear read the row or insert it through agregarListaPrincipal. The new id
 * and number are chosen by looking at the table, which is why the lock, the transaction and the
 * retries belong together. The two instalment functions are separate reads that fall back on the
 * caller's default.
 */
#include "common/basVornCommonListaPrecios.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "data/BloqueoNombrado.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/LecturasFijas.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/LockWait.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

namespace basVornCommon {

using consultas::Consulta;
using consultas::numero;
using platform::Currency;
using platform::VbError;
using platform::db::Connection;
using platform::db::Recordset;

namespace {

// Serves both the first look and the read-back, so the inserted row must carry exactly this name
// and company or it would not be found again.
QString sentenciaListaPrincipal() {
    return QStringLiteral("SELECT * FROM Listas_Precios") + QStringLiteral(" WHERE Nombre = ") +
           platform::db::SqlQuote::text(NombreListaPrincipal) + QStringLiteral(" AND Empresa = ") +
           numero(mMainTramvale::Sesion().EmpresaActual);
}

// The shortest text of zeros that no list of the company uses.
QString numeroLibre() {
    // With "0" and "00" taken the result is "000". Nothing reserves the number: it stays free only
    // as long as no other copy inserts a list.
    QString candidato = QStringLiteral("0");
    for (;;) {
        Consulta sonda(QStringLiteral("SELECT Numero FROM Listas_Precios") +
                       QStringLiteral(" WHERE Numero = ") + platform::db::SqlQuote::text(candidato) +
                       QStringLiteral(" AND Empresa = ") + numero(mMainTramvale::Sesion().EmpresaActual));
        if (sonda.vacia()) return candidato;
        candidato += QLatin1Char('0');
    }
}

// The id, the number and the time are worked out before addNew, so a failure in them leaves no
// half-filled row pending. The id comes from the whole table while the caller's lock covers one
// company, so copies working for two companies can still pick the same id.
void agregarListaPrincipal(Recordset &rs, Connection &conexion) {
    const auto &sesion = mMainTramvale::Sesion();
    const std::int32_t id =
        ObtenerNuevoIndice(QStringLiteral("Listas_Precios"), QStringLiteral("IdLista"), conexion);
    const QString numeroLista = numeroLibre();
    const QDateTime ahora = platform::Clock::now();
    rs.addNew();
    rs[QStringLiteral("IdLista")] = id;
    rs[QStringLiteral("Numero")] = numeroLista;
    rs[QStringLiteral("Empresa")] = sesion.EmpresaActual;
    rs[QStringLiteral("Nombre")] = NombreListaPrincipal;
    rs[QStringLiteral("IvaIncluido")] = QStringLiteral("N");
    rs[QStringLiteral("Alta")] = ahora;
    rs[QStringLiteral("FechaMOD")] = ahora;
    rs[QStringLiteral("UserMOD")] = sesion.IdUsuarioActual;
    rs[QStringLiteral("FechaALTA")] = ahora;
    rs[QStringLiteral("UserALTA")] = sesion.IdUsuarioActual;
    rs.update();
}

// Reads the list, creating it when missing; the row is read back from the database either way.
std::int32_t leerOCrear(Connection &conexion, QString &numeroLista, bool &creada) {
    // The cursor is opened dynamic and with optimistic locking because a missing list is added
    // through this same recordset.
    Recordset rs;
    rs.open(sentenciaListaPrincipal(), conexion, platform::db::CursorType::Dynamic,
            platform::db::LockType::Optimistic);
    if (rs.EOF_()) {
        agregarListaPrincipal(rs, conexion);
        creada = true;
        data::LecturasFijas::olvidar();  // a run's list look-ups may pair with the new list
        // The same recordset runs the statement again, now finding the new row inside the
        // transaction that is still open.
        rs.close();
        rs.open(sentenciaListaPrincipal(), conexion);
    }
    numeroLista = basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Numero")), QString());
    return consultas::enteroDe(rs.value(QStringLiteral("IdLista")), QStringLiteral("0"));
}

}  // namespace

// Fills numeroLista with the list's number and sets creada only when this call inserted the row. A
// copy that waited while another created the list gets the same id with creada false.
std::int32_t AsegurarListaPrincipal(QString &numeroLista, bool &creada) {
    Connection &conexion = data::ConexionPrincipalAbierta();
    // Inside the caller's transaction the caller owns the outcome.
    const bool propia = !conexion.inTransaction();
    // Every attempt waits for other copies' locks within one bound, not one bound each.
    const platform::db::LockWait::Operation espera;
    for (int intento = 1;; ++intento) {
        creada = false;
        try {
            // Copies that find no list at once create it one after the other: the later ones find it.
            data::BloqueoNombrado bloqueo(
                conexion, QStringLiteral("ListaPrincipal.") + numero(mMainTramvale::Sesion().EmpresaActual));
            // The transaction begins once the lock is held, so its first read comes after the
            // previous holder's commit.
            if (propia) conexion.beginTrans();
            const std::int32_t id = leerOCrear(conexion, numeroLista, creada);
            if (propia) conexion.commitTrans();
            // Let go only after the commit: a copy admitted earlier could miss the uncommitted row
            // and create a second list.
            bloqueo.soltar();
            return id;
        } catch (const VbError &e) {
            // beginTrans itself may have failed, so there is not always a transaction to undo.
            if (propia && conexion.inTransaction()) conexion.rollbackTrans();
            // A row inserted in this attempt went with the rollback, so it must not be reported as
            // created.
            creada = false;
            const bool otraCopia = clsObjetoDB::ErrorClaveDuplicada(e.number()) ||
                                   platform::db::ErrorCode::isLockConflict(e.number(), e.description());
            if (!propia || !otraCopia) throw;
            // Another copy still held the list, or the server chose this one to undo: worth
            // another look, but not for ever.
            if (intento >= clsObjetoDB::IntentosPorClaveDuplicada || espera.exhausted()) {
                // The last attempt ends here without a pause; callers must take 0 as a failure,
                // not as a list id.
                platform::ErrorState::set(e);
                return 0;
            }
            data::PausaAntesDeReintentar(intento);
        }
    }
}

QDateTime FechaVencimientoCuota(std::int32_t nroInterno, std::int16_t cuota, QDateTime &fechaPorDefecto) {
    if (fechaPorDefecto == QDateTime(QDate(1899, 12, 31), QTime(0, 0)))
        fechaPorDefecto = QDateTime(platform::Clock::today(), QTime(0, 0));
    Consulta consulta(QStringLiteral("SELECT FechaVencimiento FROM CtaCte") +
                      QStringLiteral(" WHERE IdFactura = ") + numero(nroInterno) +
                      QStringLiteral(" AND Cuota = ") + numero(cuota) +
                      QStringLiteral(" AND Anulado <> 'S'"));
    // With no row the default goes back with its time of day. A row whose date is Null also gives
    // the default, but cut to its day by DateValue below.
    if (consulta.vacia()) return fechaPorDefecto;
    return platform::DateValue(basFuncionesCompartidas::NullDefault(
        consulta.valor(QStringLiteral("FechaVencimiento")), fechaPorDefecto));
}

Currency InteresCuota(std::int32_t nroInterno, std::int16_t cuota, bool &conIva, Currency &montoPorDefecto) {
    const QString opcion = fnGeneralesADO::GetOption(QStringLiteral("InteresIVA"), -1, -1);
    const Currency porcentaje = platform::IsNumeric(opcion) ? platform::CCur(opcion) : Currency();
    Consulta consulta(QStringLiteral("SELECT InteresMonto FROM CtaCte") +
                      QStringLiteral(" WHERE IdFactura = ") + numero(nroInterno) +
                      QStringLiteral(" AND Cuota = ") + numero(cuota) +
                      QStringLiteral(" AND Anulado <> 'S'"));
    Currency monto = consulta.vacia() ? montoPorDefecto
                                      : consultas::monedaDe(consulta.valor(QStringLiteral("InteresMonto")),
                                                            montoPorDefecto.toString());
    // With an amount of 200 and an option of 21 the result is 200 + 200 * 21 / 100 = 242. The
    // percentage is added to the default amount too when no row was found.
    if (conIva) monto += Currency::fromDouble(monto.toDouble() * porcentaje.toDouble() / 100.0);
    return monto;
}

}  // namespace basVornCommon
