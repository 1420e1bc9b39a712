#pragma once

#include "printing/ContextoImpresion.h"
#include "printing/GruposImpresion.h"
#include "printing/RechazoImpresora.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class InputBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class EstadosComprobante;

namespace platform::db {
class Recordset;
}

// "Imprimir Facturas": prints sale vouchers with the print layout of their letter. Automatic:
// the generation run sets the properties of one voucher and shows the window, which prints it
// without asking, marks it printed and closes before anyone sees it. Interactive: the user
// chooses letter, point of sale, number range, state and printer and prints.
class frmImprimirfacturas : public QDialog {
    Q_OBJECT
public:
    // The one window of the program, made on first use and reused: its properties keep the values
    // last set, so a caller sets all of them before every show.
    static frmImprimirfacturas &Instancia();
    static void Destruir();  // tests only
    ~frmImprimirfacturas() override;

    // The properties, set before showing the window. Cantidad and Boca keep 16 bits: a larger
    // value fails with error 6 and leaves the property as it was.
    void SetTramelo(bool automatico) { m_tramelo = automatico; }
    void SetImpresora(const QString &nombre) { m_impresora = nombre; }
    void SetCantidad(std::int32_t copias);
    void SetLetra(const QString &letra) { m_letra = letra; }
    void SetNroInterno(std::int32_t nroInterno) { m_nroInterno = nroInterno; }
    void SetBoca(std::int32_t boca);
    // Interactive printing takes an invoice whose code arrived as electronic whatever this says.
    void SetElectronica(bool electronica) { m_electronica = electronica; }
    std::int16_t Cantidad() const { return m_cantidad; }
    std::int16_t Boca() const { return m_boca; }

    // Loads the window and, in automatic mode, prints and unloads it; in interactive mode shows it
    // and returns, the window open.
    void Mostrar();
    // The printer that refused the last print, and the vouchers it left unprinted.
    const std::optional<RechazoImpresora> &Rechazo() const { return m_rechazo; }
    // The field groups the print run prints (the program's own unless a test gives others).
    void SetGrupos(GruposImpresion grupos) { m_grupos = std::move(grupos); }

    // The nrocampo-th part of the line cut at every separator, from 0; empty beyond the parts.
    static QString Campo(const QString &linea, std::int16_t nrocampo, const QString &Separador);

    // The window's operations and reactions, called by its Qt events and callable by code.
    void Form_Load();
    void MostrarFechas();
    void CargarImpresoras();
    void CargarValoresIniciales();
    void AbrirFacturas();
    void ActualizarDesdeHasta();
    bool ValidarDatos();
    void GuardarOpcionesImpresion();
    void ImprimirComprobantes();
    void cmdImprimir_Click();
    void ibxLetra_AlSalir();
    void ibxSucursal_AlSalir();
    void ibxNumero_AlSalir(InputBox *caja);
    void chkImprimirFechas_Click();
    void chkMostrarNoImpresas_Click();
    // What the print run receives from the window.
    ParametrosImpresion Parametros() const;

    QLabel *Label6;
    InputBox *ibxLetra;
    InputBox *ibxSucursal;
    EstadosComprobante *EstadosComprobante2;
    QLabel *lblDesdeNumero;
    InputBox *ibxDesdeNumero;
    QLabel *lblHastaNumero;
    InputBox *ibxHastaNumero;
    QCheckBox *chkMostrarNoImpresas;
    QLabel *Label4;
    QLineEdit *txtCantCopias;
    QCheckBox *chkImprimirFechas;
    QGroupBox *fraFechas;
    std::array<QLineEdit *, 3> med;
    QLineEdit *txtPorcentaje;
    QCheckBox *chkImprimirFechasOriginales;
    QLabel *Label5;
    EstadosComprobante *EstadosComprobante1;
    QLabel *Label1_1;
    QComboBox *cboImpresoras;
    std::array<QAbstractButton *, 6> cmdBotones{};  // 1 exit, 5 print

    // The window's list of vouchers and its company-and-branch condition, while it is loaded.
    platform::db::Recordset *Facturas() const { return m_facturas.get(); }
    const QString &FiltroEmpresaSucursal() const { return m_filtro; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmImprimirfacturas();
    void Descargar();
    void ValoresDeDiseno();
    void AbrirRecordsetsDeCampos();

    bool m_tramelo = false;
    QString m_impresora;
    std::int16_t m_cantidad = 1;  // one copy until a caller says otherwise
    QString m_letra;
    std::int32_t m_nroInterno = 0;
    std::int16_t m_boca = 0;
    bool m_electronica = false;
    GruposImpresion m_grupos = GruposPredeterminados();
    std::optional<RechazoImpresora> m_rechazo;

    QString m_filtro;
    std::unique_ptr<platform::db::Recordset> m_facturas;
    std::unique_ptr<platform::db::Recordset> m_clientes, m_transportistas, m_rubros;
};
