#pragma once

#include "generation/CorridaGeneracion.h"
#include "mainwindow/ComprobanteOrigen.h"
#include "mainwindow/OpcionesGeneracion.h"
#include "platform/report/CrystalReport.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class EstadosComprobante;
class InputBox;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class frmFacturarRemitosGlobal_Filtro;

// The main window: the origin vouchers, the two destination rows and every option of a
// generation, stored and restored as OpcionesGeneracion, and "C&rear Comprobantes". One instance
// for the whole run of the program, created on first use; closing it ends the program.
//
// Reactions to a control (its Click, or leaving a box) are the methods named after the control;
// the signals of a user's change call them, and code that changes a control calls them through
// Marcar, Elegir and ElegirItem, so loading the options behaves as the user's own changes would.
class PanelEstado;

class frmMain : public QMainWindow, public VentanaGeneracion {
    Q_OBJECT
public:
    static frmMain &Instancia();
    static bool Existe();
    static void Destruir();  // tests only

    // Origin.
    QLabel *lblComprobantesOrigen;
    QLabel *lblEmpresa;
    QComboBox *cboEmpresa;
    QLabel *lblSucursal;
    QComboBox *cboSucursal;
    EstadosComprobante *EstadosFiltro;
    QFrame *fraElejirComp;
    QRadioButton *optUno;
    QRadioButton *OptVarios;
    QLabel *lblTipoComp;
    QComboBox *cboTipoComp;
    InputBox *ibxNroComprobante;
    QPushButton *cmdBuscarComp;
    QPushButton *cmdGrupal;
    InputBox *ibxFiltroLetra;
    QLabel *lblCliente;
    InputBox *ibxVendedor;
    std::array<QPushButton *, 1> cmdFind;
    QLabel *lblVendedor;
    InputBox *ibxLetraTic;
    InputBox *ibxPorcentajeRecargo;
    InputBox *ibxFecha;
    InputBox *ibxAgruparLenCod;
    QCheckBox *Chkusarcomo;
    QCheckBox *chkElectronica;
    QCheckBox *chkUnComprobante;
    QCheckBox *chkLetraAutomatica;

    // Destination rows 0 and 1.
    QLabel *lblComprobDestino;
    QFrame *Frame2;
    QLabel *lblNroCaja;
    QLabel *Label11;  // "Cant."
    std::array<QComboBox *, 2> cboTipoDestino;
    std::array<QComboBox *, 2> cboDestinoEmp;
    std::array<QComboBox *, 2> cboDestinoSuc;
    std::array<QComboBox *, 2> cboNroCaja;
    std::array<InputBox *, 2> ibxDestinoLetra;
    std::array<QComboBox *, 2> cboDiferencia;
    std::array<InputBox *, 2> ibxDestinoBoca;
    std::array<InputBox *, 2> ibxItemsPorCom;
    std::array<QComboBox *, 2> cboMediodePago;

    // Options and actions.
    std::array<QRadioButton *, 2> optTipoComprobante;
    QCheckBox *chkDuplicaComp_Porc;
    InputBox *ibxDuplicaComp_Porc;
    QCheckBox *chkUnoDeCada;
    QCheckBox *chkAfectaStock;
    QCheckBox *chkGenerarSalida;
    InputBox *ibxObs;
    QCheckBox *chkDescuento;
    InputBox *ibxDtoGral;
    QLabel *lblEstadoGenerados;
    EstadosComprobante *EstadosComprobante1;
    QCheckBox *chkRevisarArt;
    QCheckBox *chkAnalisis;
    QCheckBox *chkIgualarNumero;
    QComboBox *cboDirecciones;
    QPushButton *cmdComenzar2;
    QPushButton *cmdGuardarConf;
    QPushButton *cmdSalir;

    // Hidden for the whole life of the window.
    InputBox *ibxBoca;
    InputBox *ibxItemsPorComrpobante;
    QLabel *Label6;
    InputBox *ibxLetra;
    QCheckBox *chkNotaCredito;
    QCheckBox *chkNotaDebito;

    QMenu *mnuHerramientas;
    QAction *mnuParametrosGrales;
    QAction *mnuImpresoras;
    // The voucher printer with its range, to print again what a run left unprinted.
    QAction *mnuImprimirComprobantes;
    QStatusBar *StatusBar1;
    // The program-wide older report control.
    platform::report::CrystalReport cr;
    // Pictures other windows take; outside the visible area.
    QLabel *imgLogo;
    QLabel *imgOkM;
    QLabel *imgOK;

    // Held values: read at load, and by the grouped choice and the category.
    QString CodigoProductoUnSoloItem;
    ValoresRetenidos Retenidos;
    QString CategoriaOrigen;
    std::int32_t IdClienteAnalisis = -1;
    QString FechaDesdeAnalisis;
    QString FechaHastaAnalisis;

    // The load step; start-up runs it twice and the second run leaves the window as one does.
    // Failures reach the caller.
    void Form_Load();
    void CargarTiposComprobante();
    void CargarCajas();
    void MostrarModulos();
    void CargarConfiguracion();
    void GuardarConfiguracion();
    // One message per company whose letter options are not all set; true when none was shown.
    bool VerificarParametros();

    // The origin by number, its seller and the customer's delivery addresses.
    void CargarComprobanteOrigen();
    void CargarVendedor();
    void CargarDomiciliosEntrega(std::int32_t idCliente);
    void AplicarCategoriaOrigen();
    QString letraSegunCliente(std::int32_t idCliente) override;

    // The checks before a run, and the reset after it.
    bool ValidarDatos();
    void LimpiarPantalla() override;
    void EstablecerItemsPorComprobante(const QString &texto) override;
    // The values the run reads, as the screen holds them now.
    ValoresVentanaPrincipal ValoresActuales() const;
    void GenerarComprobantes();
    // Marks an origin voucher as delivered and processed (MarcarEntregado.cpp).
    void MarcarComoEntregado(std::int16_t Tipo, std::int32_t NroInterno);

    // Reactions.
    void cboEmpresa_Click();
    void cboSucursal_Click();
    void cboDestinoEmp_Click(int fila);
    void cboTipoComp_Click();
    void cboDiferencia_Click(int fila);
    void chkAnalisis_Click();
    void chkRevisarArt_Click();
    void chkDescuento_Click();
    void chkNotaCredito_Click();
    void chkNotaDebito_Click();
    void chkUnoDeCada_Click();
    void chkLetraAutomatica_Click();
    void chkUnComprobante_Click();
    void chkAfectaStock_Click();
    void chkGenerarSalida_Click();
    void optUno_Click();
    void OptVarios_Click();
    void optTipoComprobante_Click(int indice);
    void ibxNroComprobante_KeyF1();
    void cmdBuscarComp_Click();
    // With "Pedido" as origin type: the orders marked in the multi-select search, one complete run
    // each, in the marked set's order.
    void FacturarPedidosAutomaticamente();
    // "Facturar": after the question, one run per marked order.
    void FacturarMarcados();
    void FacturarPedido(std::int32_t nroInterno, const QString &pedido);
    void cmdFind_Click();
    void cmdGrupal_Click();
    void cmdComenzar2_Click();
    void cmdGuardarConf_Click();
    void cmdSalir_Click();
    void mnuImprimirComprobantes_Click();
    // The current company and branch back to the origin's choosers.
    void VolverAEmpresaOrigen();

    // A change made by code that runs the control's reaction as the user's change would: a check
    // box's only when its value changes, an option button's and a list's always.
    void Marcar(QCheckBox *caja, bool marcada);
    void Elegir(QRadioButton *opcion);
    void ElegirItem(QComboBox *lista, int indice);

    // Writes the text of a status-bar panel, counted from 1; `detalle`, when given, is what its
    // tooltip says (a short note with the whole explanation there).
    void SetPanelText(int panel, const QString &texto, const QString &detalle = QString());
    QString PanelText(int panel) const;
    // The `detalle` the panel's text was given with (empty when none).
    QString PanelDetail(int panel) const;
    QString PanelToolTip(int panel) const;

    // The id a control holds for the code it shows ("Tag").
    static QString Tag(const QWidget *control);
    static void SetTag(QWidget *control, const QString &valor);

    // The run "C&rear Comprobantes" starts with the window's values.
    using Corrida = std::function<void(const ValoresVentanaPrincipal &, VentanaGeneracion &)>;
    void EstablecerCorrida(Corrida corrida) { m_corrida = std::move(corrida); }
    // The search of pending origins of "..." and F1, which answers through ModoBusqueda: the
    // picked NroInterno, "FacturarSeleccionados" or an empty text; the voucher search window by
    // default, without one the button is disabled. The argument is the origin type: 13 comes from
    // the batch invoicing of orders and asks for the multi-select search.
    using BusquedaOrigen = std::function<void(std::int32_t tipo)>;
    void EstablecerBusquedaOrigen(BusquedaOrigen busqueda);
    // Runs while the grouped filter window is open, instead of waiting for the user (tests).
    using AlAbrirFiltro = std::function<void(frmFacturarRemitosGlobal_Filtro &)>;
    void EstablecerAlAbrirFiltro(AlAbrirFiltro accion) { m_alAbrirFiltro = std::move(accion); }
    bool Corriendo() const { return m_corriendo; }

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    frmMain();
    void CrearOrigen(QWidget *marco);
    void CrearDestino(QWidget *marco);
    void CrearOpciones(QWidget *marco);
    void CrearOcultos(QWidget *marco);
    void CrearMenuYBarra();
    void NombrarControles();
    void Conectar();
    // Connects the user's change of the control to its reaction and keeps the reaction for the
    // changes made by code.
    void AlCambiar(QObject *control, std::function<void()> reaccion);
    void Reaccionar(QObject *control);
    void LlenarEmpresas(QComboBox *lista);
    void LlenarSucursales(QComboBox *lista, std::int32_t empresa);
    void AgregarAlTitulo(QCheckBox *check, const QString &texto);
    void DarFoco(QWidget *control);
    // The origin look-up; `hacia` is the control the clerk clicked to leave the number box, if any.
    // The origin of the number on screen or, picked in a list, of that internal number.
    void BuscarOrigen(const QWidget *hacia, std::optional<std::int32_t> elegido = std::nullopt);
    ComprobanteOrigen::Busqueda BusquedaEnPantalla();
    void AvisarOrigenNoEncontrado(const ComprobanteOrigen::Busqueda &busqueda, const QWidget *hacia);
    // Why the look-up found none: processed already, or which of number, letter and state matched none.
    QString MotivoOrigenNoEncontrado(const ComprobanteOrigen::Busqueda &busqueda);
    // The number emptied, with the customer, seller, letter and addresses it showed.
    void VaciarOrigen();
    // The voucher a search handed over becomes the origin: its letter and number, then the look-up.
    void TomarElegido(std::int32_t tipo, std::int32_t nroInterno);
    // A close asked for while the run waited for the CAE, once the run has ended.
    void CerrarSiSePidio();
    void MostrarFilaDos(bool visible);
    void AplicarDestino(const QString &codigo);

    QHash<QObject *, std::function<void()>> m_reacciones;
    QList<PanelEstado *> m_paneles;
    Corrida m_corrida;
    QLabel *m_lblDirecciones = nullptr;  // the caption of cboDirecciones, shown with it
    BusquedaOrigen m_busquedaOrigen;
    AlAbrirFiltro m_alAbrirFiltro;
    bool m_corriendo = false;
    // The look-up that found nothing and was told: leaving the box again with the same input tells
    // nothing more.
    std::optional<ComprobanteOrigen::Busqueda> m_noEncontradoDicho;
    QString m_filtroLetraGuardado;   // the origin letter filter of the options loaded
    std::int32_t m_tipoOrigen = -1;  // the origin type the number belongs to
    bool m_salidaConRaton = false;   // the number box was left by a click on another control
    bool m_cerrarAlTerminar = false;
    bool m_enLote = false;  // the batch invoicing of orders runs one run after another
};
