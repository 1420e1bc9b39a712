/*
 * Compares what a user declared for a day with what the tables recorded, and adds shifts and their
 * detail lines. Each difference is recorded minus declared, so a positive result means that more
 * was recorded than declared. For money, the opening amounts of the shift details are added to the
 * cash movements; cards, cheques and deposits share one query over their own registers. The
 * comparisons go by user and whole day, not by shift, so several shifts of one user on the same
 * day are counted together.
 */
#include "accounts/clsTurnos.h"

#include "accounts/SumasDeCaja.h"
#include "common/ConsultasComunes.h"
#include "common/fnGeneralesADO.h"
#include "common/fnGeneralesImportes.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/clsObjetoDB.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"

namespace {

using consultas::numero;
using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

// The Medio under which the opening amounts of money are looked up; Codigo then holds the currency
// number as text.
constexpr std::int32_t kMedioMoneda = 0;

// The same date at both ends gives that whole day. Callers append the result right after another
// condition, so it has to bring its own AND.
QString delDia(const QString &columna, const QDateTime &fecha) {
    return SumasDeCaja::DiasEnteros(columna, fecha, fecha);
}

// campo must be the alias that the statement gives its sum, since the result is read by that name.
Currency total(const QString &sql, const QString &campo) {
    return SumasDeCaja::Suma(SentenciasEnUnidad::ParaLaConexion(sql, data::ConexionPrincipalAbierta()),
                             campo);
}

// What one register recorded for the user on the day, less what was declared.
Currency diferenciaDeRegistro(const char *tabla, std::int32_t usuario, const QDateTime &fecha,
                              const QString &condicion, Currency declarado) {
    // A recorded 500 gives 20 against a declared 480 and -20 against 520. condicion must be empty
    // or start with its own AND, and tabla goes into the statement as it is, so it has to be a
    // fixed table name.
    return consultas::redondeoGeneral(total(QStringLiteral("SELECT SUM(Importe) AS TotalCierre FROM ") +
                                                QLatin1String(tabla) + QStringLiteral(" WHERE UserAlta = ") +
                                                numero(usuario) + condicion +
                                                delDia(QStringLiteral("FechaAlta"), fecha),
                                            QStringLiteral("TotalCierre")) -
                                      declarado);
}

// A card code is a whole number; anything else is the conversion error it always was.
long long codigoDeTarjeta(const QString &codigo) {
    // Blanks around the number are dropped, so " 12 " gives 12, while "12a" or a text of blanks
    // alone raises the error.
    bool entero = false;
    const long long valor = codigo.trimmed().toLongLong(&entero);
    if (!entero) platform::RuntimeErrors::raise(platform::RuntimeErrors::TypeMismatch);
    return valor;
}

}  // namespace

clsTurnos::clsTurnos() {
    // The option is read once, here, and an empty one counts as "1". DiferenciaMonedaCorriente
    // uses the stored number without asking again, so a later change of the option does not reach
    // this object.
    m_monedaCorriente = platform::CInt(QVariant(fnGenerales::EmptyDefault(
        fnGeneralesADO::GetOption(QStringLiteral("MonedaCorriente"), -1, -1), QStringLiteral("1"))));
}

// AbrioCerro is compared with Tipo as it comes; 'A' is the type from which the opening amounts are
// taken. One matching shift is enough, and several give the same true.
bool clsTurnos::UsuarioAbrioCerroTurno(std::int32_t IdUsuario, const QDateTime &Fecha,
                                       const QString &AbrioCerro) {
    consultas::Consulta turnos(
        SentenciasEnUnidad::ParaLaConexion(QStringLiteral(" SELECT Tipo FROM Turnos WHERE IdUsuario = ") +
                                               numero(IdUsuario) + delDia(QStringLiteral("Fecha"), Fecha) +
                                               QStringLiteral(" AND Tipo = ") + SqlQuote::text(AbrioCerro),
                                           data::ConexionPrincipalAbierta()));
    return !turnos.vacia();
}

Currency clsTurnos::DiferenciaMonedaCorriente(std::int32_t IdUsuario, const QDateTime &Fecha,
                                              Currency TotalDeclarado) {
    return DiferenciaMonedaExtranjera(IdUsuario, Fecha, TotalDeclarado, m_monedaCorriente);
}

Currency clsTurnos::DiferenciaMonedaExtranjera(std::int32_t IdUsuario, const QDateTime &Fecha,
                                               Currency TotalDeclarado, std::int16_t Moneda) {
    // Adds up the lines of all 'A' shifts the user has on that day. Codigo is compared as text,
    // hence the quoted currency number, while Caja below compares Moneda as a number.
    const Currency apertura = total(
        QStringLiteral("SELECT SUM(Importe) AS Total FROM Turnos_Detalles WHERE Medio = ") +
            numero(kMedioMoneda) + QStringLiteral(" AND Codigo = ") +
            SqlQuote::text(QString::number(Moneda)) +
            QStringLiteral(" AND NroInterno IN (SELECT NroInterno FROM Turnos WHERE IdUsuario = ") +
            numero(IdUsuario) + delDia(QStringLiteral("Fecha"), Fecha) + QStringLiteral(" AND Tipo = 'A')"),
        QStringLiteral("Total"));
    const Currency movimientos =
        total(QStringLiteral("SELECT SUM(Ingresos-Egresos) AS TotalCierre FROM Caja WHERE UserAlta = ") +
                  numero(IdUsuario) + QStringLiteral(" AND Moneda = ") + numero(Moneda) +
                  delDia(QStringLiteral("Fecha"), Fecha),
              QStringLiteral("TotalCierre"));
    // An opening of 100, income of 250, expenses of 50 and a declared 290 give 100 + 200 - 290 =
    // 10. Rounding comes last, on the finished difference.
    return consultas::redondeoGeneral(apertura + movimientos - TotalDeclarado);
}

Currency clsTurnos::DiferenciaTarjetas(std::int32_t IdUsuario, const QDateTime &Fecha,
                                       Currency TotalDeclarado, const QString &CodigoTarjeta) {
    // An empty code means all cards together. It has to be caught before codigoDeTarjeta, which
    // would raise an error for it.
    const QString tarjeta = CodigoTarjeta.isEmpty() ? QString()
                                                    : QStringLiteral(" AND TarjCodigo = ") +
                                                          numero(codigoDeTarjeta(CodigoTarjeta));
    return diferenciaDeRegistro("RegistroTarjetasCredito", IdUsuario, Fecha, tarjeta, TotalDeclarado);
}

Currency clsTurnos::DiferenciaCheques(std::int32_t IdUsuario, const QDateTime &Fecha,
                                      Currency TotalDeclarado) {
    return diferenciaDeRegistro("RegistroCheques", IdUsuario, Fecha, QString(), TotalDeclarado);
}

Currency clsTurnos::DiferenciaDepositos(std::int32_t IdUsuario, const QDateTime &Fecha,
                                        Currency TotalDeclarado) {
    return diferenciaDeRegistro("RegistroDepositos", IdUsuario, Fecha, QString(), TotalDeclarado);
}

std::int32_t clsTurnos::AgregarTurno(std::int32_t IdUsuario, QString &AperturaCierre, const QDateTime &Fecha,
                                     std::int16_t NroCaja, QString &Observaciones) {
    return ObjetoDB().CrearTurno(IdUsuario, AperturaCierre, Fecha, NroCaja, Observaciones);
}

// For DiferenciaMonedaExtranjera to find an opening amount, Medio must be 0 and CodigoMedio the
// plain currency number, such as "2". Two lines for the same currency add up there.
bool clsTurnos::AgregarTurnoDetalle(std::int32_t NroInterno, std::int32_t Medio, const QString &CodigoMedio,
                                    Currency ImporteDeclarado) {
    return SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("INSERT INTO Turnos_Detalles (NroInterno, Medio, Codigo, Importe) VALUES (") +
        numero(NroInterno) + QStringLiteral(", ") + numero(Medio) + QStringLiteral(", ") +
        SqlQuote::text(CodigoMedio) + QStringLiteral(", ") + consultas::importeSql(ImporteDeclarado) +
        QStringLiteral(")"));
}
