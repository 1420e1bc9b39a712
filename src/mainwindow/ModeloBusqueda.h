#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform::db {
class Recordset;
}

// The rows of the voucher search list for its grid. Nothing in it can be edited but the mark
// column, and that only when the list is the marked set: the change goes through `Marcar`, which
// writes it into the work table before the grid shows it.
class ModeloBusqueda : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Copies the rows of the recordset; with `marcar` the first column is the mark.
    using Marcar = std::function<bool(int fila, const QString &marca)>;
    void Cargar(platform::db::Recordset &rs, Marcar marcar);
    void Vaciar();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    const QStringList &Titulos() const { return m_titulos; }
    QVariant Valor(int fila, int columna) const;
    bool Marcable() const { return static_cast<bool>(m_marcar); }

private:
    QStringList m_titulos;
    std::vector<std::vector<QVariant>> m_filas;
    Marcar m_marcar;
};
