/*
 * Builds the SQL text for the bank book, table MovimientosBanco, and for a few totals over Caja,
 * and hands it to shared helpers that run it. Writes go through SentenciasEnUnidad and come back
 * as a bool or a key; the sums built here go through SumasDeCaja and come back as Currency. The
 * methods share no state of their own: company, branch, user and row filter are read from the
 * session when a statement is built. Deleting a linked cash row and the income and expense totals
 * of one means are left to a temporary clsCaja.
 */
#include "accounts/clsBanco.h"

#include "accounts/ClaveNueva.h"
#include "accounts/SumasDeCaja.h"
#include "accounts/clsCaja.h"
#include "common/ConsultasComunes.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"

namespace {

using consultas::importeSql;
using consultas::numero;
using platform::Currency;

// Counts the UTF-16 units of the raw text. The cut is made before quoting, so it cannot take away
// the closing quote.
constexpr qsizetype kLargoDescripcion = 100;

QString texto(const QString &valor) {
    return platform::db::SqlQuote::text(valor);
}

// The date texts as the caller gives them; a MySQL data source gets them with two-digit day and
// month, as its DATEVALUE reads them.
QString fechaDada(const QString &fecha, platform::db::Connection &db) {
    // A text that is no date goes on untouched, which leaves the database to refuse it. On MySQL,
    // a date read as 5 March 2024 goes out as 05/03/2024.
    if (db.dialect() != platform::db::Dialect::MySql || !platform::IsDate(fecha)) return fecha;
    return platform::Format(QVariant(platform::CDate(fecha)), QStringLiteral("dd/mm/yyyy"));
}

QString deUsuario() {
    return numero(mMainTramvale::Sesion().IdUsuarioActual);
}

// The creation stamp: the moment; on a MySQL data source the family's bank book holds today's date
// alone there.
QString selloDeAlta(platform::db::Connection &db) {
    // NOW is a word for the database to evaluate, so it must go into the statement without quotes;
    // the MySQL branch gives a finished value, today at 00:00.
    if (db.dialect() != platform::db::Dialect::MySql) return QStringLiteral("NOW");
    return consultas::fechaSql(QDateTime(platform::Clock::today(), QTime(0, 0)));
}

}  // namespace

bool clsBanco::EliminarMovimiento(std::int32_t iMovBanco, std::int32_t iCodCaja) {
    // The second step answers true without touching Caja when iCodCaja is 0 or less, so the bank
    // row goes alone. A false from clsCaja fails the whole unit, and the bank row stays too.
    return SentenciasEnUnidad::Ejecutar(
        {[&] {
             return SentenciasEnUnidad::EjecutarMostrandoError(
                 QStringLiteral("DELETE FROM MovimientosBanco WHERE IdMovBanco = ") + numero(iMovBanco));
         },
         [&] { return iCodCaja <= 0 || clsCaja().EliminarMovimiento(iCodCaja); }});
}

std::int32_t clsBanco::NuevoMovimiento(const QString &sFecha, std::int32_t Codcaja, const QString &CodBanco,
                                       std::int32_t iIdCuentaBancaria, std::int32_t iCodOperacion,
                                       const QString &sDescripcion, const QString &sFechaDebCred,
                                       Currency cDebe, Currency cHaber, std::int16_t nConciliado,
                                       const QString &sTipo, const QString &sNroCheque) {
    const auto &s = mMainTramvale::Sesion();
    std::int32_t clave = -1;
    // The step itself answers only true, so a failed insert can reach EjecutarSolo only as an
    // exception.
    const auto insertar = [&] {
        platform::db::Connection &db = data::ConexionPrincipalAbierta();
        // The row and its stamps in one statement: it stands or falls whole.
        const QString valores =
            QStringList{
                numero(Codcaja),
                texto(CodBanco),
                numero(s.EmpresaActual),
                numero(s.SucursalActual),
                QStringLiteral("DateValue(") + texto(fechaDada(sFecha, db)) + QStringLiteral(")"),
                numero(iIdCuentaBancaria),
                numero(iCodOperacion),
                QStringLiteral("DateValue(") + texto(fechaDada(sFechaDebCred, db)) + QStringLiteral(")"),
                texto(sDescripcion.left(kLargoDescripcion)),
                importeSql(cDebe),
                importeSql(cHaber),
                numero(nConciliado),
                texto(sTipo),
                texto(sNroCheque),
                selloDeAlta(db),
                deUsuario(),
                selloDeAlta(db),
                deUsuario()}
                .join(QStringLiteral(", "));
        // The values are joined once, before this call, and the lambda only puts the proposed key
        // in front of them. A retry under another key therefore writes the same row.
        clave = ClaveNueva::Insertar(
            QStringLiteral("MovimientosBanco"), QStringLiteral("IdMovBanco"), db,
            [&](std::int32_t propuesta) {
                const bool conClave = propuesta != 0;
                // With a proposed key of 0, IdMovBanco is left out of both the column list and the
                // values, and the database numbers the row. The 18 columns from CodCaja to UserMOD
                // must keep the order of the values joined above.
                db.execute(SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral(" INSERT INTO MovimientosBanco (") +
                        (conClave ? QStringLiteral("IdMovBanco, ") : QString()) +
                        QStringLiteral(
                            "CodCaja, CodBanco, Empresa, Sucursal, Fecha, IdCuentaBancaria, "
                            "CodOperacion, FechaDebCred, Descripcion, Debe, Haber, Conciliado, Tipo, "
                            "NroCheque, FechaALTA, UserALTA, FechaMOD, UserMOD) VALUES (") +
                        (conClave ? numero(propuesta) + QStringLiteral(", ") : QString()) + valores +
                        QStringLiteral(")"),
                    db));
            });
        return true;
    };
    if (SentenciasEnUnidad::EjecutarSolo(insertar)) return clave;
    SentenciasEnUnidad::MostrarError();
    // Written as -1 and not as clave, which may already hold a key if the unit fails after the
    // insert.
    return -1;
}

bool clsBanco::ModificarMovimiento(std::int32_t iMovBanco, const QString &sFecha, std::int32_t nCodOperacion,
                                   const QString &sDescripcion, const QString &sFechaDebCred, Currency cDebe,
                                   Currency cHaber, std::int16_t nConciliado) {
    const QString id = numero(iMovBanco);
    // The first statement changes the values and the second the stamp. They share one unit so that
    // a changed row cannot keep its old stamp. Account, cheque number, type and the link to the
    // cash book are not touched.
    return SentenciasEnUnidad::EjecutarTodas(
        {QStringLiteral(" UPDATE MovimientosBanco SET Fecha = DATEVALUE(") + texto(sFecha) +
             QStringLiteral("), CodOperacion = ") + numero(nCodOperacion) +
             QStringLiteral(", Descripcion = ") + texto(sDescripcion) +
             QStringLiteral(", FechaDebCred = DATEVALUE(") + texto(sFechaDebCred) +
             QStringLiteral("), Debe = ") + importeSql(cDebe) + QStringLiteral(", Haber = ") +
             importeSql(cHaber) + QStringLiteral(", Conciliado = ") + numero(nConciliado) +
             QStringLiteral(" WHERE IdMovBanco = ") + id,
         QStringLiteral(" UPDATE MovimientosBanco SET FechaMOD = NOW, UserMOD = ") + deUsuario() +
             QStringLiteral(" WHERE IdMovBanco = ") + id});
}

bool clsBanco::Conciliar(std::int32_t IdMovBanco, bool Conciliado) {
    // Only the mark is written; FechaMOD and UserMOD keep their values.
    return SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("UPDATE MovimientosBanco SET Conciliado = ") +
        (Conciliado ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" WHERE IdMovBanco = ") +
        numero(IdMovBanco));
}

Currency clsBanco::DevolverSaldo() {
    // The session's filter follows WHERE directly, so it must be a complete condition and not
    // empty. The alias Saldo is the name the sum is read back by, so the two must change together.
    return SumasDeCaja::Suma(QStringLiteral("SELECT SUM(Ingresos-Egresos) AS Saldo FROM Caja WHERE ") +
                                 mMainTramvale::Sesion().FiltroEmpresaSucursal,
                             QStringLiteral("Saldo"));
}

Currency clsBanco::TotalMedio(std::int16_t iMedio, const QString &sCuenta, const QDateTime &dtFechaDesde,
                              const QDateTime &dtFechaHasta) {
    // Asked for without a table prefix, because the same text serves the query on Caja alone and
    // the one that joins the accounts.
    const QString empresa = SumasDeCaja::DeLaEmpresaActual(QString());
    // DiasEnteros and empresa follow a number here, so each must bring its own leading AND, while
    // EntreDias in the second query is a bare condition. That query links by IdCuenta, so cash
    // rows without a matching bank account drop out of the total.
    if (sCuenta.isEmpty())
        return SumasDeCaja::Suma(
            QStringLiteral("SELECT SUM(Ingresos - Egresos) AS ImpTotal FROM Caja WHERE IdMedioPago = ") +
                numero(iMedio) +
                SumasDeCaja::DiasEnteros(QStringLiteral("Fecha"), dtFechaDesde, dtFechaHasta) + empresa,
            QStringLiteral("ImpTotal"));
    // The bank accounts have no company, means or date of their own: those columns are the cash book's.
    return SumasDeCaja::Suma(
        QStringLiteral(
            "SELECT SUM(c.Ingresos - c.Egresos) AS ImpTotal FROM Caja c, MovimientosBancoCuentas cc") +
            QStringLiteral(" WHERE (") +
            SumasDeCaja::EntreDias(QStringLiteral("c.Fecha"), dtFechaDesde, dtFechaHasta) +
            QStringLiteral(") AND IdMedioPago = ") + numero(iMedio) +
            QStringLiteral(" AND c.IdCuenta = cc.IdCuenta") +
            SumasDeCaja::CuentaQueEmpiezaCon(QStringLiteral("cc"), sCuenta) + empresa,
        QStringLiteral("ImpTotal"));
}

Currency clsBanco::EgresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                const QDateTime &dtFechaHasta) {
    // iCuenta is an account number here, while TotalMedio takes the beginning of an account name.
    return clsCaja().EgresosMedio(iMedio, iCuenta, dtFechaDesde, dtFechaHasta);
}

Currency clsBanco::IngresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                 const QDateTime &dtFechaHasta) {
    return clsCaja().IngresosMedio(iMedio, iCuenta, dtFechaDesde, dtFechaHasta);
}

Currency clsBanco::ObtenerSaldoHastaFecha(const QDateTime &Fecha, std::int32_t idCuenta) {
    // An idCuenta of -1 adds no condition; any other value, 0 included, is compared as an account
    // number. Debe 100 on one movement and Haber 30 on another leave 70. The rounding is applied
    // once, to the finished sum.
    return consultas::redondeoGeneral(SumasDeCaja::Suma(
        QStringLiteral("SELECT SUM(Debe-Haber) AS Saldo FROM MovimientosBanco  WHERE ") +
            SumasDeCaja::HastaElDia(QStringLiteral("Fecha"), Fecha) + QStringLiteral(" AND ") +
            mMainTramvale::Sesion().FiltroEmpresaSucursal +
            (idCuenta == -1 ? QString()
                            : QStringLiteral(" AND MovimientosBanco.IdCuentaBancaria = ") + numero(idCuenta)),
        QStringLiteral("SALDO")));
}
