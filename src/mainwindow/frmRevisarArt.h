#pragma once

#include "controls/RecordsetModel.h"
#include "mainwindow/RevisionArticulos.h"

#include <QDialog>
#include <array>
#include <memory>

class ListasPrecio;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class SRubros;

namespace platform::db {
class Connection;
}

// The review of the generation run's work rows before any voucher is written: in the plain review
// the user deletes rows and edits quantities; in analysis mode marks, filters and prices products
// with a list and keeps only the marked ones. Every change goes straight into Tramelo.
class frmRevisarArt : public QDialog {
    Q_OBJECT
public:
    explicit frmRevisarArt(QWidget *parent = nullptr);
    ~frmRevisarArt() override;

    // The run's entry: the window over Tramelo of the connection, loaded, shown modally and
    // answered ("Aceptar" or "Cancelar").
    static QString Revisar(platform::db::Connection &trabajo, bool analisis, const QString &leyenda);

    QTableView *dg;
    // 0 Aceptar, 1 Eliminar Articulo, 2 Editar Articulo, 3 Cancelar, 4 Tildar todos,
    // 5 Destildar todos, 6 Calcular..., 7 Filtrar...
    std::array<QPushButton *, 8> cmdBoton;
    QLabel *lblREcordcount;
    QLabel *Label1;
    QGroupBox *Frame1;
    ListasPrecio *ListasPrecio1;
    QLabel *lblTotal;
    QGroupBox *Frame2;
    QCheckBox *chkVerPositivos;
    QCheckBox *chkVerNegativos;
    QCheckBox *chkVerCero;
    SRubros *SRubros1;
    QGroupBox *Frame3;
    std::array<QLabel *, 4> Label2;

    // Set before the load step.
    void Setdb_connection(platform::db::Connection &conexion) { m_conexion = &conexion; }
    void SetAnalisisFacturacion(bool valor) { m_analisis = valor; }
    bool AnalisisFacturacion() const { return m_analisis; }
    const QString &Respuesta() const { return m_respuesta; }

    void Form_Load();
    void cmdBoton_Click(int indice);
    // A double click on the grid, as "Editar Articulo".
    void dg_DblClick();
    // The cell button of the mark column, which toggles the current row's mark.
    void dg_ButtonClick(int columna);

    // The window's rows and what it does to them; null before the load step.
    RevisionArticulos *Revision() { return m_revision.get(); }
    const RecordsetModel &Modelo() const { return m_modelo; }
    // The grid row that is current, -1 for none.
    int FilaActual() const;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void CargarGrilla(const QString &donde = QString());
    void MostrarFilas(int filaActual);
    void DistribuirColumnas();
    void EliminarArticulo();
    void EditarArticulo();
    void Calcular();
    void Aceptar();
    void Filtrar();
    void Cerrar(const QString &respuesta);
    // Runs a reaction; a failure of the database is told to the user.
    void Atender(const std::function<void()> &reaccion);

    platform::db::Connection *m_conexion = nullptr;
    bool m_analisis = false;
    QString m_respuesta;
    std::unique_ptr<RevisionArticulos> m_revision;
    RecordsetModel m_modelo;
};
