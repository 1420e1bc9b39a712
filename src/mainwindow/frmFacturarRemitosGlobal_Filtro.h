#pragma once

#include "mainwindow/FiltroSeleccionGlobal.h"

#include <QDialog>
#include <array>
#include <cstdint>

class EstadosComprobante;
class InputBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Selección de Comprobantes": the grouped choice of pending origins of the main window's type,
// company and branch. "Aceptar" checks the input, lists what it found and, after the user's Yes,
// writes the choice into FiltroSeleccionGlobal; any other way out leaves no choice.
class frmFacturarRemitosGlobal_Filtro : public QDialog {
    Q_OBJECT
public:
    // The main window's lists the listing reads: its company and branch, and the billing analysis.
    struct Principal {
        std::int32_t empresa = 0;
        std::int32_t sucursal = 0;
        bool analisis = false;
    };

    explicit frmFacturarRemitosGlobal_Filtro(const Principal &principal, QWidget *parent = nullptr);

    std::array<QRadioButton *, 2> optClientes;
    InputBox *ibxCliente;
    QPushButton *cmdFind;
    QLabel *lblCliente;
    QGroupBox *fraFechas;
    std::array<InputBox *, 2> mskFecha;
    QGroupBox *fraNumeros;
    std::array<InputBox *, 2> ibxNumeros;
    EstadosComprobante *EstadosComprobante1;
    QGroupBox *fraCampo;
    QComboBox *cboCampos;
    QLabel *lblValoraBuscar;
    QComboBox *cboValorCampo;
    std::array<QPushButton *, 2> cmdBotones;

    // Set before the window loads: "C" chooses customers, another text the rows of Clientes of
    // that Tipo (the box then reads "Proveedor"); the origin type.
    void SetTipoCliente(const QString &valor) { m_tipoCliente = valor; }
    void SetTipoComp(std::int32_t valor) { m_tipoComp = valor; }
    // The dates of the choice accepted last.
    const QString &FechaDesde() const { return m_fechaDesde; }
    const QString &FechaHasta() const { return m_fechaHasta; }
    bool Aceptada() const { return m_aceptada; }

    void Form_Load();
    void optClientes_Click(int indice);
    void cmdFind_Click();
    void cboCampos_Click();
    void ibxCliente_OnValidated();
    void ibxCliente_LostFocus();
    void Aceptar();
    void Cancelar();
    void done(int resultado) override;

private:
    void CargarValoresCampo();
    bool ValidarFiltro();
    FiltroSeleccionGlobal::Entrada LeerEntrada() const;
    // The listing and its question; true when the user goes on.
    bool ConfirmarListado(const FiltroSeleccionGlobal::Elementos &elementos);
    void Cerrar(bool aceptada);

    Principal m_principal;
    QString m_tipoCliente = QStringLiteral("C");
    std::int32_t m_tipoComp = 0;
    QString m_fechaDesde, m_fechaHasta;
    QString m_errorRegistrado;
    bool m_aceptada = false;
};
