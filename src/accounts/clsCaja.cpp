/*
 * Writes, changes, deletes and sums the rows of the cash book, table Caja, with SQL text built
 * from the arguments and the session's company, branch and user. Changes run through
 * SentenciasEnUnidad, which keeps a rewrite and its stamp together, and new keys come from
 * ClaveNueva on the connection the caller passes. The IdFactura and IdCobroPago stored with a new
 * row are what the deletions by link later find it by. Some totals are summed by the database;
 * others are added row by row here, where a rate or a missing amount matters for each row.
 */
#include "accounts/clsCaja.h"

#include "accounts/ClaveNueva.h"
#include "accounts/SumasDeCaja.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/RegistroActividad.h"

#include <QStringBuilder>

namespace {

using platform::Currency;
using platform::VbError;
namespace ErrorState = platform::ErrorState;
namespace SqlQuote = platform::db::SqlQuote;
using consultas::importeSql;
using consultas::numero;

constexpr long kAccionError = 3;
constexpr qsizetype kLargoConcepto = 150;

QString texto(const QString &valor) {
    return SqlQuote::text(valor);
}

// The date as the statement takes it. A text already written "dd/mm/yyyy" (what the voucher writer
// passes) is what Format would give back, and goes as it is.
QString fechaDiaMesAnio(const QString &fecha) {
    // Reads largo digits starting at desde, or answers -1 at the first character that is not 0 to
    // 9. It does not check the length, so it may be called only once the text is known to have 10
    // characters.
    const auto parte = [&fecha](qsizetype desde, qsizetype largo) {
        int valor = 0;
        for (qsizetype i = desde; i < desde + largo; ++i) {
            const char16_t c = fecha[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            valor = valor * 10 + int(c - u'0');
        }
        return valor;
    };
    // The length is tested first because the indexing depends on it. "05/03/2024" gives 2024, 3
    // and 5 and goes back unchanged. "31/02/2024" fails isValid and "05/03/0024" fails the year
    // test, so both go to Format. A -1 from parte fails one of the two tests as well.
    if (fecha.size() == 10 && fecha[2] == QLatin1Char('/') && fecha[5] == QLatin1Char('/') &&
        QDate::isValid(parte(6, 4), parte(3, 2), parte(0, 2)) && parte(6, 4) >= 1000)
        return fecha;
    return platform::Format(QVariant(fecha), QStringLiteral("dd/mm/yyyy"));
}

// The stamp of the last change, written after every rewrite.
QString sellarCambio(std::int32_t codCaja) {
    // Only builds the text. The caller has to run it in the same unit as the change it stamps.
    return QStringLiteral(" UPDATE Caja SET FechaMOD = NOW, UserMOD = ") +
           numero(mMainTramvale::Sesion().IdUsuarioActual) + QStringLiteral(" WHERE CodCaja = ") +
           numero(codCaja);
}

// The seller of a voucher of the current company and branch; -1 when there is none or the look-up fails.
std::int32_t vendedorDeFactura(std::int32_t idFactura) {
    try {
        // The default text "-1" becomes the same number the catch answers, so the caller cannot
        // tell a missing voucher from a failed look-up.
        return platform::CLng(basVornCommon::ObtenerValorCampo(
            QStringLiteral("Facturas"), QStringLiteral("NroInterno"), QString::number(idFactura),
            QStringLiteral("IdVendedor"), -1, -1, QString(), QStringLiteral("-1")));
    } catch (const VbError &) {
        // A failed look-up must not stop the cash row from being written, so the error ends here
        // and is cleared before the insert goes on.
        ErrorState::clear();
        return -1;
    }
}

Currency cotizacion(Currency dada, std::int32_t moneda) {
    // A rate of 0 means none was given. The current rate is then looked up, and 1 is used when
    // that is 0 too, so the answer is never 0. DevolverSaldo multiplies amounts in other
    // currencies by the stored rate, and a 0 there would make an income of 100 count as nothing.
    if (dada != Currency()) return dada;
    const Currency alMomento = basVornCommon::CotizacionAlMomento(moneda, platform::Clock::now());
    return alMomento == Currency() ? Currency(1) : alMomento;
}

// The time of day as the local copy keeps it: a date-time on 30/12/1899, as Jet stores a bare time.
QString horaDelDia() {
    // At five past two in the afternoon this gives "30/12/1899 14:05:00". In this format nn stands
    // for the minutes.
    return QStringLiteral("30/12/1899 ") +
           platform::Format(QVariant(platform::Clock::now()), QStringLiteral("hh:nn:ss"));
}

// A key of 0 or less would match every row without that link.
bool claveAceptada(std::int32_t clave, const char *operacion, const char *columna) {
    if (clave > 0) return true;
    // The log entry names the method and the column. The caller then answers false without sending
    // a statement.
    mMainTramvale::RegistrarActividad(
        kAccionError, QStringLiteral("clsCaja.") + QLatin1String(operacion) +
                          QStringLiteral(". No se elimino el registro de Caja porque ") +
                          QLatin1String(columna) + QStringLiteral(" es ") + QString::number(clave) +
                          QStringLiteral(" y modificaria masivamente la tabla"));
    return false;
}

// Deleting rows that are not there still locks the place where they would be (MySQL), and copies
// inserting their vouchers' rows there deadlock on it: only rows that exist are deleted.
bool eliminarDonde(const QString &condicion) {
    try {
        // The condition is the whole WHERE of both statements, so the caller must pass a complete
        // one whose key has been checked.
        consultas::Consulta hay(QLatin1String("SELECT CodCaja FROM Caja WHERE ") % condicion);
        // Finding no rows is a success: deleting the movements of a voucher that has none answers
        // true.
        if (hay.vacia()) return true;
    } catch (const VbError &) {
        // The delete below meets the same failure and reports it.
    }
    return SentenciasEnUnidad::EjecutarMostrandoError(QStringLiteral("DELETE FROM Caja WHERE ") + condicion);
}

}  // namespace

// ModificarMovimiento2 reads this date as "leave the date alone". Only the day is compared, so any
// time on 31/12/1899 means the same.
const QDateTime clsCaja::SinFecha(QDate(1899, 12, 31), QTime(0, 0));
// A text of one null character, not an empty one, so that an empty Concepto or Tipo still counts
// as given and can be written.
const QString clsCaja::SinTexto(QChar(u'\0'));

bool clsCaja::EliminarMovimiento(std::int32_t iCodCaja) {
    // clsBanco runs this as the second step of its own unit, so the result must be passed back: a
    // false keeps the bank row from being deleted alone.
    return SentenciasEnUnidad::EjecutarMostrandoError(QStringLiteral("DELETE FROM Caja WHERE CodCaja = ") +
                                                      numero(iCodCaja));
}

bool clsCaja::EliminarMovimientoXIdFactura(std::int32_t IdFactura) {
    // A refused key answers false just as a failed delete does; only the log tells the two apart.
    if (!claveAceptada(IdFactura, "EliminarMovimientoXIdFactura", "IdFactura")) return false;
    return eliminarDonde(QStringLiteral("IdFactura = ") + numero(IdFactura));
}

bool clsCaja::EliminarMovimientoXIdCobroPago(std::int32_t IdCobroPago) {
    if (!claveAceptada(IdCobroPago, "EliminarMovimientoXIdCobroPago", "IdCobroPago")) return false;
    // The key is the whole condition, so every row written with this link goes, whatever its
    // account or means.
    return eliminarDonde(QStringLiteral("IdCobroPago = ") + numero(IdCobroPago));
}

std::int32_t clsCaja::NuevoMovimiento(const QString &sFecha, std::int32_t iCuenta, QString &sConcepto,
                                      Currency cIngresos, Currency cEgresos, const QString &sManualAutom,
                                      std::int32_t iTipoMoneda, std::int16_t NroCaja,
                                      platform::db::Connection &db2, Currency cCotizacionMoneda,
                                      std::int32_t IdFactura, std::int32_t IdCobroPago,
                                      std::int16_t IdMedioPago, std::int32_t IdVendedor,
                                      bool TrabajaEnTemporal) {
    // The seller is looked up only when there is a voucher and the caller named none. If none is
    // found, the row is written with -1.
    if (IdFactura != -1 && IdVendedor == -1) IdVendedor = vendedorDeFactura(IdFactura);
    // Leaves before anything is written and before sConcepto is changed, with the same -1 that a
    // failed insert gives.
    if (iCuenta == -1) return -1;
    const Currency tasa = cotizacion(cCotizacionMoneda, iTipoMoneda);
    // This changes the caller's own variable. Each apostrophe becomes one blank, so the length
    // stays the same until the cut to 150: "Pago d'Or" comes back as "Pago d Or".
    sConcepto = sConcepto.replace(QLatin1Char('\''), QLatin1Char(' ')).left(kLargoConcepto);

    // The local copy takes the statement as written, with the time of day alone.
    const bool copiaLocal = TrabajaEnTemporal && db2.dialect() != platform::db::Dialect::MySql;
    // A MySQL connection takes the statement as the rewrite for it would leave it, written so at
    // once: the stamps' NOW as NOW(), and each quoted value rewritten alone, as the rewrite of the
    // whole statement treats it (a mask inside one). Nothing else in it is a word the rewrite knows.
    const bool mysql = db2.dialect() == platform::db::Dialect::MySql;
    const auto valor = [mysql](const QString &dado) {
        QString entreComillas = texto(dado);
        return mysql ? basMySQL::ConvertirSQL(entreComillas, basMySQL::TipoBaseMySQL) : entreComillas;
    };
    // Work on the temporary copy takes the date text as given; otherwise it is first brought to
    // day, month and year. Either way valor quotes it, as DATEVALUE gets it as text.
    const QString fecha = valor(TrabajaEnTemporal ? sFecha : fechaDiaMesAnio(sFecha));
    const QLatin1String ahora = mysql ? QLatin1String("NOW()") : QLatin1String("NOW");
    // Hora differs from the stamps only in the local copy. On a MySQL connection TrabajaEnTemporal
    // makes no difference here, and the column gets NOW() as they do.
    const QString hora =
        copiaLocal ? QStringLiteral("CDate(") + texto(horaDelDia()) + QStringLiteral(")") : QString(ahora);
    const QString usuario = numero(mMainTramvale::Sesion().IdUsuarioActual);
    // One text built in one go: the values in the order of the columns below.
    const QLatin1String coma(", ");
    // The 20 values must keep the order of the column list in insercion. The % operator builds an
    // expression that refers to temporaries, so the result has to be stored as a QString; with
    // auto it would outlive them.
    const QString valores =
        numero(mMainTramvale::Sesion().EmpresaActual) % coma %
        numero(mMainTramvale::Sesion().SucursalActual) % coma % QLatin1String("DATEVALUE(") % fecha %
        QLatin1String(")") % coma % hora % coma % numero(iCuenta) % coma % valor(sConcepto) % coma %
        importeSql(cIngresos) % coma % importeSql(cEgresos) % coma % valor(sManualAutom) % coma %
        numero(IdFactura) % coma % numero(IdCobroPago) % coma % numero(IdMedioPago) % coma %
        numero(IdVendedor) % coma % numero(iTipoMoneda) % coma % importeSql(tasa) % coma % numero(NroCaja) %
        // Created and last changed now, by the session's user.
        coma % ahora % coma % usuario % coma % ahora % coma % usuario;
    // A key of 0 leaves CodCaja out and lets the database number the row. The column list and the
    // values test the same flag, because a key in only one of them would put the counts out of
    // step. The explicit return type turns the expression into text before its temporaries end.
    const auto insercion = [&](std::int32_t clave) -> QString {
        const bool delServidor = clave == 0;
        return QLatin1String(" INSERT INTO Caja (") %
               (delServidor ? QString() : QStringLiteral("CodCaja, ")) %
               QLatin1String(
                   "Empresa, Sucursal, Fecha, Hora, IdCuenta, Concepto, Ingresos, Egresos, Tipo, IdFactura, "
                   "IdCobroPago, IdMedioPago, IdVendedor, Moneda, CotizacionMoneda, NroCaja, FechaALTA, "
                   "UserALTA, FechaMOD, UserMOD)") %
               QLatin1String(" VALUES (") % (delServidor ? QString() : numero(clave) + QStringLiteral(", ")) %
               valores % QLatin1Char(')');
    };

    std::int32_t clave = -1;
    const auto insertar = [&] {
        // insercion is called again for each key proposed, while valores stays as built, so a
        // retried row keeps its values.
        clave = ClaveNueva::Insertar(QStringLiteral("Caja"), QStringLiteral("CodCaja"), db2,
                                     [&](std::int32_t propuesta) { db2.execute(insercion(propuesta)); });
        return true;
    };
    // No message is asked for here, unlike in clsBanco::NuevoMovimiento, so the caller has to test
    // for -1. A key already in clave is not handed out when the unit fails.
    return SentenciasEnUnidad::EjecutarSolo(insertar) ? clave : -1;
}

bool clsCaja::ModificarMovimiento(std::int32_t iCodCaja, const QString &sFecha, std::int32_t iCuenta,
                                  const QString &sConcepto, Currency cIngresos, Currency cEgresos,
                                  const QString &sManualAutom, std::int16_t Moneda) {
    // Sets every column it names, so the caller must pass the full row; ModificarMovimiento2 is
    // the one that skips what is not given. Hora takes the moment of the change, and the rate, the
    // links and the seller stay as they were.
    const QString cambio = QStringLiteral(" UPDATE Caja") + QStringLiteral(" SET Fecha = DATEVALUE(") +
                           texto(sFecha) + QStringLiteral("),") + QStringLiteral("     Hora = NOW,") +
                           QStringLiteral("     IdCuenta = ") + numero(iCuenta) + QStringLiteral(",") +
                           QStringLiteral("     Concepto = ") + texto(sConcepto) + QStringLiteral(",") +
                           QStringLiteral("     Ingresos = ") + importeSql(cIngresos) + QStringLiteral(",") +
                           QStringLiteral("     Egresos  = ") + importeSql(cEgresos) + QStringLiteral(",") +
                           QStringLiteral("     Tipo = ") + texto(sManualAutom) + QStringLiteral(",") +
                           QStringLiteral("     Moneda = ") + numero(Moneda) +
                           QStringLiteral(" WHERE CodCaja = ") + numero(iCodCaja);
    return SentenciasEnUnidad::EjecutarTodas({cambio, sellarCambio(iCodCaja)});
}

bool clsCaja::ModificarMovimiento2(std::int32_t IdCaja, const QDateTime &Fecha, std::int32_t idCuenta,
                                   const QString &Concepto, Currency Ingresos, Currency Egresos,
                                   const QString &Tipo, std::int16_t Moneda, Currency CotizacionMoneda,
                                   bool TrabajaEnTemporal) {
    QString sql = QStringLiteral("UPDATE Caja");
    bool primera = true;
    // The first assignment opens the list with SET and later ones add a comma, so the arguments
    // can be given in any combination. At least one must differ from its "not given" value, since
    // SET is written only here.
    const auto asignar = [&](const QString &asignacion) {
        sql += (primera ? QStringLiteral(" SET ") : QStringLiteral(" , ")) + asignacion;
        primera = false;
    };
    // Zero marks an amount or a rate as not given.
    const Currency cero;
    // Hora is added directly and not through asignar: the date has just opened the list, so a
    // comma is always right at that point.
    if (Fecha.date() != SinFecha.date()) {
        asignar(QStringLiteral("Fecha = ") + consultas::fechaSql(Fecha));
        // The moment of the change, as the other writers record it: a bare time of day as text is
        // no value the date column of either database takes.
        sql += QStringLiteral(" ,   Hora = NOW");
    }
    if (idCuenta != SinCuenta) asignar(QStringLiteral("IdCuenta = ") + numero(idCuenta));
    if (Concepto != SinTexto) asignar(QStringLiteral("Concepto = ") + texto(Concepto));
    // One amount given moves the movement to that side; both given set both.
    if (Ingresos != cero)
        asignar(QStringLiteral("Ingresos = ") + importeSql(Ingresos) +
                (Egresos == cero ? QStringLiteral(", Egresos = 0 ") : QString()));
    // The other side is set to 0 only when it was not given, so no column is assigned twice.
    // Ingresos 0 with Egresos 500 writes Egresos = 500 and Ingresos = 0, while 300 with 500 writes
    // just the two amounts.
    if (Egresos != cero)
        asignar(QStringLiteral("Egresos = ") + importeSql(Egresos) +
                (Ingresos == cero ? QStringLiteral(", Ingresos = 0 ") : QString()));
    if (Tipo != SinTexto) asignar(QStringLiteral("Tipo = ") + texto(Tipo));
    if (Moneda != 0) asignar(QStringLiteral("Moneda = ") + texto(QString::number(Moneda)));
    if (CotizacionMoneda != cero)
        asignar(QStringLiteral("CotizacionMoneda = ") + importeSql(CotizacionMoneda));
    sql += QStringLiteral(" WHERE CodCaja = ") + numero(IdCaja);

    // Both paths put the change first and the stamp second in one unit; they differ in how the
    // change is sent.
    if (!TrabajaEnTemporal) return SentenciasEnUnidad::EjecutarTodas({sql, sellarCambio(IdCaja)});
    // The local copy's statement goes as written and fails without a message.
    return SentenciasEnUnidad::Ejecutar(
        {[&] {
             data::ConexionPrincipalAbierta().execute(sql);
             return true;
         },
         [&] { return SentenciasEnUnidad::EjecutarMostrandoError(sellarCambio(IdCaja)); }});
}

namespace {

// " AND c.IdCuenta = cc.IdCuenta" and the prefix, when one is given.
QString cuentasQueEmpiezanCon(const QString &prefijo) {
    // The query must name Caja as c and the accounts table as cc. The link is there even for an
    // empty prefix, since without it each cash row would be paired with every account.
    return QStringLiteral(" AND c.IdCuenta = cc.IdCuenta") +
           SumasDeCaja::CuentaQueEmpiezaCon(QStringLiteral("cc"), prefijo);
}

QString rangoDeDias(const QDateTime &desde, const QDateTime &hasta) {
    // A bare condition on alias c, without a leading AND, so that it can stand right after WHERE.
    return SumasDeCaja::EntreDias(QStringLiteral("c.Fecha"), desde, hasta);
}

}  // namespace

Currency clsCaja::DevolverSaldo() {
    const auto &s = mMainTramvale::Sesion();
    // The option is stored as text. If it reads as 0, the first query below takes only the rows
    // with Moneda 0, and the second takes the rest at their own rates.
    const QString moneda = numero(platform::CLng(platform::Val(
        fnGeneralesADO::GetOption(QStringLiteral("MonedaCorriente"), s.EmpresaActual, s.SucursalActual))));
    const QString empresa = SumasDeCaja::DeLaEmpresaActual(QStringLiteral("c."));
    platform::db::Connection &db = data::ConexionPrincipalAbierta();
    // Rows with Moneda 0 count as current currency and are added without a rate. This condition
    // and that of the second query must stay opposites, or rows would be counted twice or left
    // out.
    consultas::Consulta propias(SentenciasEnUnidad::ParaLaConexion(
        QStringLiteral(
            "SELECT SUM(c.Ingresos) AS TotalIngresos, SUM(c.Egresos) AS TotalEgresos FROM Caja c") +
            QStringLiteral(" WHERE (c.Moneda = ") + moneda + QStringLiteral(" OR c.Moneda = 0 )") + empresa,
        db));
    Currency saldo;
    // A SUM over no rows still returns one row, with nulls in it, which is why each total is read
    // with "0" to fall back on.
    if (!propias.vacia())
        saldo = consultas::monedaDe(propias.valor(QStringLiteral("TotalIngresos")), QStringLiteral("0")) -
                consultas::monedaDe(propias.valor(QStringLiteral("TotalEgresos")), QStringLiteral("0"));
    // Other currencies at the rate each row was written with.
    consultas::Consulta otras(
        QStringLiteral("SELECT c.Ingresos, c.Egresos, c.Moneda, c.CotizacionMoneda FROM Caja c") +
        QStringLiteral(" WHERE c.Moneda <> ") + moneda + QStringLiteral(" AND c.Moneda <> 0 ") + empresa);
    for (auto &rs = otras.rs(); !otras.vacia() && !rs.EOF_(); rs.moveNext()) {
        const Currency tasa =
            consultas::monedaDe(rs.value(QStringLiteral("CotizacionMoneda")), QStringLiteral("1"));
        // An income of 100 at a rate of 40 adds 4000, and an expense of 25 at the same rate takes
        // off 1000. A row without a rate counts at 1, that is, at its face amount.
        saldo = saldo +
                consultas::monedaDe(rs.value(QStringLiteral("Ingresos")), QStringLiteral("0")) * tasa -
                consultas::monedaDe(rs.value(QStringLiteral("Egresos")), QStringLiteral("0")) * tasa;
    }
    // Rounded once, after the last row, so that this rounding does not build up from row to row.
    return consultas::redondeoGeneral(saldo);
}

Currency clsCaja::TotalMedio(std::int16_t iMedio, const QString &sCuenta, const QDateTime &dtFechaDesde,
                             const QDateTime &dtFechaHasta, std::int16_t intVendedor) {
    // Both 0 and -1 mean all sellers. With a real one, the seller on the voucher decides, not the
    // one stored in the cash row, so movements without a voucher drop out.
    const bool conVendedor = intVendedor != 0 && intVendedor != -1;
    const QString tablaVendedor = conVendedor ? QStringLiteral(", Facturas fac") : QString();
    const QString vendedor =
        conVendedor
            ? QStringLiteral(" AND c.IdFactura = fac.NroInterno AND fac.IdVendedor = ") + numero(intVendedor)
            : QString();
    const QString medio = QStringLiteral(" AND c.IdMedioPago = ") + numero(iMedio);
    // Each table enters FROM together with its link: cc with cuentasQueEmpiezanCon, fac with
    // vendedor. A table without its link would multiply the rows and the sum.
    const QString sql = sCuenta.isEmpty()
                            ? QStringLiteral(" FROM Caja c") + tablaVendedor + QStringLiteral(" WHERE ") +
                                  rangoDeDias(dtFechaDesde, dtFechaHasta) + medio
                            : QStringLiteral(" FROM Caja c, CajaCuentas cc") + tablaVendedor +
                                  QStringLiteral(" WHERE (") + rangoDeDias(dtFechaDesde, dtFechaHasta) +
                                  QStringLiteral(")") + medio + cuentasQueEmpiezanCon(sCuenta);
    return SumasDeCaja::Suma(QStringLiteral("SELECT SUM(c.Ingresos - c.Egresos) AS ImpTotal") + sql +
                                 SumasDeCaja::DeLaEmpresaActual(QStringLiteral("c.")) + vendedor,
                             QStringLiteral("ImpTotal"));
}

Currency clsCaja::EgresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                               const QDateTime &dtFechaHasta) {
    // The column name is the only difference from IngresosMedio, so both totals follow the same
    // rules for account and days.
    return SumasDeCaja::DeMedio(QStringLiteral("Egresos"), iMedio, iCuenta, dtFechaDesde, dtFechaHasta);
}

Currency clsCaja::IngresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                const QDateTime &dtFechaHasta) {
    return SumasDeCaja::DeMedio(QStringLiteral("Ingresos"), iMedio, iCuenta, dtFechaDesde, dtFechaHasta);
}

Currency clsCaja::TotalMoneda(const QString &Cuenta, std::int16_t Moneda, const QDateTime &FechaDesde,
                              const QDateTime &FechaHasta) {
    const QString moneda = QStringLiteral(" AND c.Moneda = ") + numero(Moneda);
    // The currency is matched exactly, so rows with Moneda 0 count only when 0 is asked for,
    // unlike in DevolverSaldo. No rate is read, because the total stays in that currency.
    consultas::Consulta filas(
        QStringLiteral("SELECT c.CodCaja, c.IdCobroPago, c.Ingresos, c.Egresos") +
        (Cuenta.isEmpty()
             ? QStringLiteral(" FROM Caja c WHERE ") + rangoDeDias(FechaDesde, FechaHasta) + moneda
             : QStringLiteral(" FROM Caja c, CajaCuentas cc WHERE (") + rangoDeDias(FechaDesde, FechaHasta) +
                   QStringLiteral(")") + moneda + cuentasQueEmpiezanCon(Cuenta)) +
        SumasDeCaja::DeLaEmpresaActual(QStringLiteral("c.")));
    Currency total;
    // Adding each side on its own lets a null amount count as 0: an income of 200 with a null
    // expense still adds 200, where SUM(Ingresos - Egresos) would skip the row.
    for (auto &rs = filas.rs(); !filas.vacia() && !rs.EOF_(); rs.moveNext())
        total = total + consultas::monedaDe(rs.value(QStringLiteral("Ingresos")), QStringLiteral("0")) -
                consultas::monedaDe(rs.value(QStringLiteral("Egresos")), QStringLiteral("0"));
    // Stays at zero when no row matched, and goes back as added, without the rounding
    // DevolverSaldo applies.
    return total;
}
