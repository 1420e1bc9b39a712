#include "accounts/clsCaja.h"

#include "accounts/ClaveNueva.h"
#include "accounts/SentenciasEnUnidad.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonTablas.h"
#include "data/ConexionPrincipal.h"
#include "data/basMySQL.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/RegistroActividad.h"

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

// The stamp of the last change, written after every rewrite.
QString sellarCambio(std::int32_t codCaja) {
    return QStringLiteral(" UPDATE Caja SET FechaMOD = NOW, UserMOD = ") +
           numero(mMainTramvale::Sesion().IdUsuarioActual) + QStringLiteral(" WHERE CodCaja = ") +
           numero(codCaja);
}

// The seller of a voucher of the current company and branch; -1 when there is none or the look-up fails.
std::int32_t vendedorDeFactura(std::int32_t idFactura) {
    try {
        return platform::CLng(basVornCommon::ObtenerValorCampo(
            QStringLiteral("Facturas"), QStringLiteral("NroInterno"), QString::number(idFactura),
            QStringLiteral("IdVendedor"), -1, -1, QString(), QStringLiteral("-1")));
    } catch (const VbError &) {
        ErrorState::clear();
        return -1;
    }
}

Currency cotizacion(Currency dada, std::int32_t moneda) {
    if (dada != Currency()) return dada;
    const Currency alMomento = basVornCommon::CotizacionAlMomento(moneda, platform::Clock::now());
    return alMomento == Currency() ? Currency(1) : alMomento;
}

// Statements in the Jet dialect, rewritten when the connection is a MySQL data source.
QString paraLaConexion(QString sql, platform::db::Connection &conexion) {
    if (conexion.dialect() != platform::db::Dialect::MySql) return sql;
    return basMySQL::ConvertirSQL(sql, basMySQL::TipoBaseMySQL);
}

// The time of day as the local copy keeps it: a date-time on 30/12/1899, as Jet stores a bare time.
QString horaDelDia() {
    return QStringLiteral("30/12/1899 ") +
           platform::Format(QVariant(platform::Clock::now()), QStringLiteral("hh:nn:ss"));
}

// A key of 0 or less would match every row without that link.
bool claveAceptada(std::int32_t clave, const char *operacion, const char *columna) {
    if (clave > 0) return true;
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
        consultas::Consulta hay(QStringLiteral("SELECT CodCaja FROM Caja WHERE ") + condicion);
        if (hay.vacia()) return true;
    } catch (const VbError &) {
        // The delete below meets the same failure and reports it.
    }
    return SentenciasEnUnidad::EjecutarMostrandoError(QStringLiteral("DELETE FROM Caja WHERE ") + condicion);
}

}  // namespace

const QDateTime clsCaja::SinFecha(QDate(1899, 12, 31), QTime(0, 0));
const QString clsCaja::SinTexto(QChar(u'\0'));

bool clsCaja::EliminarMovimiento(std::int32_t iCodCaja) {
    return SentenciasEnUnidad::EjecutarMostrandoError(QStringLiteral("DELETE FROM Caja WHERE CodCaja = ") +
                                                      numero(iCodCaja));
}

bool clsCaja::EliminarMovimientoXIdFactura(std::int32_t IdFactura) {
    if (!claveAceptada(IdFactura, "EliminarMovimientoXIdFactura", "IdFactura")) return false;
    return eliminarDonde(QStringLiteral("IdFactura = ") + numero(IdFactura));
}

bool clsCaja::EliminarMovimientoXIdCobroPago(std::int32_t IdCobroPago) {
    if (!claveAceptada(IdCobroPago, "EliminarMovimientoXIdCobroPago", "IdCobroPago")) return false;
    return eliminarDonde(QStringLiteral("IdCobroPago = ") + numero(IdCobroPago));
}

std::int32_t clsCaja::NuevoMovimiento(const QString &sFecha, std::int32_t iCuenta, QString &sConcepto,
                                      Currency cIngresos, Currency cEgresos, const QString &sManualAutom,
                                      std::int32_t iTipoMoneda, std::int16_t NroCaja,
                                      platform::db::Connection &db2, Currency cCotizacionMoneda,
                                      std::int32_t IdFactura, std::int32_t IdCobroPago,
                                      std::int16_t IdMedioPago, std::int32_t IdVendedor,
                                      bool TrabajaEnTemporal) {
    if (IdFactura != -1 && IdVendedor == -1) IdVendedor = vendedorDeFactura(IdFactura);
    if (iCuenta == -1) return -1;
    const Currency tasa = cotizacion(cCotizacionMoneda, iTipoMoneda);
    sConcepto = sConcepto.replace(QLatin1Char('\''), QLatin1Char(' ')).left(kLargoConcepto);

    // The local copy takes the statement as written, with the time of day alone.
    const QString fecha =
        QStringLiteral("DATEVALUE(") +
        texto(TrabajaEnTemporal ? sFecha : platform::Format(QVariant(sFecha), QStringLiteral("dd/mm/yyyy"))) +
        QStringLiteral(")");
    const QString hora = TrabajaEnTemporal
                             ? QStringLiteral("CDate(") + texto(horaDelDia()) + QStringLiteral(")")
                             : QStringLiteral("NOW");
    const bool delServidor = ClaveNueva::LaAsignaElServidor(db2);
    const QString usuario = numero(mMainTramvale::Sesion().IdUsuarioActual);
    const QString valores =
        QStringList{numero(mMainTramvale::Sesion().EmpresaActual),
                    numero(mMainTramvale::Sesion().SucursalActual), fecha, hora, numero(iCuenta),
                    texto(sConcepto), importeSql(cIngresos), importeSql(cEgresos), texto(sManualAutom),
                    numero(IdFactura), numero(IdCobroPago), numero(IdMedioPago), numero(IdVendedor),
                    numero(iTipoMoneda), importeSql(tasa), numero(NroCaja),
                    // Created and last changed now, by the session's user.
                    QStringLiteral("NOW"), usuario, QStringLiteral("NOW"), usuario}
            .join(QStringLiteral(", "));
    const auto insercion = [&](std::int32_t clave) {
        const QString sql =
            QStringLiteral(" INSERT INTO Caja (") + (delServidor ? QString() : QStringLiteral("CodCaja, ")) +
            QStringLiteral(
                "Empresa, Sucursal, Fecha, Hora, IdCuenta, Concepto, Ingresos, Egresos, Tipo, IdFactura, "
                "IdCobroPago, IdMedioPago, IdVendedor, Moneda, CotizacionMoneda, NroCaja, FechaALTA, "
                "UserALTA, FechaMOD, UserMOD)") +
            QStringLiteral(" VALUES (") + (delServidor ? QString() : numero(clave) + QStringLiteral(", ")) +
            valores + QStringLiteral(")");
        return TrabajaEnTemporal ? sql : paraLaConexion(sql, db2);
    };

    std::int32_t clave = 0;
    const auto insertar = [&] {
        for (int intento = 1;; ++intento) {
            if (!delServidor)
                clave = ClaveNueva::Proponer(QStringLiteral("Caja"), QStringLiteral("CodCaja"), db2, clave);
            try {
                db2.execute(insercion(clave));
                if (delServidor) clave = ClaveNueva::AsignadaPorElServidor(db2);
                return true;
            } catch (const VbError &e) {
                ErrorState::set(e);
            }
            if (!ClaveNueva::FueClaveDuplicada() || intento == ClaveNueva::IntentosPorClaveDuplicada)
                return false;
            ClaveNueva::EsperarTrasDuplicado(intento);
        }
    };
    // One statement writes the row with its stamps: it stands or falls alone.
    return SentenciasEnUnidad::EjecutarSolo(insertar) ? clave : -1;
}

bool clsCaja::ModificarMovimiento(std::int32_t iCodCaja, const QString &sFecha, std::int32_t iCuenta,
                                  const QString &sConcepto, Currency cIngresos, Currency cEgresos,
                                  const QString &sManualAutom, std::int16_t Moneda) {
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
    const auto asignar = [&](const QString &asignacion) {
        sql += (primera ? QStringLiteral(" SET ") : QStringLiteral(" , ")) + asignacion;
        primera = false;
    };
    const Currency cero;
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
    if (Egresos != cero)
        asignar(QStringLiteral("Egresos = ") + importeSql(Egresos) +
                (Ingresos == cero ? QStringLiteral(", Ingresos = 0 ") : QString()));
    if (Tipo != SinTexto) asignar(QStringLiteral("Tipo = ") + texto(Tipo));
    if (Moneda != 0) asignar(QStringLiteral("Moneda = ") + texto(QString::number(Moneda)));
    if (CotizacionMoneda != cero)
        asignar(QStringLiteral("CotizacionMoneda = ") + importeSql(CotizacionMoneda));
    sql += QStringLiteral(" WHERE CodCaja = ") + numero(IdCaja);

    if (!TrabajaEnTemporal) return SentenciasEnUnidad::EjecutarTodas({sql, sellarCambio(IdCaja)});
    // The local copy's statement goes as written and fails without a message.
    return SentenciasEnUnidad::Ejecutar(
        {[&] {
             data::ConexionPrincipalAbierta().execute(sql);
             return true;
         },
         [&] { return SentenciasEnUnidad::EjecutarMostrandoError(sellarCambio(IdCaja)); }});
}
