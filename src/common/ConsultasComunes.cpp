#include "common/ConsultasComunes.h"

#include "common/basFuncionesCompartidas.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NullValue.h"
#include "session/EstadoSesion.h"

#include <QGuiApplication>
#include <QStringBuilder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace consultas {

namespace {

// Whole numbers, money, and doubles that CStr writes in plain digits read back from their text as
// the same number: they need not go through it.
bool leidoSinTexto(const QVariant &valor) {
    switch (platform::variantKind(valor)) {
        case platform::VariantKind::Currency:
            return true;
        case platform::VariantKind::Integer:
            // An unsigned one past the signed range fails in CStr, which NullDefault hides.
            return valor.typeId() != QMetaType::ULongLong && valor.typeId() != QMetaType::ULong;
        case platform::VariantKind::Double: {
            if (valor.typeId() != QMetaType::Double) return false;
            const double magnitud = std::fabs(valor.toDouble());
            return magnitud == 0 || (magnitud >= 1e-3 && magnitud < 1e10);
        }
        default:
            return false;
    }
}

// The decimals of a mask of the form basVornCommon::MascaraNumero gives ("##########,##0." and
// up to four zeros), the last one asked kept; nothing for any other mask.
std::optional<int> decimalesDeMascara(const QString &mascara) {
    thread_local QString ultima;
    thread_local std::optional<int> decimales;
    if (mascara == ultima && !ultima.isNull()) return decimales;
    static const QString entera = QStringLiteral("##########,##0.");
    decimales.reset();
    if (mascara.startsWith(entera) && mascara.size() - entera.size() <= 4) {
        const QStringView resto = QStringView(mascara).sliced(entera.size());
        if (std::all_of(resto.begin(), resto.end(), [](QChar c) { return c == u'0'; }))
            decimales = int(resto.size());
    }
    ultima = mascara;
    return decimales;
}

// The amount as that mask shows it and CCur reads it back, halves away from zero, without the
// text; nothing for another mask or when the rounding leaves the range (Format and CCur then
// raise the overflow).
std::optional<platform::Currency> redondeoDeMascara(platform::Currency valor, const QString &mascara) {
    const std::optional<int> decimales = decimalesDeMascara(mascara);
    if (!decimales) return std::nullopt;
    static constexpr std::int64_t unidades[] = {10000, 1000, 100, 10, 1};
    const std::int64_t unidad = unidades[*decimales];
    const std::int64_t crudo = valor.raw();
    std::int64_t cociente = crudo / unidad;
    const std::int64_t resto = crudo % unidad;
    if (resto != 0 && (resto < 0 ? -resto : resto) * 2 >= unidad) cociente += crudo < 0 ? -1 : 1;
    std::int64_t redondeado = 0;
    if (__builtin_mul_overflow(cociente, unidad, &redondeado)) return std::nullopt;
    return platform::Currency::fromRaw(redondeado);
}

}  // namespace

Consulta::Consulta(const QString &sql) : m_rs(std::make_unique<platform::db::Recordset>()) {
    m_rs->open(sql, data::ConexionPrincipalAbierta(), platform::db::CursorType::Static,
               platform::db::LockType::ReadOnly);
}

Consulta::~Consulta() {
    basFuncionesCompartidasADO::CerrarRecordset(m_rs);
}

bool Consulta::vacia() const {
    return basFuncionesCompartidasADO::RecordsetVacio(m_rs.get());
}

std::optional<QVariant> primerValor(const QString &sql) {
    Consulta consulta(sql);
    if (consulta.vacia()) return std::nullopt;
    return consulta.rs().field(0).value();
}

QString numero(long long valor) {
    // The digits SqlQuote::number writes, without the locale machinery behind QString::number.
    char digitos[24];
    const auto fin = std::to_chars(std::begin(digitos), std::end(digitos), valor).ptr;
    return QString::fromLatin1(digitos, fin - digitos);
}

QString fechaCorta(const QDateTime &fecha) {
    return platform::db::SqlQuote::text(platform::Format(QVariant(fecha), QStringLiteral("dd/mm/yyyy")));
}

QString fechaSql(const QDateTime &fecha) {
    return QStringLiteral("DateValue(") + fechaCorta(fecha) + QStringLiteral(")");
}

QString momentoSql(const QDateTime &momento) {
    return platform::db::SqlQuote::text(momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString importeSql(platform::Currency valor) {
    return QLatin1String("CCur(") % platform::db::SqlQuote::text(platform::CStr(valor)) % QLatin1Char(')');
}

platform::Currency monedaDe(const QVariant &valor, const QString &porDefecto) {
    // Money as the writer holds it is already what it reads as.
    if (valor.metaType() == QMetaType::fromType<platform::Currency>() && !valor.isNull())
        return *static_cast<const platform::Currency *>(valor.constData());
    // Quantities and most amounts are whole: exact without the decimal text of the double.
    if (valor.typeId() == QMetaType::Double) {
        const double d = *static_cast<const double *>(valor.constData());
        if (std::fabs(d) < 1e10 && d == std::trunc(d)) return platform::Currency::fromInteger(qlonglong(d));
    }
    if (leidoSinTexto(valor)) return platform::CCur(valor);
    // A column never written reads as the usual default without the text's parse.
    if (platform::isNullValue(valor) && porDefecto == QLatin1String("0")) return platform::Currency();
    return platform::CCur(basFuncionesCompartidas::NullDefault(valor, porDefecto));
}

long enteroDe(const QVariant &valor, const QString &porDefecto) {
    if (leidoSinTexto(valor)) return platform::CLng(valor);
    return platform::CLng(basFuncionesCompartidas::NullDefault(valor, porDefecto));
}

platform::Currency redondeoGeneral(platform::Currency valor) {
    const QString &mascara = mMainTramvale::Sesion().FormatoGeneral;
    if (const auto redondeado = redondeoDeMascara(valor, mascara)) return *redondeado;
    return platform::CCur(platform::Format(valor, mascara));
}

QString filtroEmpresaSucursal(const QString &columna, long valor, long actual) {
    if (valor == mMainTramvale::SinCondicion) return QString();
    return QStringLiteral(" AND ") + columna + QStringLiteral(" = ") + numero(valor == -1 ? actual : valor);
}

void RestaurarPuntero() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace consultas
