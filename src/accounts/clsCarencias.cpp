/*
 * Works out the days a product grants a customer and the days already used, and saves new
 * registrations. Both counts start from a product code, turned into an id within the session's
 * company, and from the customer's start date, read as text from the additional-field tables and
 * measured against today. The registrations in memory come from the constructor alone, so a row
 * saved by AgregarCarencia does not reach the object that saved it. Dates travel between the
 * methods as text and are parsed by one helper, so an unreadable one is handled as an absent
 * value.
 */
#include "accounts/clsCarencias.h"

#include "accounts/ClaveNueva.h"
#include "common/ConsultasComunes.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <algorithm>
#include <optional>

namespace {

using consultas::numero;
namespace SqlQuote = platform::db::SqlQuote;

// Compared literally with Comodines.Nombre and also shown in the message to the user, so it has to
// match the stored name of the field.
const QString kCampoFechaAlta = QStringLiteral("Ben. Fecha Alta");
// Up to and including this many months the ranges of the table are compared; from month 13 on,
// only a row whose HastaMes equals the marker below counts.
constexpr int kMesesDeTabla = 12;
constexpr int kHastaMesAbierto = 9999;

// A statement of this component, as the family database's dialect takes it.
QString paraLaBase(const QString &sql) {
    return SentenciasEnUnidad::ParaLaConexion(sql, data::ConexionPrincipalAbierta());
}

// The date part of a text, or nothing when IsDate refuses it; callers test for nothing before they
// calculate.
std::optional<QDate> fecha(const QString &texto) {
    if (!platform::IsDate(QVariant(texto))) return std::nullopt;
    return platform::CDate(QVariant(texto)).date();
}

// Today in the same day/month/year form as the stored start date, so both ends of a period go
// through the same parsing.
QString hoy() {
    return platform::Format(QVariant(QDateTime(platform::Clock::today(), QTime(0, 0))),
                            QStringLiteral("dd/mm/yyyy"));
}

// The day in that month and year, lowered to the month's last day when it has fewer.
QDate diaAjustado(int dia, int mes, int anio) {
    // Day 1 exists in every month, so the month's length can be asked before the real day is set:
    // day 31 in February 2023 gives 28.
    const QDate primero(anio, mes, 1);
    return QDate(anio, mes, std::min(dia, primero.daysInMonth()));
}

// The product of a code in the current company; 0 when there is none.
std::int32_t productoDeCodigo(const QString &codigo) {
    consultas::Consulta producto(paraLaBase(
        QStringLiteral("SELECT IdProducto, Numero FROM Productos WHERE Numero = ") + SqlQuote::text(codigo) +
        QStringLiteral(" AND Empresa = ") + numero(mMainTramvale::Sesion().EmpresaActual)));
    if (producto.vacia()) return 0;
    return static_cast<std::int32_t>(
        consultas::enteroDe(producto.valor(QStringLiteral("IdProducto")), QStringLiteral("0")));
}

}  // namespace

clsCarencias::clsCarencias() {
    consultas::Consulta registros(QStringLiteral(
        "SELECT IdProducto, IdCliente, IdProductoAunActivo, FechaActivacionIdProducto FROM Carencias "
        "ORDER BY IdProducto, IdCliente"));
    for (auto &rs = registros.rs(); !registros.vacia() && !rs.EOF_(); rs.moveNext())
        m_registros.push_back({static_cast<std::int32_t>(consultas::enteroDe(
                                   rs.value(QStringLiteral("IdProducto")), QStringLiteral("0"))),
                               static_cast<std::int32_t>(consultas::enteroDe(
                                   rs.value(QStringLiteral("IdCliente")), QStringLiteral("0"))),
                               rs.value(QStringLiteral("IdProductoAunActivo")),
                               rs.value(QStringLiteral("FechaActivacionIdProducto"))});
}

// Chooses the product whose table applies today. With an activation date of 10 March at midnight,
// 9 March still answers IdProductoAunActivo and 10 March answers the product itself, because the
// comparison is with today at 00:00. No registration, or one without a usable activation date,
// leaves the product as it came.
std::int32_t clsCarencias::productoEnVigor(std::int32_t producto, std::int32_t cliente) const {
    const auto registro = std::find_if(m_registros.begin(), m_registros.end(), [&](const Registro &r) {
        return r.IdProducto == producto && r.IdCliente == cliente;
    });
    if (registro == m_registros.end()) return producto;
    const QVariant &activacion = registro->FechaActivacionIdProducto;
    if (activacion.isNull() || !platform::IsDate(activacion)) return producto;
    if (platform::CDate(activacion) <= QDateTime(platform::Clock::today(), QTime(0, 0))) return producto;
    return static_cast<std::int32_t>(consultas::enteroDe(registro->IdProductoAunActivo, QStringLiteral("0")));
}

std::int16_t clsCarencias::GetDiasTotales(const QString &CodigoProducto, std::int32_t IdCliente) {
    const QString alta = GetFechaAlta(IdCliente);
    const std::int32_t producto = productoEnVigor(productoDeCodigo(CodigoProducto), IdCliente);
    // Of ranges that overlap the one beginning first governs; the table needs no column of its own
    // beyond the months and days to keep that order.
    consultas::Consulta tabla(
        paraLaBase(QStringLiteral(" SELECT DesdeMes, HastaMes, Dias FROM Carencias_Tablas  WHERE "
                                  "IdProducto = ") +
                   numero(producto) + QStringLiteral(" ORDER BY DesdeMes, HastaMes, Dias")));
    // Without a valid start date the text is empty and the seniority counts as 0 months, so a
    // range beginning at month 0 can still apply.
    const int meses = GetMesesEntreFechas(alta, hoy());
    for (auto &rs = tabla.rs(); !tabla.vacia() && !rs.EOF_(); rs.moveNext()) {
        const QVariant desde = rs.value(QStringLiteral("DesdeMes"));
        const QVariant hasta = rs.value(QStringLiteral("HastaMes"));
        // A range includes its first month and excludes its last: with rows 0-6 and 6-12, a
        // seniority of 6 takes the second. At exactly 12 a row 6-12 no longer fits, while 12-9999
        // does. From 13 on DesdeMes is not looked at.
        const bool aplica = meses <= kMesesDeTabla
                                ? !desde.isNull() && !hasta.isNull() && desde.toLongLong() <= meses &&
                                      meses < hasta.toLongLong()
                                : !hasta.isNull() && hasta.toLongLong() == kHastaMesAbierto;
        if (aplica)
            return static_cast<std::int16_t>(
                consultas::enteroDe(rs.value(QStringLiteral("Dias")), QStringLiteral("0")));
    }
    return 0;
}

std::int16_t clsCarencias::GetDiasUsados(const QString &CodigoProducto, std::int32_t IdCliente) {
    const std::int32_t producto = productoDeCodigo(CodigoProducto);
    const QString alta = GetFechaAlta(IdCliente);
    const int anios = GetAñosEntreFechas(alta, hoy());
    const std::optional<QDate> inicio = fecha(alta);
    // Without this return the anniversary below would be built from a date that does not exist.
    if (!inicio) return 0;
    // The start of the current year of membership. A start on 15/05/2020 seen on 10/03/2024 has 3
    // whole years, so days count from 15/05/2023. A start on 29/02 falls back to 28/02 in a year
    // without that day.
    const QDate aniversario = diaAjustado(inicio->day(), inicio->month(), inicio->year() + anios);
    consultas::Consulta usados(paraLaBase(
        QStringLiteral(" SELECT SUM(DiasUsados) AS Dias FROM Carencias_Usadas  WHERE  IdCliente = ") +
        numero(IdCliente) + QStringLiteral(" AND    IdProducto = ") + numero(producto) +
        QStringLiteral(" AND    Fecha >= ") + consultas::fechaSql(QDateTime(aniversario, QTime(0, 0)))));
    if (usados.vacia()) return 0;
    // SUM over no rows still returns one row, holding a null, which is why a fallback of 0 is
    // passed here besides the test for an empty result.
    return static_cast<std::int16_t>(
        consultas::enteroDe(usados.valor(QStringLiteral("Dias")), QStringLiteral("0")));
}

// From 31/01/2024 to 29/02/2024 the month difference is 1 and day 31 is lowered to 29, so the
// month is complete and the answer is 1; to 28/02/2024 it is 0.
std::int16_t clsCarencias::GetMesesEntreFechas(const QString &FechaDesde, const QString &FechaHasta) {
    const std::optional<QDate> d = fecha(FechaDesde), h = fecha(FechaHasta);
    if (!d || !h || *h < *d) return 0;
    if (h->year() == d->year() && h->month() == d->month()) return 0;
    const int meses = 12 * (h->year() - d->year()) + (h->month() - d->month());
    const int dia = diaAjustado(d->day(), h->month(), h->year()).day();
    return static_cast<std::int16_t>(h->day() >= dia ? meses : meses - 1);
}

// From 29/02/2020 to 28/02/2021 gives 0 and to 01/03/2021 gives 1, as the day is compared
// unadjusted. GetDiasUsados relies on this count to find the last anniversary already reached.
std::int16_t clsCarencias::GetAñosEntreFechas(const QString &FechaDesde, const QString &FechaHasta) {
    const std::optional<QDate> d = fecha(FechaDesde), h = fecha(FechaHasta);
    if (!d || !h) return 0;
    const int anios = h->year() - d->year();
    const bool antesDelAniversario =
        h->month() < d->month() || (h->month() == d->month() && h->day() < d->day());
    return static_cast<std::int16_t>(antesDelAniversario ? anios - 1 : anios);
}

QString clsCarencias::GetFechaAltaCliente(std::int32_t IdCliente) {
    return GetFechaAlta(IdCliente);
}

// Two lookups: the id of the additional field by its name, then the customer's value under that
// id. The blocks end the first query before the second begins.
QString clsCarencias::GetFechaAlta(std::int32_t IdCliente) {
    std::int64_t campo = 0;
    {
        consultas::Consulta comodin(paraLaBase(
            QStringLiteral("SELECT IdComodin FROM Comodines WHERE Tabla = 'CLIENTES' AND Nombre = ") +
            SqlQuote::text(kCampoFechaAlta)));
        if (!comodin.vacia())
            campo = consultas::enteroDe(comodin.valor(QStringLiteral("IdComodin")), QStringLiteral("0"));
    }
    QString valor;
    {
        consultas::Consulta dato(
            paraLaBase(QStringLiteral("SELECT Valor FROM ComodinesValores WHERE IdComodin = ") +
                       numero(campo) + QStringLiteral(" AND IdCampo = ") + numero(IdCliente)));
        if (!dato.vacia())
            valor = basFuncionesCompartidas::NullDefault(dato.valor(QStringLiteral("Valor")), QString());
    }
    // Tested for being a date but returned exactly as stored. A missing or unreadable value brings
    // up the message on each call, so asking for both granted and used days shows it twice.
    if (fecha(valor)) return valor;
    mMainTramvale::MsgBoxTraducido(
        QStringLiteral("El cliente no tiene una fecha de alta indicada en Campos Adicionales -> '") +
            kCampoFechaAlta + QStringLiteral("'"),
        platform::MsgStyle::Exclamation);
    return {};
}

bool clsCarencias::AgregarCarencia(std::int32_t IdCliente, std::int32_t IdProducto) {
    QString codigo, nombre;
    bool sinProducto = false;
    const bool guardado = SentenciasEnUnidad::EjecutarSolo([&] {
        {
            consultas::Consulta producto(
                paraLaBase(QStringLiteral("SELECT Numero, Nombre FROM Productos WHERE IdProducto = ") +
                           numero(IdProducto)));
            sinProducto = producto.vacia();
            // The flag lives outside the unit so that the code after it can tell an unknown
            // product from a failed save, since both end in false.
            if (sinProducto) return false;
            codigo =
                basFuncionesCompartidas::NullDefault(producto.valor(QStringLiteral("Numero")), QString());
            nombre =
                basFuncionesCompartidas::NullDefault(producto.valor(QStringLiteral("Nombre")), QString());
        }
        platform::db::Connection &db = data::ConexionPrincipalAbierta();
        // Everything except the key is put together once; the insert below receives the key as its
        // argument and places it in front.
        const QString valores = numero(IdCliente) + QStringLiteral(", ") + numero(IdProducto) +
                                QStringLiteral(", ") + SqlQuote::text(codigo) + QStringLiteral(", ") +
                                SqlQuote::text(nombre) + QStringLiteral(", ") +
                                consultas::momentoSql(platform::Clock::now());
        ClaveNueva::InsertarConClavePropia(
            QStringLiteral("Carencias"), QStringLiteral("IdCarencia"), [&](std::int32_t clave) {
                db.execute(paraLaBase(QStringLiteral("INSERT INTO Carencias (IdCarencia, IdCliente, "
                                                     "IdProducto, CODIGO, Descripcion, FechaALTA) "
                                                     "VALUES (") +
                                      numero(clave) + QStringLiteral(", ") + valores + QStringLiteral(")")));
            });
        return true;
    });
    if (!guardado && !sinProducto) SentenciasEnUnidad::MostrarError();
    return guardado;
}
