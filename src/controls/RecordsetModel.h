#pragma once

#include "controls/BusquedaSql.h"

#include <QAbstractTableModel>
#include <vector>

namespace platform::db {
class Recordset;
}

// The rows of a recordset for a grid, read from the recordset when the grid asks for them: a
// lookup may list a million customers, of which a screen shows thirty, and a copy of every cell
// would cost more memory and time than the recordset itself. The recordset must stay open and
// keep its rows until the next Cargar or VaciarFilas. The column list survives a search that
// fails, so the next one can still be built.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Cargar(platform::db::Recordset &recordset);
    void VaciarFilas();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<BusquedaSql::Columna> &Columnas() const { return m_columnas; }
    int IndiceColumna(const QString &nombre) const;  // -1 when missing
    QVariant Valor(int fila, int columna) const;

    // Find as you type: the first column, in order, in which some row matches the text (a
    // numeric column by value when the text is a number, a text column by containment); the row
    // found, or -1.
    int PrimeraCoincidencia(const QString &texto) const;

    // A value as the grid and the return show it: regional rules, empty for Null.
    static QString Texto(const QVariant &valor);

private:
    std::vector<BusquedaSql::Columna> m_columnas;
    const platform::db::Recordset *m_recordset = nullptr;  // null without rows
    int m_cantidadFilas = 0;
};
