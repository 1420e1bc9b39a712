/*
 * Collects new rows of one table and inserts them in batches. The constructor learns the type and
 * table position of each requested column from a SELECT that returns no rows, or from a per-thread
 * list of earlier reads; nueva() then starts a row, the poner() overloads fill it and enviar()
 * hands the rows to the driver. Callers name a column by its place in their own list, which
 * lugares turns into its place in the row. A row must be started before poner() or valor(),
 * because both work on the last one.
 */
#include "vouchers/FilasNuevas.h"

#include "data/LecturasFijas.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/FailedStatement.h"
#include "platform/db/WaitingRows.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <utility>

namespace grabacion {

namespace AdoType = platform::db::AdoType;

namespace {

using Columnas = FilasNuevas::Columnas;

std::shared_ptr<const Columnas> leerColumnas(platform::db::Connection &db, const QString &tabla,
                                             std::span<const QString> columnas) {
    const QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1=2");
    db.reportStatement(sql);
    const platform::db::StoredResult leido = db.driver().queryStored(sql);
    const QHash<QString, int> porNombre =
        leido.names.isEmpty() ? platform::db::columnNames(leido.columns) : leido.names;
    auto hecho = std::make_shared<Columnas>();
    // The table as the engine names it: that of its first column that has one.
    for (const platform::db::ColumnInfo &c : leido.columns)
        if (!c.baseTable.isEmpty()) {
            hecho->tabla = c.baseTable;
            break;
        }
    std::vector<std::pair<int, size_t>> orden;  // the column of each of `columnas`, and its place there
    orden.reserve(columnas.size());
    hecho->tipos.reserve(columnas.size());
    for (size_t i = 0; i < columnas.size(); ++i) {
        auto it = porNombre.constFind(columnas[i]);
        if (it == porNombre.constEnd()) it = porNombre.constFind(columnas[i].toLower());
        if (it == porNombre.constEnd())
            throw platform::VbError(platform::db::ErrorCode::ItemNotFound,
                                    QString::fromUtf8(platform::db::ErrorCode::ItemNotFoundText));
        orden.emplace_back(*it, i);
        hecho->tipos.push_back(leido.columns[size_t(*it)].adoType);
    }
    // Sorting by column index gives the table's order, and the second member leads back to the
    // caller's. Asked for B, A in a table of A, B, the pairs (1,0), (0,1) become (0,1), (1,0):
    // nombres is A, B and lugares is 1, 0.
    std::sort(orden.begin(), orden.end());
    hecho->nombres.reserve(qsizetype(orden.size()));
    hecho->lugares.resize(columnas.size());
    for (size_t lugar = 0; lugar < orden.size(); ++lugar) {
        hecho->nombres << leido.columns[size_t(orden[lugar].first)].baseColumn;
        hecho->lugares[orden[lugar].second] = lugar;
    }
    return hecho;
}

// The columns read in the run's current keeping of reads, by connection, table and names asked.
struct ColumnasLeidas {
    const platform::db::Connection *conexion;
    QString tabla;
    std::vector<QString> nombres;
    std::shared_ptr<const Columnas> columnas;
};
thread_local std::uint64_t g_vigencia = 0;
thread_local std::vector<ColumnasLeidas> g_leidas;

std::shared_ptr<const Columnas> columnasDe(platform::db::Connection &db, const QString &tabla,
                                           std::span<const QString> columnas) {
    const std::uint64_t vigencia = data::LecturasFijas::vigencia();
    // Zero means that no keeping of reads is in force, so the columns are read afresh and the list
    // is not touched.
    if (vigencia == 0) return leerColumnas(db, tabla, columnas);
    if (vigencia != g_vigencia) {
        // Reads of an earlier keeping are dropped before the search, so none of them can answer
        // for the current one.
        g_leidas.clear();
        g_vigencia = vigencia;
    }
    // The names must match in order as well as in content, since tipos and lugares go by place in
    // the list.
    for (const ColumnasLeidas &l : g_leidas)
        if (l.conexion == &db && l.tabla == tabla &&
            std::equal(l.nombres.begin(), l.nombres.end(), columnas.begin(), columnas.end()))
            return l.columnas;
    std::shared_ptr<const Columnas> leidas = leerColumnas(db, tabla, columnas);
    g_leidas.push_back({&db, tabla, {columnas.begin(), columnas.end()}, leidas});
    return leidas;
}

}  // namespace

FilasNuevas::FilasNuevas(platform::db::Connection &db, const QString &tabla,
                         std::span<const QString> columnas)
    : m_db(db), m_columnas(columnasDe(db, tabla, columnas)) {}

void FilasNuevas::nueva() {
    m_filas.emplace_back(m_columnas->lugares.size());
}

void FilasNuevas::poner(size_t columna, QVariant valor) {
    platform::db::WaitingRows::makeAsRead(valor, tipoDe(columna));
    celda(columna) = std::move(valor);
}

void FilasNuevas::poner(size_t columna, std::int32_t valor) {
    const int tipo = tipoDe(columna);
    ponerSiSeLeeIgual(
        columna, QVariant(int(valor)),
        tipo == AdoType::Integer || tipo == AdoType::SmallInt || tipo == AdoType::UnsignedTinyInt);
}

void FilasNuevas::poner(size_t columna, double valor) {
    const int tipo = tipoDe(columna);
    ponerSiSeLeeIgual(columna, QVariant(valor),
                      tipo == AdoType::Double || tipo == AdoType::Single || tipo == AdoType::Numeric);
}

void FilasNuevas::poner(size_t columna, const QString &valor) {
    const int tipo = tipoDe(columna);
    ponerSiSeLeeIgual(columna, QVariant(valor), tipo == AdoType::VarWChar || tipo == AdoType::LongVarWChar);
}

// Amounts of 100,000,000,000 or more on either side of zero, and columns of another type, go
// through the double overload. Currency is not among the types that one takes straight, so a large
// amount for a Currency column ends in makeAsRead.
void FilasNuevas::poner(size_t columna, platform::Currency importe) {
    // An amount column gives back the double of an amount below this many units.
    constexpr std::int64_t kMasExacto = std::int64_t(1e11) * platform::Currency::Scale;
    if (tipoDe(columna) == AdoType::Currency && importe.raw() > -kMasExacto && importe.raw() < kMasExacto)
        celda(columna) = QVariant(importe.toDouble());
    else
        poner(columna, importe.toDouble());
}

// In the second branch the argument is a QVariant, so the call picks the overload that converts
// and does not come back here.
void FilasNuevas::ponerSiSeLeeIgual(size_t columna, QVariant valor, bool seLeeIgual) {
    if (seLeeIgual)
        celda(columna) = std::move(valor);
    else
        poner(columna, std::move(valor));
}

void FilasNuevas::enviar() {
    std::vector<std::vector<QVariant>> filas;
    // Taken out before anything can throw: after a failure the object holds no rows, and a second
    // enviar() sends none of these again.
    filas.swap(m_filas);
    if (filas.empty()) return;
    const QString &tabla = m_columnas->tabla;
    const QStringList &nombres = m_columnas->nombres;
    if (tabla.isEmpty())
        throw platform::VbError(
            3251, QStringLiteral("No se puede actualizar: la consulta no tiene una tabla base."));
    const size_t porSentencia = platform::db::WaitingRows::perStatement(nombres.size());
    platform::db::Driver &motor = m_db.driver();
    for (size_t desde = 0; desde < filas.size(); desde += porSentencia) {
        const size_t cuantas = std::min(porSentencia, filas.size() - desde);
        if (m_db.reportsStatements())
            m_db.reportStatement(platform::db::WaitingRows::insertText(tabla, nombres, cuantas));
        try {
            // True only when a single statement takes all the rows, which then go as they are.
            // Otherwise they are cut up: if a statement took 200, 450 rows would go as 200, 200
            // and 50.
            if (cuantas == filas.size()) {
                motor.insertRows(tabla, nombres, filas);
                break;
            }
            // The rows are moved out batch by batch, so those already sent are left without their
            // values and must not be read again.
            const auto primera = filas.begin() + std::ptrdiff_t(desde);
            motor.insertRows(tabla, nombres,
                             {std::make_move_iterator(primera),
                              std::make_move_iterator(primera + std::ptrdiff_t(cuantas))});
        } catch (const platform::VbError &e) {
            // Named by its opening, which the text of one row gives.
            platform::db::FailedStatement::note(platform::db::WaitingRows::insertText(tabla, nombres, 1),
                                                e.description());
            // Batches inserted before this one are not undone here; that is left to the caller.
            throw;
        }
    }
}

}  // namespace grabacion
