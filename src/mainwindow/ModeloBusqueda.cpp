/*
 * Copies a recordset into plain rows held in memory and serves them to a Qt view. Cargar fills the
 * titles, the rows and the marking callback inside one model reset; data goes through Valor, which
 * checks the bounds, to read a cell. Whether the callback is set decides if column 0 can be
 * edited: flags offers the editing and setData carries it out, calling the callback before it
 * changes the copy.
 */
#include "mainwindow/ModeloBusqueda.h"

#include "controls/RecordsetModel.h"
#include "platform/db/Recordset.h"

void ModeloBusqueda::Cargar(platform::db::Recordset &rs, Marcar marcar) {
    beginResetModel();
    m_titulos.clear();
    m_filas.clear();
    m_marcar = std::move(marcar);
    for (int i = 0; i < rs.fieldCount(); ++i) m_titulos << rs.field(i).name();
    // moveFirst is reached only with records to stand on, so an empty recordset still leaves its
    // titles and no rows.
    if (rs.recordCount() > 0) {
        m_filas.reserve(static_cast<size_t>(rs.recordCount()));
        for (rs.moveFirst(); !rs.EOF_(); rs.moveNext()) {
            std::vector<QVariant> fila;
            fila.reserve(static_cast<size_t>(m_titulos.size()));
            for (int i = 0; i < m_titulos.size(); ++i) fila.push_back(rs.field(i).value());
            m_filas.push_back(std::move(fila));
        }
        // The loop ends past the last record; this puts the caller's recordset back on its first
        // one.
        rs.moveFirst();
    }
    endResetModel();
}

// The titles stay, so the grid keeps its columns with no rows under them.
void ModeloBusqueda::Vaciar() {
    beginResetModel();
    m_filas.clear();
    m_marcar = nullptr;
    endResetModel();
}

int ModeloBusqueda::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_filas.size());
}

int ModeloBusqueda::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_titulos.size());
}

QVariant ModeloBusqueda::Valor(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    return m_filas[static_cast<size_t>(fila)][static_cast<size_t>(columna)];
}

QVariant ModeloBusqueda::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return RecordsetModel::Texto(Valor(index.row(), index.column()));
}

QVariant ModeloBusqueda::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_titulos.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_titulos[section];
}

Qt::ItemFlags ModeloBusqueda::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_marcar && index.column() == 0) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloBusqueda::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !m_marcar || index.column() != 0 || index.row() >= rowCount()) return false;
    // The mark is "X" or nothing.
    const QString marca = value.toString().trimmed().toUpper();
    // Trimming and capitals come first, so " x " is taken as "X", while "XX" is refused.
    if (!marca.isEmpty() && marca != QLatin1String("X")) return false;
    // A false from the callback leaves the cell as it was, so the grid does not show a mark that
    // was not accepted.
    if (!m_marcar(index.row(), marca)) return false;
    m_filas[static_cast<size_t>(index.row())][0] = marca;
    Q_EMIT dataChanged(index, index);
    return true;
}
