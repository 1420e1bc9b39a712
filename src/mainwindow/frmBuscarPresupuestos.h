#pragma once

#include "mainwindow/ConsultaBusqueda.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class Botones;
class CamposAdicionales;
class Categorias;
class EstadosComprobante;
class FormularioImpresion;
class InputBox;
class ModeloBusqueda;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace platform::db {
class Recordset;
}

// Shown over an empty list.
inline const QString kSinComprobantes = QStringLiteral("No hay comprobantes que cumplan las condiciones");

// "Buscar": the stored vouchers of one kind for the current company and branch, narrowed by the
// filters of its bottom panel. It answers through ModoBusqueda with the picked NroInterno, an
// empty text, or "FacturarSeleccionados" in multi-select mode, where the list is the marked set
// BuscarComprobantes of the per-user temporary database. The request comes in ModoBusqueda and
// elements 0 to 4 of ParametrosBusqueda. One window object serves the whole program: its sort and
// chosen search field outlive each use.
class frmBuscarPresupuestos : public QDialog {
    Q_OBJECT
public:
    static frmBuscarPresupuestos &Instancia();
    static bool Existe();
    static void Destruir();

    // Loads the window with the session's request and shows it modally; in tests the installed
    // action runs instead of waiting for the user.
    static void Mostrar(bool individualAutomatico);
    using AlMostrar = std::function<void(frmBuscarPresupuestos &)>;
    static void EstablecerAlMostrar(AlMostrar accion);

    QLabel *lblTitulo;
    QCheckBox *chkMarcar;
    QLabel *lblSubtitulo;
    QTableView *grdDataGrid;
    QLabel *lblSinComprobantes;  // over the empty list
    QCheckBox *chkPeriodo;
    QGroupBox *fraFechas;
    std::array<InputBox *, 2> ibxFecha;
    QCheckBox *chkPeriodoVenc;
    QGroupBox *fraVenc;
    std::array<InputBox *, 2> ibxVenc;
    EstadosComprobante *EstadosComprobante1;
    CamposAdicionales *CamposAdicionales1;
    QLineEdit *txtBuscarCampoAdic;
    QLabel *lblBuscar;
    QComboBox *cboFields;
    QLineEdit *txtSearch;
    Categorias *Categorias1;
    InputBox *ibxLetra;
    Botones *Botones1;
    QGroupBox *frFiltroxxx;
    std::array<QRadioButton *, 3> optFiltro;  // "Todos", "Aprobados", "Pendientes"
    QLabel *lblComprobanteActual;             // which voucher the two figures beside it belong to
    QLabel *lblCantItems;
    QLabel *lblTotalFactura;
    QLabel *lblModificarEstado;
    EstadosComprobante *EstadoaCambiar;
    QPushButton *cmdModificarEstados;
    QPushButton *cmdImprimir;
    InputBox *ibxCopiasImpresion;
    QPushButton *cmdFacturarSeleccionados;

    // Properties set before the window loads.
    void SetIndividualAutomatico(bool valor) { m_individualAutomatico = valor; }
    // The printing form of "Imprimir"; without one the button is disabled.
    void SetFormulario(FormularioImpresion *formulario);
    // The whole-number value of the column CampoBuscado names in the current row.
    std::int32_t ObtenerNumero();
    void CargarComboEstado(std::int32_t idEstado);

    // The window's state shared by its list, search and actions.
    bool SeleccionMultiple = false;
    QString Consulta;
    QString TablaComprobantes;
    QString CampoBuscado;
    QString CampoOrden;
    QString SentidoOrden;
    std::int16_t IndiceCampoBusqueda = 0;
    std::int32_t Tipo() const { return m_tipo; }
    ModeloBusqueda &Modelo() { return *m_modelo; }
    // The row the actions and the total read; -1 with an empty list.
    int FilaActual() const;

    void Form_Load();
    void Activar();
    bool ArmarConsulta(QString &orden, QString &condicion);
    void CargarGrilla();
    void LlenarCampos();
    bool ValidarBusqueda();
    void CargarCombos();
    void Cancelar();
    void IrPrimero();
    void IrUltimo();
    void IrSiguiente();
    void IrAnterior();

    void Buscar();  // "FIND"
    void txtSearch_KeyDown(int keyCode, int shift);
    void grdDataGrid_HeadClick(int columna);
    void grdDataGrid_ButtonClick();  // the mark of the current row
    void Elegir();                   // a double click or Enter in the grid
    void MostrarComprobanteActual();
    void chkMarcar_Click();
    void chkPeriodo_Click();
    void chkPeriodoVenc_Click();
    void cmdFacturarSeleccionados_Click();
    void cmdModificarEstados_Click();
    void cmdImprimir_Click();

    void done(int resultado) override;
    void reject() override;

protected:
    bool eventFilter(QObject *destino, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    frmBuscarPresupuestos();
    ~frmBuscarPresupuestos() override;
    void CrearControles();
    void Conectar();
    void AnchosDeColumnas();
    void Acomodar();
    void AlternarPeriodo(QCheckBox *caja, QGroupBox *marco, std::array<InputBox *, 2> &fechas);
    // Makes the column current in the grid, keeping the row.
    void IrAFila(int fila);
    // The marked set as the list: "SELECT * FROM BuscarComprobantes", its mark written through.
    void AbrirMarcados();
    // The expression a search item or header caption names.
    QString ExpresionDeItem(const QString &item) const;
    // The condition of a search in the list's item: a voucher number is looked for as a number,
    // so "00104" finds 104 at Enter and after a header click alike.
    QString CondicionDeItem(const QString &item, const QString &texto) const;
    QString CondicionPorDefecto() const;

    std::int32_t m_tipo = 0;
    QString m_modo;
    QString m_elemento2;
    bool m_presupuestoParaFacturar = false;
    bool m_filtroDeAprobados = false;
    bool m_individualAutomatico = false;
    bool m_abierta = false;
    QString m_lista;  // the table and columns of the list of the last opening
    std::array<int, 5> m_columnas{0, 2, 3, 4, 5};
    int m_columnaNombre = -1;  // the column that takes the grid's spare width
    int m_anchoNombre = 0;     // its width for what it shows
    FormularioImpresion *m_formulario = nullptr;
    ModeloBusqueda *m_modelo;
    std::unique_ptr<platform::db::Recordset> m_rs;
};
