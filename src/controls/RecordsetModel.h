#pragma once

#include "controls/BusquedaSql.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform::db {
class PagedQuery;
class Recordset;
}  // namespace platform::db

// The rows of a recordset or of a query read by windows, for a grid, read from it when the grid
// asks for them: a lookup may list a million customers, of which a screen shows thirty, and a copy
// of every cell would cost more memory and time than the rows themselves. The recordset or query
// must stay alive until the next Cargar or VaciarFilas. The column list survives a search that
// fails, so the next one can still be built.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Cargar(platform::db::Recordset &recordset);
    void Cargar(const platform::db::PagedQuery &filas);
    void VaciarFilas();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A query that counts later shows its first window alone; the rest of its rows come when the
    // grid scrolls past them or asks for its last row.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Every row of the query in the grid, counted now when not yet.
    void ContarTodas();

    const std::vector<BusquedaSql::Columna> &Columnas() const { return m_columnas; }
    int IndiceColumna(const QString &nombre) const;  // -1 when missing
    QVariant Valor(int fila, int columna) const;

    // Find as you type: the first column, in order, in which some row matches the text (a
    // numeric column by value when the text is a number, a text column by containment); the row
    // found, or -1. Over a query read by windows the database finds it: the column first, then its
    // row in the grid's order. Rows are read here instead, in long stretches and every column that
    // can match at once, from a recordset, or where the database cannot number the rows (see
    // PagedQuery::firstRow) or compare a column as the grid does (a binary column). A text that
    // holds the last one searched over the same rows looks only where it can still match.
    int PrimeraCoincidencia(const QString &texto) const;

    // A value as the grid and the return show it: regional rules, empty for Null.
    static QString Texto(const QVariant &valor);

    // Rows a find reads per statement from a query read by windows: few statements, and memory
    // bounded whatever the size of the result.
    void FijarFilasPorTramo(int filas) { m_filasPorTramo = std::max(1, filas); }

private:
    void Reiniciar();
    bool Coincide(const QVariant &valor, int columna, const QString &texto, const QString &numero) const;
    struct Hallada {
        int columna = -1;
        int fila = -1;
        bool leida = true;  // false when rows could not be read: nothing to remember
    };
    // The search made by the database, each of `columnas` from its row in `inicio`; nothing when
    // the database cannot make it.
    std::optional<Hallada> BuscarEnBase(const QString &texto, const QString &numero,
                                        const std::vector<int> &columnas,
                                        const std::vector<int> &inicio) const;

    std::vector<BusquedaSql::Columna> m_columnas;
    const platform::db::Recordset *m_recordset = nullptr;  // null without rows
    const platform::db::PagedQuery *m_paginas = nullptr;   // null without rows
    int m_cantidadFilas = 0;
    int m_filasPorTramo = 50000;
    struct UltimaBusqueda {
        QString texto;
        int columna = -1;  // where it was found, -1 nowhere
        int fila = -1;
        bool valida = false;  // false before any search over these rows, or after one that failed
    };
    mutable UltimaBusqueda m_ultimaBusqueda;
};
