/*
 * Reads the work table in blocks of consecutive groups and hands each group out as a light cursor
 * over the shared rows. A group found in the latest read is answered from its stored first row and
 * count; any other number replaces that read with a new one. Each cursor keeps its read alive
 * through a shared pointer and has its own position, so cursors given earlier stay usable after
 * the next read. Column places are looked up by name once per read, and a value is fetched by row
 * and index only when asked for.
 */
#include "generation/FilasTramelo.h"

#include "generation/SqlCorrida.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QStringList>
#include <algorithm>
#include <cassert>
#include <utility>

namespace {

using platform::db::ErrorCode::ItemNotFound;
using platform::db::ErrorCode::ItemNotFoundText;
using platform::db::ErrorCode::NoCurrentRecord;
using platform::db::ErrorCode::NoCurrentRecordText;

// Where each of the columns stands in the recordset, found once by name.
std::array<int, FilasGrupo::Columnas> Indices(platform::db::Recordset &rs) {
    std::array<int, FilasGrupo::Columnas> indices{};
    for (int c = 0; c < FilasGrupo::Columnas; ++c) {
        const QString nombre = QString::fromLatin1(FilasGrupo::Nombre(FilasGrupo::Columna(c)));
        indices[std::size_t(c)] = rs.hasField(nombre) ? rs.field(nombre).index() : -1;
    }
    return indices;
}

}  // namespace

FilasGrupo::Celdas::Celdas() = default;
FilasGrupo::Celdas::~Celdas() = default;

// The names stand in the order of the enum, which indexes them directly: a column added to one
// must be added at the same place in the other.
const char *FilasGrupo::Nombre(Columna columna) {
    // clang-format off
    static constexpr const char *nombres[Columnas] = {
        "Id", "id2", "Numero", "Tipo", "Boca", "Letra", "NroInterno", "IdCliente", "IVA_Tipo",
        "IdVendedor", "IdLista", "IdProducto", "CodProdPrincipal", "Detalle", "CantidadTotal", "Precio",
        "Alic_Iva", "Descuento", "DescuentoTexto", "Comision", "DescuentoPorc",
        "PresupuestoConIva"};
    // clang-format on
    return nombres[columna];
}

FilasGrupo::FilasGrupo(std::shared_ptr<const Celdas> celdas, std::size_t desde, std::size_t filas)
    : m_celdas(std::move(celdas)), m_desde(desde), m_filas(filas) {
    // A negative record count skips the range check; otherwise the slice must end within the rows
    // read.
    assert(!m_celdas || m_celdas->filas->recordCount() < 0 ||
           long(m_desde + m_filas) <= m_celdas->filas->recordCount());
}

FilasGrupo FilasGrupo::FilaActual(platform::db::Recordset &rs) {
    auto celdas = std::make_shared<Celdas>();
    celdas->indices = Indices(rs);
    celdas->filas = &rs;
    // The position counts from 1 and the slice from 0: position 3 gives first row 2 and size 1.
    // Without a current row the size is 0, so the cursor starts at its end.
    const long posicion = rs.absolutePosition();
    return FilasGrupo(std::move(celdas), posicion > 0 ? std::size_t(posicion - 1) : 0, posicion > 0 ? 1 : 0);
}

void FilasGrupo::moveNext() {
    if (EOF_()) throw platform::VbError(NoCurrentRecord, QString::fromUtf8(NoCurrentRecordText));
    ++m_fila;
}

QVariant FilasGrupo::value(Columna columna) const {
    // The column is checked before the row, so a column the table lacks gives 3265 even in an
    // empty group.
    if (!hasField(columna)) throw platform::VbError(ItemNotFound, QString::fromUtf8(ItemNotFoundText));
    if (EOF_()) throw platform::VbError(NoCurrentRecord, QString::fromUtf8(NoCurrentRecordText));
    return m_celdas->filas->valueAt(long(m_desde + m_fila), m_celdas->indices[columna]);
}

FilasTramelo::FilasTramelo(std::vector<std::int32_t> grupos, const std::vector<FilasGrupo::Columna> &columnas)
    : m_grupos(std::move(grupos)), m_lista(QStringLiteral("*")) {
    // Grupo finds its place by binary search, which needs this order.
    assert(std::is_sorted(m_grupos.begin(), m_grupos.end()));
    if (columnas.empty()) return;
    QStringList lista;
    for (const FilasGrupo::Columna columna : columnas)
        lista << QString::fromLatin1(FilasGrupo::Nombre(columna));
    // The groups are told apart by their number.
    if (std::find(columnas.begin(), columnas.end(), FilasGrupo::Numero) == columnas.end())
        lista << QString::fromLatin1(FilasGrupo::Nombre(FilasGrupo::Numero));
    m_lista = lista.join(QStringLiteral(", "));
}

FilasGrupo FilasTramelo::Grupo(platform::db::Connection &trabajo, std::int32_t numero) {
    if (const auto leido = m_leidos.find(numero); leido != m_leidos.end())
        return FilasGrupo(m_celdas, leido->second.first, leido->second.second);
    // The group and those that follow it, a range of Numero that the work table's index reads; the
    // rows of each in the order a read of the group alone gives.
    const auto desde = std::lower_bound(m_grupos.begin(), m_grupos.end(), numero);
    // The last group of the block. With 120 groups, asking for the one at index 100 takes min(50,
    // 20) = 20 of them and ends at index 119. A number not in the list is read alone.
    const std::int32_t hasta =
        desde == m_grupos.end() || *desde != numero
            ? numero
            : *(desde + std::min<std::ptrdiff_t>(GruposPorLectura, m_grupos.end() - desde) - 1);
    // Emptied before the read, so if opening it throws, Leido does not answer for groups of the
    // old one.
    m_leidos.clear();
    m_celdas.reset();
    auto celdas = std::make_shared<FilasGrupo::Celdas>();
    celdas->propias = std::make_unique<platform::db::Recordset>();
    platform::db::Recordset &filas = *celdas->propias;
    filas.open(QStringLiteral("SELECT ") + m_lista + QStringLiteral(" FROM Tramelo WHERE Numero >= ") +
                   SqlCorrida::Numero(numero) + QStringLiteral(" AND Numero <= ") +
                   SqlCorrida::Numero(hasta) + QStringLiteral(" ORDER BY Numero, Id"),
               trabajo);
    celdas->filas = &filas;
    celdas->indices = Indices(filas);
    const int columnaNumero = filas.field(QStringLiteral("Numero")).index();
    // The first row of a group stores its index with a count of 0, and each row, that one
    // included, adds 1. Rows numbered 7, 7, 8, 8, 8 give {0, 2} for 7 and {2, 3} for 8. This holds
    // because the query's order keeps a group's rows together.
    for (long fila = 0; fila < filas.recordCount(); ++fila)
        ++m_leidos.try_emplace(platform::CLng(filas.valueAt(fila, columnaNumero)), std::size_t(fila), 0)
              .first->second.second;
    m_celdas = std::move(celdas);
    const auto leido = m_leidos.find(numero);
    // The empty slice still carries the read, so hasField answers as it does for a group with
    // rows.
    if (leido == m_leidos.end()) return FilasGrupo(m_celdas, 0, 0);
    return FilasGrupo(m_celdas, leido->second.first, leido->second.second);
}
