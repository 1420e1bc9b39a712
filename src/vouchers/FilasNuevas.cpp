#include "vouchers/FilasNuevas.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/JetTypes.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <utility>

namespace grabacion {

namespace {

namespace AdoType = platform::db::AdoType;
using platform::Currency;

// Rows and values one statement takes, as for a recordset's waiting rows.
constexpr size_t kFilasPorSentencia = 200;
constexpr size_t kValoresPorSentencia = 30000;

// An amount below this many units is held to the ten-thousandth by a double, and a money column's
// rounding to four places gives that double back.
constexpr std::int64_t kImporteExacto = std::int64_t(100'000'000'000) * Currency::Scale;

// What a fresh read of a column of that type gives for a value written where the column does not
// read it back as it is: the engine's way there and back.
QVariant porElMotor(const QVariant &valor, int tipo) {
    using namespace platform::db::JetTypes;
    return readValue(storedValue(valor, tipo), tipo);
}

// What the connection's statement hook sees of a statement of n rows.
QString textoDeLasFilas(const QString &tabla, const QStringList &nombres, size_t filas) {
    const QString fila =
        QLatin1Char('(') + QStringList(nombres.size(), QStringLiteral("?")).join(u", ") + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(u", ") +
           QStringLiteral(") VALUES ") + QStringList(qsizetype(filas), fila).join(u", ");
}

}  // namespace

FilasNuevas::FilasNuevas(platform::db::Connection &db, const QString &tabla,
                         std::span<const QString> columnas)
    : m_db(db) {
    const QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1=2");
    db.reportStatement(sql);
    const platform::db::StoredResult leido = db.driver().queryStored(sql);
    const QHash<QString, int> porNombre =
        leido.names.isEmpty() ? platform::db::columnNames(leido.columns) : leido.names;
    // The table as the engine names it: that of its first column that has one.
    for (const platform::db::ColumnInfo &c : leido.columns)
        if (!c.baseTable.isEmpty()) {
            m_tabla = c.baseTable;
            break;
        }
    std::vector<std::pair<int, size_t>> orden;  // the column of each of `columnas`, and its place there
    orden.reserve(columnas.size());
    m_tipos.reserve(columnas.size());
    for (size_t i = 0; i < columnas.size(); ++i) {
        auto it = porNombre.constFind(columnas[i]);
        if (it == porNombre.constEnd()) it = porNombre.constFind(columnas[i].toLower());
        if (it == porNombre.constEnd())
            throw platform::VbError(platform::db::ErrorCode::ItemNotFound,
                                    QString::fromUtf8(platform::db::ErrorCode::ItemNotFoundText));
        orden.emplace_back(*it, i);
        m_tipos.push_back(leido.columns[size_t(*it)].adoType);
    }
    std::sort(orden.begin(), orden.end());
    m_nombres.reserve(qsizetype(orden.size()));
    m_lugares.resize(columnas.size());
    for (size_t lugar = 0; lugar < orden.size(); ++lugar) {
        m_nombres << leido.columns[size_t(orden[lugar].first)].baseColumn;
        m_lugares[orden[lugar].second] = lugar;
    }
}

void FilasNuevas::nueva() {
    m_filas.emplace_back(m_lugares.size());
}

void FilasNuevas::poner(size_t columna, const QString &texto) {
    const int tipo = m_tipos[columna];
    celda(columna) = tipo == AdoType::VarWChar || tipo == AdoType::LongVarWChar ? QVariant(texto)
                                                                                : porElMotor(texto, tipo);
}

void FilasNuevas::poner(size_t columna, std::int32_t numero) {
    const int tipo = m_tipos[columna];
    celda(columna) = tipo == AdoType::Integer || tipo == AdoType::SmallInt || tipo == AdoType::UnsignedTinyInt
                         ? QVariant(int(numero))
                         : porElMotor(int(numero), tipo);
}

void FilasNuevas::ponerImporte(size_t columna, Currency importe) {
    const int tipo = m_tipos[columna];
    const bool exacto = importe.raw() > -kImporteExacto && importe.raw() < kImporteExacto;
    const bool comoDouble = tipo == AdoType::Double || tipo == AdoType::Single || tipo == AdoType::Numeric ||
                            (tipo == AdoType::Currency && exacto);
    celda(columna) = comoDouble ? QVariant(importe.toDouble()) : porElMotor(importe.toDouble(), tipo);
}

void FilasNuevas::enviar() {
    std::vector<std::vector<QVariant>> filas;
    filas.swap(m_filas);
    if (filas.empty()) return;
    if (m_tabla.isEmpty())
        throw platform::VbError(
            3251, QStringLiteral("No se puede actualizar: la consulta no tiene una tabla base."));
    const size_t porSentencia =
        std::min(kFilasPorSentencia,
                 std::max<size_t>(1, kValoresPorSentencia / std::max<size_t>(1, m_nombres.size())));
    platform::db::Driver &motor = m_db.driver();
    for (size_t desde = 0; desde < filas.size(); desde += porSentencia) {
        const size_t cuantas = std::min(porSentencia, filas.size() - desde);
        if (m_db.reportsStatements()) m_db.reportStatement(textoDeLasFilas(m_tabla, m_nombres, cuantas));
        if (cuantas == filas.size()) {
            motor.insertRows(m_tabla, m_nombres, filas);
            break;
        }
        const auto primera = filas.begin() + std::ptrdiff_t(desde);
        motor.insertRows(
            m_tabla, m_nombres,
            {std::make_move_iterator(primera), std::make_move_iterator(primera + std::ptrdiff_t(cuantas))});
    }
}

}  // namespace grabacion
