#pragma once

#include "controls/RecordsetModel.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::db {
class Recordset;
}

// The older single-pick lookup: a grid over one statement taken from ParametrosBusqueda (slot 0
// statement, 1 return column, 2 search switch, 3 first ordering, 5 condition, 7 columns shown,
// 9 "EmpresaSucursal", 10 caption). The chosen row's return value comes back in slot 0, empty when
// nothing was chosen. A statement that fails is shown and leaves the window usable.
class frmBuscar : public QDialog {
    Q_OBJECT
public:
    explicit frmBuscar(QWidget *parent = nullptr);
    ~frmBuscar() override;

    static inline const QString FinDeBusqueda = QStringLiteral("Se ha alcanzado el final de la búsqueda");

    QTableView *grdDataGrid;
    QLabel *lblBuscar;
    QLineEdit *txtBuscar;
    QPushButton *cmdBuscarSiguiente;
    QLabel *Label1;
    QLabel *Image1;
    QLabel *lblFind;

    // The user's actions, called by the Qt events and callable by code.
    void Buscar();
    void ClickEncabezado(int columna);
    void BuscarSiguiente();
    // A character typed in the grid (Enter chooses, Backspace shortens the search text).
    void TeclaEnGrilla(int KeyAscii);
    void Inicio();
    void Fin();
    void Elegir();

    const QString &ColumnaBusqueda() const { return m_columnaBusqueda; }
    const QString &SentenciaAbierta() const { return m_abierta; }
    // The grid's current row, 0-based; -1 before the first or past the last.
    int FilaActual() const;
    const RecordsetModel &Modelo() const { return m_modelo; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Cargar();
    bool Abrir(const QString &sql);
    void Enlazar();
    void MostrarFila();
    void BuscarDesdeFila(bool desdeElPrimero);
    QString ConCondicion(const QString &condicion) const;
    QString Ordenar() const;

    RecordsetModel m_modelo;
    std::unique_ptr<platform::db::Recordset> m_rs;
    QString m_sql, m_campoRetorno, m_buscarSi, m_condicion, m_abierta, m_columnaBusqueda;
    int m_columnasVisibles = 0;
};
