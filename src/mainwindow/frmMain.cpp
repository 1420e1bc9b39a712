/*
 * Builds and drives the main window, where the clerk picks origin vouchers (orders, delivery
 * notes, quotes or invoices) and the options for the vouchers generated from them. Instancia
 * creates the window and runs Form_Load, which fills the lists and then applies the stored options
 * through the same reactions a click runs. An origin found by number lives partly in the text of
 * the controls and partly in their "Tag" property, which the checks and the run read later. A run
 * goes from the start button through ValidarDatos to a snapshot of the screen, which is handed to
 * m_corrida while input is blocked. The session's company and branch are shared state, rewritten
 * from the lists before the look-ups that use them.
 */
#include "mainwindow/frmMain.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "common/mMainTramvaleInterfaz.h"
#include "controls/InputBox.h"
#include "controls/NombresDeControles.h"
#include "controls/basVornCommon.h"
#include "controls/frmMess.h"
#include "generation/EsperaCAE.h"
#include "generation/RecargoCadena.h"
#include "mainwindow/BuscarComprobantes.h"
#include "mainwindow/CategoriaComprobante.h"
#include "mainwindow/ComprobanteOrigen.h"
#include "mainwindow/FiltroSeleccionGlobal.h"
#include "mainwindow/LetraSegunCliente.h"
#include "mainwindow/ModoBusqueda.h"
#include "mainwindow/PanelEstado.h"
#include "mainwindow/ValidacionDatos.h"
#include "mainwindow/frmBuscarPresupuestos.h"
#include "mainwindow/frmFacturarRemitosGlobal_Filtro.h"
#include "mainwindow/frmParametros.h"
#include "mainwindow/frmParametrosGenerales.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/frmImprimirfacturas.h"
#include "selectors/EstadosComprobante.h"
#include "selectors/clsComodines.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"
#include "session/mMainTramvaleMonedas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>

namespace {

// The one window, owned here: Instancia creates it and Destruir deletes it. The status bar
// callbacks dereference this pointer without a test, so they must never outlive it.
frmMain *g_instancia = nullptr;

// Callers number the panels from 1 to 3; SetPanelText and the readers subtract 1 to index
// m_paneles.
constexpr int kPaneles = 3;
constexpr int kAlto = 22;  // one line of controls, in pixels
// Wide enough for a 1,024 x 768 screen: the origin on the left, the options on the right, the
// destination rows across.
constexpr int kAnchoVentana = 1000, kAltoVentana = 628;
// Left edge of the options column. CrearOpciones derives its width from it: 1000 - 480 - 10 = 510
// pixels, which leaves 10 free at the right border.
constexpr int kXOpciones = 480;
// Captions of the origin column, and where its lists and boxes start after them.
constexpr int kAnchoEtiqueta = 126, kXLista = 140;
// Lines the text of a box up with the lists: 140 * 15 - 150 = 1950 twips, which is 130 pixels at
// 15 twips a pixel, and 10 + 130 = 140 = kXLista.
constexpr int kTextoCajas = kXLista * 15 - 150;  // twips inside a box placed at x 10
// Item data of the type lists, not positions: "Pedido" is item 0 of cboTipoComp but type 13.
// Compare them with idElegido, never with currentIndex.
constexpr std::int32_t kTipoPedido = 13, kTipoRemito = 11, kTipoPresupuesto = 10, kTipoFactura = 1;

// Shared by the button's creation and chkAnalisis_Click, which puts it back after the analysis has
// changed the caption. The "&" makes the following "r" the keyboard mnemonic.
const QString kComenzar = QStringLiteral("C&rear Comprobantes");
const QString kSufijoDestino = QStringLiteral(" (El comp. destino debe ser Remito o Factura)");
const QString kSufijoDespachos = QStringLiteral(" (siempre afecta porque maneja Despachos)");
// The light red of "Analisis facturacion" (&H8080FF&), also the start button's in the analysis.
const QColor kRojoAnalisis(0xFF, 0x80, 0x80);

using mMainTramvale::EscribirIniLocal;
using mMainTramvale::LeerIniLocal;
using OpcionesGeneracion::Bandera;
namespace MsgStyle = platform::MsgStyle;

// The logo is drawn, not shipped as a picture file.
QPixmap dibujarLogo() {
    // At 15 twips a pixel 1452 / 15 = 96.8 and 1032 / 15 = 68.8, rounded up to 97 x 69.
    // CrearOcultos gives the label the same size.
    QPixmap pixmap(97, 69);  // 1452 x 1032 twips
    pixmap.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(11);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Tramvale"));
    return pixmap;
}

// The item data of a list's selection; -1 when nothing is selected.
std::int32_t idElegido(const QComboBox *lista) {
    // An item whose data is not a number reads as 0, because QVariant::toInt falls back to it. The
    // interlocks treat 0 as "no company" and -1 as "nothing selected", so the two must stay apart.
    return lista->currentIndex() < 0 ? -1 : lista->currentData().toInt();
}

// Like the other small builders below, it hands the new control to its parent, which deletes it;
// the window's member pointers own nothing. The rectangle is in the parent's coordinates.
QLabel *etiqueta(QWidget *padre, const QString &texto, const QRect &lugar, bool negrita = false) {
    auto *l = new QLabel(texto, padre);
    l->setGeometry(lugar);
    if (negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QComboBox *lista(QWidget *padre, const QRect &lugar) {
    auto *c = new QComboBox(padre);
    c->setEditable(false);
    c->setGeometry(lugar);
    return c;
}

QCheckBox *casilla(QWidget *padre, const QString &texto, const QRect &lugar) {
    auto *c = new QCheckBox(texto, padre);
    c->setGeometry(lugar);
    return c;
}

QPushButton *boton(QWidget *padre, const QString &texto, const QRect &lugar) {
    auto *b = new QPushButton(texto, padre);
    b->setGeometry(lugar);
    // With autoDefault off, Enter on a focused push button does not press it; a click or the space
    // bar still does.
    b->setAutoDefault(false);
    return b;
}

// An input box; `izquierdaTexto` is where its text box starts, in twips; 0 shows no caption.
InputBox *caja(QWidget *padre, const QString &titulo, int tipo, const QRect &lugar, int izquierdaTexto,
               int maximo = 0) {
    auto *c = new InputBox(padre);
    c->SetTipo(tipo);
    c->setGeometry(lugar);
    if (izquierdaTexto > 0) {
        c->SetCaption(titulo);
        c->SetTextLeft(izquierdaTexto);
    } else {
        c->SetViewLabel(false);
    }
    // A maximum of 0, the default, means that no limit is set on the box here.
    if (maximo > 0) c->SetMaxLenght(maximo);
    return c;
}

// A procedure of the window that traps no errors ends at its first failure; the user sees it and
// the window goes on.
void proteger(const std::function<void()> &procedimiento) {
    // Only platform::VbError is caught; any other exception goes on to the caller. The error is
    // recorded and the pointer restored before the message opens, so the user does not read it
    // under a busy cursor.
    try {
        procedimiento();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        consultas::RestaurarPuntero();
        mMainTramvale::MsgBoxTraducido(e.description(), MsgStyle::Exclamation, QString());
    }
}

// The loading of the options and the origin look-up pass over each failing statement.
void pasarPorAlto(const std::function<void()> &paso) {
    // What the step did before failing stays done, and the rest of that step is skipped. Callers
    // therefore wrap small steps one by one: a failure in one stored option must not take the
    // following options with it.
    try {
        paso();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

}  // namespace

// The pointer is assigned and the status bar callbacks are set before Form_Load runs. Code called
// during the load can then write to the panels, and a nested call to Instancia gets this window
// instead of building a second one.
frmMain &frmMain::Instancia() {
    if (!g_instancia) {
        g_instancia = new frmMain();
        mMainTramvale::EstablecerBarraEstado(
            [](int panel, const QString &texto) { g_instancia->SetPanelText(panel, texto); });
        mMainTramvale::EstablecerLectorBarraEstado([](int panel) { return g_instancia->PanelText(panel); });
        g_instancia->Form_Load();
    }
    return *g_instancia;
}

bool frmMain::Existe() {
    return g_instancia != nullptr;
}

void frmMain::Destruir() {
    // The callbacks go first because they use g_instancia. Setting the pointer to null afterwards
    // lets Existe answer correctly and lets a later Instancia build a new window.
    mMainTramvale::EstablecerBarraEstado(nullptr);
    mMainTramvale::EstablecerLectorBarraEstado(nullptr);
    delete g_instancia;
    g_instancia = nullptr;
}

QString frmMain::Tag(const QWidget *control) {
    // A control that was never given a tag answers with an empty string. lblCliente uses "-1" for
    // no customer, while the number box may hold an empty tag or "-1", and ValidarDatos takes both
    // as no origin found.
    return control->property("Tag").toString();
}

void frmMain::SetTag(QWidget *control, const QString &valor) {
    control->setProperty("Tag", valor);
}

// ---------------------------------------------------------------------------------------------
// Construction

frmMain::frmMain() : m_corrida(CorridaGeneracion::GenerarComprobantes) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    setCentralWidget(marco);
    // These steps must run first: NombrarControles and Conectar copy or dereference the pointers
    // they assign, menu and status bar included. EstablecerBusquedaOrigen also needs cmdBuscarComp
    // to exist, since it enables or disables it.
    CrearOrigen(marco);
    CrearOpciones(marco);
    CrearDestino(marco);
    CrearOcultos(marco);
    CrearMenuYBarra();
    NombrarControles();
    Conectar();
    // The default search opens the orders' variant of the window for type 13 and the other variant
    // for the rest. EstablecerBusquedaOrigen can replace it later.
    EstablecerBusquedaOrigen([](std::int32_t tipo) { frmBuscarPresupuestos::Mostrar(tipo == kTipoPedido); });
    setFixedSize(kAnchoVentana, kAltoVentana);
}

void frmMain::CrearOrigen(QWidget *m) {
    lblComprobantesOrigen = etiqueta(m, QStringLiteral("Comprobantes de Origen"), {10, 6, 300, 20}, true);
    lblEmpresa = etiqueta(m, QStringLiteral("Empresa:"), {10, 30, kAnchoEtiqueta, kAlto});
    cboEmpresa = lista(m, {kXLista, 30, 320, 24});
    lblSucursal = etiqueta(m, QStringLiteral("Sucursal:"), {10, 58, kAnchoEtiqueta, kAlto});
    cboSucursal = lista(m, {kXLista, 58, 320, 24});
    EstadosFiltro = new EstadosComprobante(m);
    EstadosFiltro->move(6, 84);

    fraElejirComp = new QFrame(m);
    fraElejirComp->setGeometry(10, 134, 450, 48);
    optUno = new QRadioButton(QStringLiteral("De a Un Comprobante"), fraElejirComp);
    optUno->setGeometry(0, 2, 440, kAlto);
    optUno->setChecked(true);
    OptVarios = new QRadioButton(QStringLiteral("Agrupar Varios Comprobantes x Cliente"), fraElejirComp);
    OptVarios->setGeometry(0, 24, 440, kAlto);

    lblTipoComp = etiqueta(m, QStringLiteral("Tipo Comprobante:"), {10, 188, kAnchoEtiqueta, kAlto});
    cboTipoComp = lista(m, {kXLista, 188, 170, 24});
    ibxNroComprobante =
        caja(m, QStringLiteral("Nro Comprobante"), TipoDigitos, {10, 218, 250, kAlto}, kTextoCajas);
    cmdBuscarComp = boton(m, QStringLiteral("..."), {264, 218, 28, kAlto});
    // Covers the number box and its search button, both ending at x 292 (10 + 282 and 264 + 28).
    // The overlap is never on screen together because optUno_Click and OptVarios_Click show one
    // set and hide the other.
    cmdGrupal = boton(m, QStringLiteral("Seleccionar Comprobantes"), {10, 216, 282, 26});
    cmdGrupal->hide();
    ibxFiltroLetra = caja(m, QStringLiteral("Letra:"), TipoTexto, {310, 218, 110, kAlto}, 750, 1);
    lblCliente = etiqueta(m, QString(), {10, 246, 450, kAlto}, true);
    // "-1" stands for no customer. Val turns it into the id -1 when BuscarOrigen asks for the
    // delivery addresses.
    SetTag(lblCliente, QStringLiteral("-1"));
    ibxVendedor = caja(m, QStringLiteral("Vendedor"), TipoTexto, {10, 272, 220, kAlto}, kTextoCajas);
    cmdFind[0] = boton(m, QStringLiteral(".."), {234, 272, 28, kAlto});
    lblVendedor = etiqueta(m, QString(), {268, 272, 192, kAlto});

    ibxFecha = caja(m, QStringLiteral("Fecha Factura:"), TipoFecha, {10, 302, 250, kAlto}, kTextoCajas);
    ibxAgruparLenCod = caja(m, QStringLiteral("Agrupar por primeros caracteres:"), TipoDigitos,
                            {10, 328, 290, kAlto}, 3600, 3);
    ibxAgruparLenCod->SetText(QStringLiteral("6"));
    Chkusarcomo = casilla(m, QStringLiteral("Usar Comodin"), {310, 328, 150, kAlto});
    chkElectronica = casilla(m, QStringLiteral("Factura Electrónica"), {10, 354, 170, kAlto});
    chkLetraAutomatica = casilla(m, QStringLiteral("Letra Automatica según Cliente"), {186, 354, 274, kAlto});
    chkLetraAutomatica->setChecked(true);
    chkUnComprobante = casilla(m, QStringLiteral("Solo restringir cantidad de Items"), {10, 378, 300, kAlto});

    // This box and the surcharge box below share one place and start hidden, but they still hold
    // values: AplicarCategoriaOrigen writes the category, AplicarDestino may write the surcharge,
    // and ValidarDatos and ValoresActuales read both.
    ibxLetraTic = caja(m, QStringLiteral("Categoría"), TipoLetras, {270, 302, 150, kAlto}, 1100);
    ibxLetraTic->hide();
    ibxPorcentajeRecargo = caja(m, QStringLiteral("recargo r/"), TipoDecimal, {270, 302, 150, kAlto}, 1100);
    ibxPorcentajeRecargo->hide();
}

void frmMain::CrearOpciones(QWidget *m) {
    constexpr int x = kXOpciones, ancho = kAnchoVentana - kXOpciones - 10;
    auto *fraTipoComprobante = new QFrame(m);
    fraTipoComprobante->setGeometry(x, 6, ancho, 46);
    optTipoComprobante[0] = new QRadioButton(QStringLiteral("Generar Comprobantes"), fraTipoComprobante);
    optTipoComprobante[0]->setGeometry(0, 0, ancho, kAlto);
    optTipoComprobante[0]->setChecked(true);
    optTipoComprobante[1] = new QRadioButton(
        QStringLiteral("Duplica Comprobantes / Genera 1 solo item (subtotal 2)"), fraTipoComprobante);
    optTipoComprobante[1]->setGeometry(0, 22, ancho, kAlto);
    chkDuplicaComp_Porc = casilla(m, QStringLiteral("Aplica %"), {x + 20, 54, 100, kAlto});
    ibxDuplicaComp_Porc = caja(m, QString(), TipoDecimal, {x + 124, 54, 80, kAlto}, 0);
    chkUnoDeCada =
        casilla(m, QStringLiteral("Crea 1 comp. destino por cada comp. origen"), {x, 80, ancho, kAlto});
    ibxObs = caja(m, QStringLiteral("Obs:"), TipoTexto, {x, 106, ancho, kAlto}, 600, 100);
    chkDescuento = casilla(m, QStringLiteral("Asignar % Descuento Manual"), {x, 132, 230, kAlto});
    ibxDtoGral = caja(m, QStringLiteral("Dto. Gral %"), TipoDecimal, {x + 236, 132, 190, kAlto}, 1350);
    ibxDtoGral->hide();
    lblEstadoGenerados = etiqueta(m, QStringLiteral("Asignar el siguiente estado a las facturas generadas"),
                                  {x, 160, ancho, 18}, true);
    EstadosComprobante1 = new EstadosComprobante(m);
    EstadosComprobante1->move(x - 4, 178);
    chkRevisarArt = casilla(m, QStringLiteral("Revisar articulos previo a crear"), {x, 230, 300, kAlto});
    chkAnalisis = casilla(m, QStringLiteral("Analisis facturacion"), {x, 254, 300, kAlto});
    chkAnalisis->setStyleSheet(
        QStringLiteral("QCheckBox { background-color: %1; }").arg(kRojoAnalisis.name()));
    chkIgualarNumero = casilla(m, QStringLiteral("Igualar Nros. Origen y Destino"), {x, 278, 300, kAlto});
    m_lblDirecciones = etiqueta(m, QStringLiteral("Domicilio de entrega:"), {x, 306, 150, 24});
    cboDirecciones = lista(m, {x + 154, 306, ancho - 154, 24});
    m_lblDirecciones->setBuddy(cboDirecciones);
    // The list is shown only where the company keeps delivery addresses; its caption goes with it.
    cboDirecciones->installEventFilter(this);
    cmdComenzar2 = boton(m, kComenzar, {x, 340, 170, 32});
    cmdGuardarConf = boton(m, QStringLiteral("Guardar Configuración"), {x + 178, 340, 170, 32});
    cmdSalir = boton(m, QStringLiteral("Salir"), {x + 356, 340, 90, 32});
}

void frmMain::CrearDestino(QWidget *m) {
    lblComprobDestino = etiqueta(m, QStringLiteral("Comprob. Destino:"), {10, 410, 300, 20}, true);
    Frame2 = new QFrame(m);
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(10, 430, kAnchoVentana - 20, 100);
    // The columns take the width of their titles and of the names their lists hold (companies and
    // branches are the longest); the grid gives each its place.
    auto *grilla = new QGridLayout(Frame2);
    grilla->setContentsMargins(4, 2, 4, 2);
    grilla->setHorizontalSpacing(6);
    grilla->setVerticalSpacing(4);
    // The order here must match that of `fila` below, and the indices 3 ("Nº Caja") and 5
    // ("Cant.") are picked out as lblNroCaja and Label11. Adding or moving a column means changing
    // all of these, and the 9 in the loops.
    const char *titulos[] = {
        "Tipo de Comprobante", "Empresa",   "Sucursal", "Nº Caja", "Letra", "Cant.", "Boca",
        "Items por Comp.",     "Medio Pago"};
    QLabel *etiquetas[9];
    for (int c = 0; c < 9; ++c) {
        etiquetas[c] = new QLabel(QString::fromUtf8(titulos[c]), Frame2);
        // A long title takes two lines rather than widen its column.
        etiquetas[c]->setWordWrap(true);
        etiquetas[c]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        grilla->addWidget(etiquetas[c], 0, c);
    }
    lblNroCaja = etiquetas[3];
    Label11 = etiquetas[5];
    const auto listaDestino = [this] {
        auto *c = new QComboBox(Frame2);
        c->setEditable(false);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return c;
    };
    // The position 0, 0 does not matter, because the grid places the box; only the fixed size
    // counts. The text start of 0 makes `caja` hide the caption, as the titles stand in the first
    // grid row.
    const auto cajaDestino = [this](int tipo, int maximo, int ancho) {
        InputBox *c = caja(Frame2, QString(), tipo, {0, 0, ancho, 24}, 0, maximo);
        c->setFixedSize(ancho, 24);
        return c;
    };
    for (int f = 0; f < 2; ++f) {
        cboTipoDestino[f] = listaDestino();
        cboDestinoEmp[f] = listaDestino();
        cboDestinoSuc[f] = listaDestino();
        cboNroCaja[f] = listaDestino();
        ibxDestinoLetra[f] = cajaDestino(TipoTexto, 1, 40);
        cboDiferencia[f] = listaDestino();
        ibxDestinoBoca[f] = cajaDestino(TipoDigitos, 4, 50);
        ibxItemsPorCom[f] = cajaDestino(TipoDigitos, 3, 60);
        ibxItemsPorCom[f]->SetText(QStringLiteral("0"));
        cboMediodePago[f] = listaDestino();
        QWidget *fila[] = {cboTipoDestino[f], cboDestinoEmp[f],   cboDestinoSuc[f],
                           cboNroCaja[f],     ibxDestinoLetra[f], cboDiferencia[f],
                           ibxDestinoBoca[f], ibxItemsPorCom[f],  cboMediodePago[f]};
        // Grid row 0 holds the titles, so destination row f goes into grid row f + 1.
        for (int c = 0; c < 9; ++c) grilla->addWidget(fila[c], f + 1, c);
    }
    // What is left stays at the right.
    grilla->setColumnStretch(9, 1);
    // Its caption grows with the reasons it cannot be changed.
    chkAfectaStock = casilla(m, QStringLiteral("Afecta Stock"), {10, 536, kAnchoVentana - 20, kAlto});
    chkAfectaStock->setChecked(true);
    chkAfectaStock->setEnabled(false);
    chkGenerarSalida =
        casilla(m, QStringLiteral("Generar salida de stock de los comp. de origen"), {10, 560, 400, kAlto});
}

// These controls are not seen, yet two of them carry data: ibxBoca and ibxItemsPorComrpobante are
// loaded, stored and passed to the run. Removing them as unused would lose those values.
void frmMain::CrearOcultos(QWidget *m) {
    ibxBoca = caja(m, QStringLiteral("Boca"), TipoDigitos, {-400, 0, 150, kAlto}, 900, 4);
    ibxItemsPorComrpobante =
        caja(m, QStringLiteral("Items por Comprobante:"), TipoDigitos, {-400, 0, 200, kAlto}, 2000, 3);
    ibxItemsPorComrpobante->SetText(QStringLiteral("0"));
    Label6 = etiqueta(m, QStringLiteral("(0 = Todo en un Comprobante)"), {-400, 0, 200, kAlto});
    ibxLetra = caja(m, QStringLiteral("Letra:"), TipoLetras, {-400, 0, 100, kAlto}, 600, 1);
    chkNotaCredito = casilla(m, QStringLiteral("Nota de Credito"), {-400, 0, 150, kAlto});
    chkNotaDebito = casilla(m, QStringLiteral("Nota de Debito"), {-400, 0, 150, kAlto});
    for (QWidget *oculto : std::initializer_list<QWidget *>{ibxBoca, ibxItemsPorComrpobante, Label6, ibxLetra,
                                                            chkNotaCredito, chkNotaDebito})
        oculto->hide();

    // Kept outside the visible area: other windows copy their pictures.
    imgLogo = new QLabel(this);
    imgLogo->setPixmap(dibujarLogo());
    imgLogo->setGeometry(-200, -200, 97, 69);
    imgLogo->hide();
    imgOkM = new QLabel(this);
    imgOkM->setPixmap(style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(32, 26));
    imgOkM->hide();
    imgOK = new QLabel(this);
    imgOK->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    imgOK->hide();
}

// Gives the controls their lookup names. The table takes the pointers as they are now, so it must
// be built after all the Crear steps; a control added to the window needs its entry here too.
// Arrays go through NombrarArreglo with one base name.
void frmMain::NombrarControles() {
    NombresDeControles::Nombrar({
        {"lblComprobantesOrigen", lblComprobantesOrigen},
        {"lblEmpresa", lblEmpresa},
        {"cboEmpresa", cboEmpresa},
        {"lblSucursal", lblSucursal},
        {"cboSucursal", cboSucursal},
        {"EstadosFiltro", EstadosFiltro},
        {"fraElejirComp", fraElejirComp},
        {"optUno", optUno},
        {"OptVarios", OptVarios},
        {"lblTipoComp", lblTipoComp},
        {"cboTipoComp", cboTipoComp},
        {"ibxNroComprobante", ibxNroComprobante},
        {"cmdBuscarComp", cmdBuscarComp},
        {"cmdGrupal", cmdGrupal},
        {"ibxFiltroLetra", ibxFiltroLetra},
        {"lblCliente", lblCliente},
        {"ibxVendedor", ibxVendedor},
        {"lblVendedor", lblVendedor},
        {"ibxLetraTic", ibxLetraTic},
        {"ibxPorcentajeRecargo", ibxPorcentajeRecargo},
        {"ibxFecha", ibxFecha},
        {"ibxAgruparLenCod", ibxAgruparLenCod},
        {"Chkusarcomo", Chkusarcomo},
        {"chkElectronica", chkElectronica},
        {"chkUnComprobante", chkUnComprobante},
        {"chkLetraAutomatica", chkLetraAutomatica},
        {"lblComprobDestino", lblComprobDestino},
        {"Frame2", Frame2},
        {"lblNroCaja", lblNroCaja},
        {"Label11", Label11},
        {"chkDuplicaComp_Porc", chkDuplicaComp_Porc},
        {"ibxDuplicaComp_Porc", ibxDuplicaComp_Porc},
        {"chkUnoDeCada", chkUnoDeCada},
        {"chkAfectaStock", chkAfectaStock},
        {"chkGenerarSalida", chkGenerarSalida},
        {"ibxObs", ibxObs},
        {"chkDescuento", chkDescuento},
        {"ibxDtoGral", ibxDtoGral},
        {"lblEstadoGenerados", lblEstadoGenerados},
        {"EstadosComprobante1", EstadosComprobante1},
        {"chkRevisarArt", chkRevisarArt},
        {"chkAnalisis", chkAnalisis},
        {"chkIgualarNumero", chkIgualarNumero},
        {"cboDirecciones", cboDirecciones},
        {"cmdComenzar2", cmdComenzar2},
        {"cmdGuardarConf", cmdGuardarConf},
        {"cmdSalir", cmdSalir},
        {"ibxBoca", ibxBoca},
        {"ibxItemsPorComrpobante", ibxItemsPorComrpobante},
        {"Label6", Label6},
        {"ibxLetra", ibxLetra},
        {"chkNotaCredito", chkNotaCredito},
        {"chkNotaDebito", chkNotaDebito},
        {"mnuHerramientas", mnuHerramientas},
        {"mnuParametrosGrales", mnuParametrosGrales},
        {"mnuImpresoras", mnuImpresoras},
        {"mnuImprimirComprobantes", mnuImprimirComprobantes},
        {"StatusBar1", StatusBar1},
        {"imgLogo", imgLogo},
        {"imgOkM", imgOkM},
        {"imgOK", imgOK},
        {"lblDirecciones", m_lblDirecciones},
    });
    using NombresDeControles::NombrarArreglo;
    NombrarArreglo("cmdFind", cmdFind);
    NombrarArreglo("optTipoComprobante", optTipoComprobante);
    NombrarArreglo("cboTipoDestino", cboTipoDestino);
    NombrarArreglo("cboDestinoEmp", cboDestinoEmp);
    NombrarArreglo("cboDestinoSuc", cboDestinoSuc);
    NombrarArreglo("cboNroCaja", cboNroCaja);
    NombrarArreglo("ibxDestinoLetra", ibxDestinoLetra);
    NombrarArreglo("cboDiferencia", cboDiferencia);
    NombrarArreglo("ibxDestinoBoca", ibxDestinoBoca);
    NombrarArreglo("ibxItemsPorCom", ibxItemsPorCom);
    NombrarArreglo("cboMediodePago", cboMediodePago);
}

void frmMain::CrearMenuYBarra() {
    mnuHerramientas = menuBar()->addMenu(QStringLiteral("Herramientas"));
    mnuParametrosGrales = mnuHerramientas->addAction(QStringLiteral("Parametros Generales"));
    mnuImpresoras = mnuHerramientas->addAction(QStringLiteral("Definir Impresoras"));
    mnuImprimirComprobantes = mnuHerramientas->addAction(QStringLiteral("Imprimir Comprobantes"));
    // Neither dialog reloads the window's options: the run reads the keys they write when it needs them.
    connect(mnuParametrosGrales, &QAction::triggered, this,
            [this] { proteger([this] { frmParametrosGenerales::Mostrar(this); }); });
    connect(mnuImpresoras, &QAction::triggered, this,
            [this] { proteger([this] { frmParametros::Mostrar(this); }); });
    connect(mnuImprimirComprobantes, &QAction::triggered, this,
            [this] { proteger([this] { mnuImprimirComprobantes_Click(); }); });
    // The customers' additional fields, among them the delivery addresses the window offers.
    QAction *campos = mnuHerramientas->addAction(QStringLiteral("Campos Adicionales de Clientes"));
    campos->setObjectName(QStringLiteral("mnuCamposAdicionales"));
    connect(campos, &QAction::triggered, this, [] {
        proteger([] {
            clsComodines comodines;
            // Takes the session's company at the moment of the click, so it follows the last
            // company chosen in the window.
            comodines.OpenClass(mMainTramvale::Sesion().EmpresaActual, QStringLiteral("CLIENTES"));
            comodines.ShowAdministrationTool();
        });
    });

    StatusBar1 = new QStatusBar(this);
    for (int i = 0; i < kPaneles; ++i) {
        auto *panel = new PanelEstado(StatusBar1);
        m_paneles << panel;
        // Only the first panel has a stretch factor, so it takes the spare width and the others
        // keep the size they ask for.
        StatusBar1->addWidget(panel, i == 0 ? 1 : 0);
    }
    setStatusBar(StatusBar1);
}

// Links a control to its reaction. QComboBox::activated and QAbstractButton::clicked answer the
// user, not setCurrentIndex or setChecked, so the reaction is also kept in m_reacciones for code
// that changes the control and must then call Reaccionar. A user's action runs under `proteger`; a
// call from code does not, and its errors reach the caller.
void frmMain::AlCambiar(QObject *control, std::function<void()> reaccion) {
    m_reacciones.insert(control, reaccion);
    const auto alUsuario = [reaccion] { proteger(reaccion); };
    if (auto *lista = qobject_cast<QComboBox *>(control))
        connect(lista, &QComboBox::activated, this, alUsuario);
    else if (auto *boton = qobject_cast<QAbstractButton *>(control))
        connect(boton, &QAbstractButton::clicked, this, alUsuario);
}

void frmMain::Reaccionar(QObject *control) {
    // A control without a registered reaction gives an empty function, and nothing happens. Errors
    // thrown by a reaction go up to whoever changed the control.
    const auto reaccion = m_reacciones.value(control);
    if (reaccion) reaccion();
}

void frmMain::Conectar() {
    AlCambiar(cboEmpresa, [this] { cboEmpresa_Click(); });
    AlCambiar(cboSucursal, [this] { cboSucursal_Click(); });
    AlCambiar(cboTipoComp, [this] { cboTipoComp_Click(); });
    // One loop serves the two destination rows and the two mode buttons, whose indices are also 0
    // and 1; the mode buttons have nothing to do with the rows.
    for (int f = 0; f < 2; ++f) {
        AlCambiar(cboDestinoEmp[f], [this, f] { cboDestinoEmp_Click(f); });
        AlCambiar(cboDiferencia[f], [this, f] { cboDiferencia_Click(f); });
        AlCambiar(optTipoComprobante[f], [this, f] { optTipoComprobante_Click(f); });
        connect(ibxDestinoLetra[f], &InputBox::LostFocus, this,
                [this, f] { ibxDestinoLetra[f]->SetText(ibxDestinoLetra[f]->Text().toUpper()); });
    }
    AlCambiar(chkAnalisis, [this] { chkAnalisis_Click(); });
    AlCambiar(chkRevisarArt, [this] { chkRevisarArt_Click(); });
    AlCambiar(chkDescuento, [this] { chkDescuento_Click(); });
    AlCambiar(chkNotaCredito, [this] { chkNotaCredito_Click(); });
    AlCambiar(chkNotaDebito, [this] { chkNotaDebito_Click(); });
    AlCambiar(chkUnoDeCada, [this] { chkUnoDeCada_Click(); });
    AlCambiar(chkLetraAutomatica, [this] { chkLetraAutomatica_Click(); });
    AlCambiar(chkUnComprobante, [this] { chkUnComprobante_Click(); });
    AlCambiar(chkAfectaStock, [this] { chkAfectaStock_Click(); });
    AlCambiar(chkGenerarSalida, [this] { chkGenerarSalida_Click(); });
    AlCambiar(optUno, [this] { optUno_Click(); });
    AlCambiar(OptVarios, [this] { OptVarios_Click(); });

    // Letter boxes hold capitals; the origin filter and the category also lose their blanks.
    for (InputBox *letra : {ibxFiltroLetra, ibxLetra, ibxLetraTic})
        connect(letra, &InputBox::LostFocus, this,
                [letra] { letra->SetText(letra->Text().trimmed().toUpper()); });
    // A click names where the clerk was going (the focus has already moved on when the box is told
    // it lost it); Tab and Enter only walk the window.
    ibxNroComprobante->txtData->installEventFilter(this);
    // The focus target is passed on only when the box was left with the mouse; eventFilter sets
    // m_salidaConRaton before this signal comes. After Tab or Enter it is null, and a failed
    // look-up then brings the focus back to the number.
    connect(ibxNroComprobante, &InputBox::LostFocus, this, [this] {
        proteger([this] { BuscarOrigen(m_salidaConRaton ? QApplication::focusWidget() : nullptr); });
    });
    // A number typed again is a new look-up, told again when it finds nothing.
    connect(ibxNroComprobante->txtData, &QLineEdit::textChanged, this,
            [this] { m_noEncontradoDicho.reset(); });
    connect(ibxNroComprobante, &InputBox::KeyF1, this,
            [this] { proteger([this] { ibxNroComprobante_KeyF1(); }); });
    connect(ibxVendedor, &InputBox::LostFocus, this, [this] { proteger([this] { CargarVendedor(); }); });

    // All the push buttons go through here, so an error in any of their actions ends in the
    // message of `proteger` and not in Qt's event loop.
    const auto alPulsar = [this](QPushButton *b, void (frmMain::*accion)()) {
        connect(b, &QPushButton::clicked, this,
                [this, accion] { proteger([this, accion] { (this->*accion)(); }); });
    };
    alPulsar(cmdBuscarComp, &frmMain::cmdBuscarComp_Click);
    alPulsar(cmdFind[0], &frmMain::cmdFind_Click);
    alPulsar(cmdGrupal, &frmMain::cmdGrupal_Click);
    alPulsar(cmdComenzar2, &frmMain::cmdComenzar2_Click);
    alPulsar(cmdGuardarConf, &frmMain::cmdGuardarConf_Click);
    alPulsar(cmdSalir, &frmMain::cmdSalir_Click);
}

void frmMain::Marcar(QCheckBox *caja, bool marcada) {
    // Doing nothing when the state is already right is what ends the chains between boxes that
    // clear each other. checkState is compared, not isChecked, because a partially checked box
    // answers true to isChecked and would be taken for a marked one.
    if (caja->checkState() == (marcada ? Qt::Checked : Qt::Unchecked)) return;
    caja->setTristate(false);
    caja->setChecked(marcada);
    Reaccionar(caja);
}

void frmMain::Elegir(QRadioButton *opcion) {
    // Unlike Marcar, this runs the reaction even if the button was already chosen. The loading
    // counts on that to bring the visible and enabled controls into line with the option.
    opcion->setChecked(true);
    Reaccionar(opcion);
}

void frmMain::ElegirItem(QComboBox *lista, int indice) {
    // The reaction runs even when the index does not change, and an index of -1 clears the
    // selection. The reaction of one list may call this for another, so each such chain needs its
    // own stop, as cboDiferencia_Click has.
    lista->setCurrentIndex(indice);
    Reaccionar(lista);
}

void frmMain::EstablecerBusquedaOrigen(BusquedaOrigen busqueda) {
    // An empty function is allowed: it disables the button, and cmdBuscarComp_Click tests for it
    // again because F1 in the number box gets there without the button.
    m_busquedaOrigen = std::move(busqueda);
    // Without the search window there is nothing to open.
    cmdBuscarComp->setEnabled(static_cast<bool>(m_busquedaOrigen));
}

void frmMain::DarFoco(QWidget *control) {
    // isVisibleTo(this) asks whether the control would show once the window does, so this also
    // works before the window is on screen. A hidden or disabled control leaves the focus where it
    // was.
    if (control->isVisibleTo(this) && control->isEnabled()) control->setFocus();
}

void frmMain::AgregarAlTitulo(QCheckBox *check, const QString &texto) {
    // Form_Load may add the same suffix more than once; a caption that already contains it is left
    // alone. The search uses the trimmed text, while the suffix is added with its leading blank.
    if (!check->text().contains(texto.trimmed())) check->setText(check->text() + texto);
}

// ---------------------------------------------------------------------------------------------
// Load step and options

void frmMain::LlenarEmpresas(QComboBox *destino) {
    // Companies and branches share the table Empresas. A row with Referencia 0 or -1 is a company;
    // a branch carries its company's CodEmpresa there, which is what LlenarSucursales filters by.
    QString sinPrimero, vacio = QStringLiteral("(No Existen Empresas)");
    basVornCommon::LlenarComboDesdeTabla(
        destino, QStringLiteral("Empresas"), QStringLiteral("Nombre"), QStringLiteral("CodEmpresa"),
        QStringLiteral("Referencia = 0 OR Referencia = -1"), false, sinPrimero, vacio, QString(),
        static_cast<std::int16_t>(mMainTramvale::SinCondicion));
    // No company: the lone item names company 0, never -1, which the look-ups read as "the current one".
    if (destino->count() == 1 && destino->itemData(0).toInt() == -1) destino->setItemData(0, 0);
}

void frmMain::LlenarSucursales(QComboBox *destino, std::int32_t empresa) {
    // Only fills the list. The session's branch does not change here: cboEmpresa_Click follows up
    // with cboSucursal_Click for the origin, and the destination rows leave the session alone.
    QString sinPrimero, vacio = QStringLiteral("(No Existen Sucursales)");
    basVornCommon::LlenarComboDesdeTabla(
        destino, QStringLiteral("Empresas"), QStringLiteral("Nombre"), QStringLiteral("CodEmpresa"),
        QStringLiteral("Referencia = ") + consultas::numero(empresa), false, sinPrimero, vacio,
        QStringLiteral("CodEmpresa"), static_cast<std::int16_t>(mMainTramvale::SinCondicion));
}

// The order matters: companies, types, payment means, cash numbers and states must be in their
// lists before CargarConfiguracion tries to select the stored entries. What must hold whatever was
// stored, such as the stock box, is applied after it.
void frmMain::Form_Load() {
    auto &sesion = mMainTramvale::Sesion();
    basFuncionesCompartidasADO::CentrarFormulario(this);
    for (QComboBox *empresas : {cboEmpresa, cboDestinoEmp[0], cboDestinoEmp[1]}) {
        LlenarEmpresas(empresas);
        // Filling by code sends no signal, so the reaction is called by hand. It fills the branch
        // list that goes with the company, and for the origin list also sets the session's company
        // and branch.
        Reaccionar(empresas);
    }
    ibxFecha->SetText(platform::Format(QVariant(platform::Clock::now()), QStringLiteral("dd/mm/yy")));
    CargarTiposComprobante();
    for (QWidget *visible : std::initializer_list<QWidget *>{lblTipoComp, cboTipoComp, chkLetraAutomatica,
                                                             chkUnComprobante, cmdComenzar2, Frame2})
        visible->show();
    for (QWidget *oculto :
         std::initializer_list<QWidget *>{ibxItemsPorComrpobante, Label6, ibxBoca, ibxLetraTic})
        oculto->hide();
    for (QCheckBox *nota : {chkNotaCredito, chkNotaDebito}) {
        Marcar(nota, false);
        nota->hide();
    }
    for (QComboBox *medio : cboMediodePago) {
        medio->clear();
        // The item data is 0 and 2, not 0 and 1. The options store the position in the list, while
        // ValoresActuales passes the item data to the run, so "Cuenta Corriente" is the second
        // item and reaches the run as 2.
        medio->addItem(QStringLiteral("Contado/Efectivo"), 0);
        medio->addItem(QStringLiteral("Cuenta Corriente"), 2);
        medio->setCurrentIndex(0);
    }
    // Read before CargarConfiguracion on purpose of order: a stored billing analysis runs
    // chkAnalisis_Click there, which sets this box to "0", and reading the key afterwards would
    // undo that.
    ibxAgruparLenCod->SetText(LeerIniLocal(QStringLiteral("PF_Agrupar"), QStringLiteral("6")));
    EstadosComprobante1->Initialize();
    EstadosFiltro->Initialize();
    CargarCajas();
    CargarConfiguracion();
    // Set before MostrarModulos and the test below, since both read this flag from the session.
    sesion.ModulosActivos.set(mMainTramvale::IndiceModulo(QStringLiteral("Despachos")), true);
    MostrarModulos();
    AgregarAlTitulo(chkAfectaStock, kSufijoDestino);
    if (sesion.ModulosActivos[mMainTramvale::IndiceModulo(QStringLiteral("Despachos"))]) {
        // Comes after the stored options and so overrides a stored "N". If that changes the box,
        // its reaction clears chkGenerarSalida, which cannot be on together with it.
        Marcar(chkAfectaStock, true);
        chkAfectaStock->setEnabled(false);
        AgregarAlTitulo(chkAfectaStock, kSufijoDespachos);
    }
    if (const auto estado =
            OpcionesGeneracion::Entero(LeerIniLocal(QStringLiteral("PF_FiltroEstado"), QStringLiteral("-1"))))
        EstadosFiltro->SetidEstado(*estado);
    ibxDtoGral->SetDecimales(2);
    ibxDuplicaComp_Porc->SetDecimales(2);
    CodigoProductoUnSoloItem = LeerIniLocal(QStringLiteral("CodProdUnSoloItem"), QString());
}

void frmMain::CargarTiposComprobante() {
    cboTipoComp->clear();
    cboTipoComp->addItem(QStringLiteral("Pedido"), kTipoPedido);
    cboTipoComp->addItem(QStringLiteral("Remito"), kTipoRemito);
    cboTipoComp->addItem(QStringLiteral("Presupuesto"), kTipoPresupuesto);
    cboTipoComp->addItem(QStringLiteral("Factura"), kTipoFactura);
    // Runs cboTipoComp_Click, which records type 13 as the current origin type and empties the
    // origin fields when the type was another one.
    ElegirItem(cboTipoComp, 0);
    for (QComboBox *tipo : cboTipoDestino) {
        tipo->clear();
        tipo->addItem(QStringLiteral("Factura"), kTipoFactura);
        tipo->addItem(QStringLiteral("Remito"), kTipoRemito);
        tipo->setCurrentIndex(0);
    }
    // Each first selection runs the interlock: row 0 ends on "<" and row 1 on ">".
    for (QComboBox *regla : cboDiferencia) {
        regla->clear();
        regla->addItems({QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<")});
        // At the first load row 0 is set while row 1 is still empty, so its reaction stops. Then
        // row 1 takes index 0, its complement is 2, and row 0 moves from 0 to 2. The reaction of
        // row 0 finds row 1 already at 0 and ends.
        ElegirItem(regla, 0);
    }
}

void frmMain::CargarCajas() {
    // Any value other than exactly "N" turns the cash lists on; a missing key counts as "N".
    const bool variasCajas = mMainTramvale::LeerIniServidor(QStringLiteral("UtilizarMultiplesCajas"),
                                                            QStringLiteral("N")) != QLatin1String("N");
    lblNroCaja->setVisible(variasCajas);
    for (QComboBox *cajas : cboNroCaja) {
        cajas->setVisible(variasCajas);
        cajas->clear();
    }
    const QString limite = fnGeneralesADO::GetOption(QStringLiteral("LimiteCajas"), -1, -1);
    // A setting that is not a number gives no items at all. With "3" the lists get 0, 1 and 2, so
    // position and cash number are the same, which ValoresActuales relies on when it passes
    // currentIndex. The lists are filled even while hidden.
    const double n = platform::IsNumeric(limite) ? platform::Round(platform::CDbl(limite)) : 0;
    for (int i = 0; i < n; ++i)
        for (QComboBox *cajas : cboNroCaja) cajas->addItem(QString::number(i));
    for (QComboBox *cajas : cboNroCaja)
        if (cajas->count() > 0) cajas->setCurrentIndex(0);
}

void frmMain::MostrarModulos() {
    const bool despachos =
        mMainTramvale::Sesion().ModulosActivos[mMainTramvale::IndiceModulo(QStringLiteral("Despachos"))];
    SetPanelText(2, QStringLiteral("Modulos: ") + (despachos ? QStringLiteral("DES") : QString()));
}

// Options are applied one after another through the reactions of their controls, so a later one
// can change what an earlier one set. The sequence is therefore part of the behaviour: moving a
// step can leave the window in another state with the same stored values.
void frmMain::CargarConfiguracion() {
    namespace O = OpcionesGeneracion;
    const auto leer = [](const char *clave, const QString &porDefecto = QString()) {
        return LeerIniLocal(QString::fromLatin1(clave), porDefecto);
    };
    const QString menosUno = QStringLiteral("-1");
    const auto bandera = [&](QCheckBox *caja, const char *clave) {
        pasarPorAlto([&] { Marcar(caja, O::LeerBandera(leer(clave, QStringLiteral("N")))); });
    };
    // Three values: 0 clears the box, 1 marks it and 2 leaves it partially checked. The partial
    // state is set directly, without running a reaction; an unreadable value keeps the box as it
    // is.
    const auto digito = [&](QCheckBox *caja, const char *clave) {
        pasarPorAlto([&] {
            const auto valor = O::LeerDigito(leer(clave, QStringLiteral("0")));
            if (!valor) return;
            if (*valor == 2) {
                caja->setTristate(true);
                caja->setCheckState(Qt::PartiallyChecked);
            } else {
                Marcar(caja, *valor == 1);
            }
        });
    };
    const auto estado = [&](EstadosComprobante *estados, const QString &valor) {
        pasarPorAlto([&] {
            if (const auto id = O::Entero(valor)) estados->SetidEstado(*id);
        });
    };

    // 1. Company, branch and origin type, by id: choosing the company refills the branches first.
    pasarPorAlto(
        [&] { O::ElegirPorId(cboEmpresa, leer("PF_Empresa", menosUno), [this] { cboEmpresa_Click(); }); });
    pasarPorAlto(
        [&] { O::ElegirPorId(cboSucursal, leer("PF_Sucursal", menosUno), [this] { cboSucursal_Click(); }); });
    pasarPorAlto([&] {
        O::ElegirPorId(cboTipoComp, leer("PF_TipoComproprobante", menosUno), [this] { cboTipoComp_Click(); });
    });
    // 2.
    ibxItemsPorComrpobante->SetText(leer("PF_ItemsPorComrpobante", QStringLiteral("0")));
    ibxBoca->SetText(leer("PF_Boca", QStringLiteral("0")));
    m_filtroLetraGuardado = leer("PF_FiltroLetra");
    ibxFiltroLetra->SetText(m_filtroLetraGuardado);
    // 3.
    bandera(chkUnComprobante, "PF_UnComp");
    estado(EstadosComprobante1, leer("PF_IDESTADO"));
    bandera(chkGenerarSalida, "PF_GenerarSalida");
    ibxObs->SetText(leer("PF_Obs"));
    digito(chkElectronica, "PF_Electronica");
    digito(Chkusarcomo, "PF_UsarComodin");
    // 4.
    ibxVendedor->SetText(leer("PF_Vendodor"));
    // Needs both the seller's number, set just above, and the company, chosen in step 1, because
    // the look-up is made within the company on screen.
    pasarPorAlto([this] { CargarVendedor(); });
    // Loaded after chkGenerarSalida, so if both keys say yes this one wins: marking it runs the
    // reaction that clears the other.
    bandera(chkAfectaStock, "PF_AfectaStock");
    // 5.
    for (int f = 0; f < 2; ++f) {
        const auto clave = [f](const char *raiz) { return QString::fromLatin1(raiz) + QString::number(f); };
        pasarPorAlto(
            [&] { O::ElegirPorPosicion(cboMediodePago[f], LeerIniLocal(clave("PF_MedioPago"), QString())); });
        ibxDestinoLetra[f]->SetText(LeerIniLocal(clave("PF_DestLetra"), QString()));
        ibxItemsPorCom[f]->SetText(LeerIniLocal(clave("PF_ItemsxComp"), QString()));
        ibxDestinoBoca[f]->SetText(LeerIniLocal(clave("PF_DestBoca"), QString()));
        // Each row that is found also sets the other one to its complement, so row 1 has the last
        // word. With ">" stored for row 0 and "=" for row 1, row 0 first makes row 1 "<", then row
        // 1 becomes "=" and takes row 0 to "=" too.
        pasarPorAlto([&] {
            if (O::ElegirPorTexto(cboDiferencia[f], LeerIniLocal(clave("PF_Diferencia"), QString())))
                cboDiferencia_Click(f);
        });
        pasarPorAlto(
            [&] { O::ElegirPorPosicion(cboTipoDestino[f], LeerIniLocal(clave("PF_DestTipo"), menosUno)); });
        // The company must precede the branch: its reaction refills the branch list, and a branch
        // chosen earlier would be lost.
        pasarPorAlto([&] {
            O::ElegirPorId(cboDestinoEmp[f], LeerIniLocal(clave("PF_DestEmp"), menosUno),
                           [this, f] { cboDestinoEmp_Click(f); });
        });
        pasarPorAlto(
            [&] { O::ElegirPorId(cboDestinoSuc[f], LeerIniLocal(clave("PF_DestSuc"), menosUno), nullptr); });
    }
    // 6.
    pasarPorAlto([&] {
        // A missing key counts as yes, so the window starts with a single origin. The reaction
        // shows the matching set of controls.
        Elegir(O::LeerBandera(leer("PF_SELECCIONAR_UNO", QStringLiteral("S"))) ? optUno : OptVarios);
    });
    // 7.
    estado(EstadosFiltro, leer("PF_FiltroEstado", menosUno));
    bandera(chkLetraAutomatica, "PF_LETRA_AUTOMATICA");
    // 8.
    pasarPorAlto([&] {
        // Any text other than "GENERA" chooses the duplicate mode. That mode marks and locks
        // chkUnComprobante and fixes the origin type to "Factura", overriding the values loaded in
        // steps 1 and 3.
        const bool genera = leer("PF_GENERA_DUPLICA", QStringLiteral("GENERA")) == QLatin1String("GENERA");
        Elegir(optTipoComprobante[genera ? 0 : 1]);
    });
    // 9.
    ibxDtoGral->SetText(leer("PF_DESCUENTO_GRAL", QStringLiteral("0")));
    bandera(chkUnoDeCada, "PF_UNO_DE_CADA");
    bandera(chkDuplicaComp_Porc, "PF_DUPLICA_COMP_PORCENTAJE");
    ibxDuplicaComp_Porc->SetText(platform::CStr(basFuncionesCompartidas::NumericDefault(
        leer("PF_DUPLICA_COMP_PORCENTAJE_VALOR", QStringLiteral("0")), 0)));
    // 10.
    ibxVendedor->setVisible(!chkUnoDeCada->isChecked());
    cmdFind[0]->setVisible(!chkUnoDeCada->isChecked());
    // 11.
    bandera(chkRevisarArt, "PF_REVISAR_ART");
    for (int f = 0; f < 2; ++f)
        pasarPorAlto([&] {
            O::ElegirPorPosicionNumerica(
                cboNroCaja[f],
                LeerIniLocal(QStringLiteral("PF_NroCaja") + QString::number(f), QStringLiteral("0")));
        });
    // The analysis acts on options applied before it, so it acts at every load, also when the box
    // kept its value from the load before.
    pasarPorAlto([&] {
        const bool analisis = O::LeerBandera(leer("PF_ANALISIS_FACT", QStringLiteral("N")));
        // Returns only when the analysis is neither stored nor on screen. A stored analysis runs
        // its reaction every time, which chooses the grouped mode over the one from step 6 and
        // sets the grouping to "0".
        if (analisis == chkAnalisis->isChecked() && !analisis) return;
        chkAnalisis->setChecked(analisis);
        chkAnalisis_Click();
    });
    bandera(chkIgualarNumero, "PF_IGUALAR_NUMEROS");
    // 12, 13.
    O::LeerValoresRetenidos(Retenidos);
}

void frmMain::GuardarConfiguracion() {
    namespace O = OpcionesGeneracion;
    // Lives until the function returns, so all the writes below happen within its lifetime.
    const mMainTramvale::GrupoEscriturasIni grupo;
    const auto escribir = [](const char *clave, const QString &valor) {
        EscribirIniLocal(QString::fromLatin1(clave), valor);
    };
    // Writes one key per destination row, such as PF_DestLetra0 and PF_DestLetra1. Each key must
    // be written in the form CargarConfiguracion reads: by id, by position or by text. For keys
    // kept by position, such as PF_DestTipo, reordering the items of the list makes values already
    // stored select something else.
    const auto porFila = [](const char *raiz, const std::function<QString(int)> &valor) {
        for (int f = 0; f < 2; ++f)
            EscribirIniLocal(QString::fromLatin1(raiz) + QString::number(f), valor(f));
    };
    escribir("PF_ItemsPorComrpobante", ibxItemsPorComrpobante->Text());
    escribir("PF_TipoComproprobante", O::Id(cboTipoComp));
    escribir("PF_Empresa", O::Id(cboEmpresa));
    escribir("PF_Sucursal", O::Id(cboSucursal));
    escribir("PF_Boca", ibxBoca->Text());
    escribir("PF_FiltroLetra", ibxFiltroLetra->Text());
    porFila("PF_DestTipo", [this](int f) { return O::Posicion(cboTipoDestino[f]); });
    porFila("PF_DestEmp", [this](int f) { return O::Id(cboDestinoEmp[f]); });
    porFila("PF_DestSuc", [this](int f) { return O::Id(cboDestinoSuc[f]); });
    porFila("PF_DestLetra", [this](int f) { return ibxDestinoLetra[f]->Text().toUpper(); });
    porFila("PF_Diferencia", [this](int f) { return cboDiferencia[f]->currentText(); });
    porFila("PF_DestBoca", [this](int f) { return ibxDestinoBoca[f]->Text(); });
    porFila("PF_ItemsxComp", [this](int f) { return ibxItemsPorCom[f]->Text(); });
    escribir("PF_Vendodor", ibxVendedor->Text());
    // Here and in the flags below only a full check counts; a partially checked box is stored as
    // not marked.
    escribir("PF_AfectaStock", Bandera(chkAfectaStock->checkState() == Qt::Checked));
    escribir("PF_UnComp", Bandera(chkUnComprobante->checkState() == Qt::Checked));
    escribir("PF_Obs", ibxObs->Text());
    escribir("PF_IdEstado", QString::number(EstadosComprobante1->idEstado()));
    escribir("PF_GenerarSalida", Bandera(chkGenerarSalida->checkState() == Qt::Checked));
    porFila("PF_MedioPago", [this](int f) { return O::Posicion(cboMediodePago[f]); });
    escribir("PF_FiltroEstado", QString::number(EstadosFiltro->idEstado()));
    escribir("PF_Electronica", O::Digito(chkElectronica));
    // Stored as a whole number: the cast drops decimals typed in the box.
    escribir("PF_Agrupar", QString::number(static_cast<long long>(platform::Val(ibxAgruparLenCod->Text()))));
    escribir("PF_UsarComodin", O::Digito(Chkusarcomo));
    escribir("PF_SELECCIONAR_UNO", Bandera(optUno->isChecked()));
    escribir("PF_LETRA_AUTOMATICA", Bandera(chkLetraAutomatica->checkState() == Qt::Checked));
    escribir("PF_GENERA_DUPLICA",
             optTipoComprobante[0]->isChecked() ? QStringLiteral("GENERA") : QStringLiteral("DUPLICA"));
    escribir("PF_DESCUENTO_GRAL", ibxDtoGral->Text());
    escribir("PF_UNO_DE_CADA", Bandera(chkUnoDeCada->checkState() == Qt::Checked));
    escribir("PF_DUPLICA_COMP_PORCENTAJE", Bandera(chkDuplicaComp_Porc->checkState() == Qt::Checked));
    escribir("PF_DUPLICA_COMP_PORCENTAJE_VALOR", ibxDuplicaComp_Porc->Text());
    escribir("PF_REVISAR_ART", Bandera(chkRevisarArt->checkState() == Qt::Checked));
    porFila("PF_NroCaja", [this](int f) { return O::Posicion(cboNroCaja[f]); });
    escribir("PF_ANALISIS_FACT", Bandera(chkAnalisis->checkState() == Qt::Checked));
    escribir("PF_IGUALAR_NUMEROS", Bandera(chkIgualarNumero->checkState() == Qt::Checked));
}

bool frmMain::VerificarParametros() {
    static const QStringList kLetras = {
        QStringLiteral("EmpresaLetra"), QStringLiteral("EmpresaLetraNoInscripto"),
        QStringLiteral("EmpresaLetraExento"), QStringLiteral("EmpresaLetraMonotributo")};
    consultas::Consulta empresas(
        QStringLiteral("SELECT CodEmpresa, Nombre FROM Empresas WHERE Referencia <= 0"));
    // Goes through all the companies and shows one message for each that lacks a letter, instead
    // of stopping at the first. The result is false if at least one was incomplete; with no
    // companies it stays true.
    bool ok = true;
    for (platform::db::Recordset &rs = empresas.rs(); !empresas.vacia() && !rs.EOF_(); rs.moveNext()) {
        const int empresa = platform::CLng(rs.value(QStringLiteral("CodEmpresa")));
        bool completas = true;
        for (const QString &opcion : kLetras)
            if (fnGeneralesADO::GetOption(opcion, empresa, mMainTramvale::SinCondicion).isEmpty())
                completas = false;
        if (completas) continue;
        ok = false;
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("Verifique las letras definidas para cada tipo de IVA para la empresa ") +
                basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")), QString()) +
                QStringLiteral(
                    " en Parametros Generales. Si no estan definidas puede traer inconvenientes en el "
                    "calculo de la Letra Automatico de acuerdo el IVA del Cliente"),
            MsgStyle::Exclamation, QString());
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Interlocks

void frmMain::cboEmpresa_Click() {
    auto &sesion = mMainTramvale::Sesion();
    const std::int32_t empresa = idElegido(cboEmpresa);
    // Company 0 is the placeholder item of an empty list, so the branches are left as they are.
    // Any other value, also -1 for no selection, refills them and takes over the new branch.
    if (empresa != 0) {
        LlenarSucursales(cboSucursal, empresa);
        cboSucursal_Click();
    }
    // cboSucursal_Click has just rebuilt the filter with the previous company still in the
    // session. Only after this assignment are company and branch both current, hence the second
    // rebuild.
    sesion.EmpresaActual = empresa;
    sesion.ArmarFiltroEmpresaSucursal();
}

void frmMain::cboSucursal_Click() {
    auto &sesion = mMainTramvale::Sesion();
    sesion.SucursalActual = idElegido(cboSucursal);
    sesion.ArmarFiltroEmpresaSucursal();
}

void frmMain::cboDestinoEmp_Click(int fila) {
    const std::int32_t empresa = idElegido(cboDestinoEmp[fila]);
    // Affects just this row's branch list. The session's company and branch stay those of the
    // origin.
    if (empresa != 0) LlenarSucursales(cboDestinoSuc[fila], empresa);
}

void frmMain::cboTipoComp_Click() {
    // The list also reports a choice when the same item is picked again, so an unchanged type has
    // to be told apart from a new one.
    const std::int32_t tipo = idElegido(cboTipoComp);
    // The same type chosen again empties only the number; another takes what it showed too.
    if (tipo == m_tipoOrigen) {
        ibxNroComprobante->SetText(QString());
        return;
    }
    m_tipoOrigen = tipo;
    VaciarOrigen();
}

void frmMain::VaciarOrigen() {
    ibxNroComprobante->SetText(QString());
    // Clearing an empty box sends no textChanged, so the memory of the last search reported as not
    // found is dropped here as well.
    m_noEncontradoDicho.reset();
    // With several origins the seller and the letters are the clerk's own, not the number's.
    if (!optUno->isChecked()) return;
    lblCliente->clear();
    SetTag(lblCliente, QStringLiteral("-1"));
    ibxVendedor->SetText(QString());
    lblVendedor->clear();
    SetTag(ibxVendedor, QString());
    // The letter a pick put there goes; the one the clerk keeps in the options stays.
    ibxFiltroLetra->SetText(m_filtroLetraGuardado);
    cboDirecciones->clear();
}

void frmMain::cboDiferencia_Click(int fila) {
    QComboBox *otra = cboDiferencia[1 - fila];
    const int indice = cboDiferencia[fila]->currentIndex();
    if (indice < 0) return;
    // ">" (0) with "<" (2), "=" (1) with "="; the other row's own reaction then finds them so.
    const int complemento = 2 - indice;
    // Stops the two rows from calling each other for ever. Choosing ">" in row 0 gives 2 - 0 = 2,
    // so row 1 goes to "<"; its own reaction computes 2 - 2 = 0, finds row 0 there and returns.
    // The count test covers the load, when the other list may still be empty.
    if (otra->currentIndex() == complemento || complemento >= otra->count()) return;
    ElegirItem(otra, complemento);
}

void frmMain::chkAnalisis_Click() {
    const bool analisis = chkAnalisis->isChecked();
    chkRevisarArt->setVisible(!analisis);
    // Runs in both directions: switching the analysis off also leaves the window in the grouped
    // mode, not in the one chosen before it.
    Elegir(OptVarios);
    ibxAgruparLenCod->setVisible(!analisis);
    cmdComenzar2->setText(kComenzar);
    cmdComenzar2->setStyleSheet(QString());
    if (analisis) {
        ibxAgruparLenCod->SetText(QStringLiteral("0"));
        // The reaction hides the second destination row, and the box is then locked so that the
        // row cannot come back while the analysis is on.
        Marcar(chkUnComprobante, true);
        chkUnComprobante->setEnabled(false);
        optUno->setEnabled(false);
        optTipoComprobante[1]->setEnabled(false);
        // Leaves the duplicate mode without choosing the other option.
        optTipoComprobante[1]->setAutoExclusive(false);
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // exclusivity is lifted around this line. Afterwards both mode buttons may be off, and
        // ValoresActuales then reports optGenerar and optDuplica as false.
        optTipoComprobante[1]->setChecked(false);
        optTipoComprobante[1]->setAutoExclusive(true);
        cmdComenzar2->setText(QStringLiteral("Informe"));
        cmdComenzar2->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; }").arg(kRojoAnalisis.name()));
    } else {
        chkUnComprobante->setEnabled(true);
        optUno->setEnabled(true);
        optTipoComprobante[1]->setEnabled(true);
    }
}

void frmMain::chkRevisarArt_Click() {
    // The review of articles and the analysis exclude each other by hiding: either one, while
    // marked, takes the other off the screen.
    chkAnalisis->setVisible(!chkRevisarArt->isChecked());
}

void frmMain::chkDescuento_Click() {
    const bool manual = chkDescuento->isChecked();
    ibxDtoGral->setVisible(manual);
    // The run receives the text of this box whether it is visible or not, so hiding it also
    // returns the discount to 0.
    if (!manual) ibxDtoGral->SetText(QStringLiteral("0"));
}

void frmMain::chkNotaCredito_Click() {
    // Clearing the other box runs its reaction too, which finds it unmarked and does nothing, so
    // the pair cannot loop. Both may be off at once.
    if (chkNotaCredito->isChecked()) Marcar(chkNotaDebito, false);
}

void frmMain::chkNotaDebito_Click() {
    if (chkNotaDebito->isChecked()) Marcar(chkNotaCredito, false);
}

void frmMain::chkUnoDeCada_Click() {
    const bool unoPorOrigen = chkUnoDeCada->isChecked();
    // ValidarDatos passes the visibility of this box to the checks along with its text, so hiding
    // it tells them that the seller is not being asked for.
    ibxVendedor->setVisible(!unoPorOrigen);
    cmdFind[0]->setVisible(!unoPorOrigen);
}

void frmMain::chkLetraAutomatica_Click() {
    ibxLetra->hide();
}

void frmMain::MostrarFilaDos(bool visible) {
    // The comparison of row 0 and the "Cant." title go with the second row, as the comparison only
    // chooses between two destinations. The rest of row 0 stays.
    for (QWidget *control : std::initializer_list<QWidget *>{
             cboTipoDestino[1], cboDestinoEmp[1], cboDestinoSuc[1], ibxDestinoLetra[1], cboDiferencia[1],
             ibxItemsPorCom[1], ibxDestinoBoca[1], cboMediodePago[1], cboNroCaja[1], Label11,
             cboDiferencia[0]})
        control->setVisible(visible);
}

void frmMain::chkUnComprobante_Click() {
    MostrarFilaDos(!chkUnComprobante->isChecked());
    // The cash lists follow the installation's setting, not the rows.
    if (lblNroCaja->isHidden()) cboNroCaja[1]->hide();
}

void frmMain::chkAfectaStock_Click() {
    // Stock moves either through the destination vouchers or through an output for the origin
    // ones, not through both; neither box has to be marked.
    if (chkAfectaStock->isChecked()) Marcar(chkGenerarSalida, false);
}

void frmMain::chkGenerarSalida_Click() {
    if (chkGenerarSalida->isChecked()) Marcar(chkAfectaStock, false);
}

void frmMain::optUno_Click() {
    for (QWidget *uno : std::initializer_list<QWidget *>{ibxNroComprobante, ibxFiltroLetra, cmdBuscarComp})
        uno->show();
    cmdGrupal->hide();
}

void frmMain::OptVarios_Click() {
    for (QWidget *uno : std::initializer_list<QWidget *>{ibxNroComprobante, ibxFiltroLetra, cmdBuscarComp})
        uno->hide();
    cmdGrupal->show();
}

void frmMain::optTipoComprobante_Click(int indice) {
    const bool duplica = indice == 1;
    if (duplica) {
        Marcar(chkUnComprobante, true);
        chkUnComprobante->setEnabled(false);
        // The text must be the one added in CargarTiposComprobante; findText gives -1 for a text
        // it lacks, which would leave no type selected. If the type changes, the reaction also
        // empties the origin on screen.
        ElegirItem(cboTipoComp, cboTipoComp->findText(QStringLiteral("Factura")));
        cboTipoComp->setEnabled(false);
    } else {
        cboTipoComp->setEnabled(true);
        // Only unlocks the box. It keeps the mark the duplicate mode put there, so the second row
        // comes back only when the clerk clears it.
        chkUnComprobante->setEnabled(true);
    }
    chkUnoDeCada->setEnabled(duplica);
    chkDuplicaComp_Porc->setEnabled(duplica);
    ibxDuplicaComp_Porc->SetEnabled(duplica);
}

// ---------------------------------------------------------------------------------------------
// Origin by number, seller, addresses and category

void frmMain::CargarComprobanteOrigen() {
    BuscarOrigen(nullptr);
}

ComprobanteOrigen::Busqueda frmMain::BusquedaEnPantalla() {
    // Besides reading the screen, this makes the session's company and branch those of the origin,
    // so ValidarDatos has that effect as well when it asks for the reason. nroInterno is left
    // unset: the search then goes by number, letter and state.
    auto &sesion = mMainTramvale::Sesion();
    sesion.EmpresaActual = idElegido(cboEmpresa);
    sesion.SucursalActual = idElegido(cboSucursal);
    ComprobanteOrigen::Busqueda busqueda;
    busqueda.numero = ibxNroComprobante->Text();
    busqueda.tipo = idElegido(cboTipoComp);
    busqueda.empresa = sesion.EmpresaActual;
    busqueda.sucursal = sesion.SucursalActual;
    busqueda.letra = ibxFiltroLetra->Text().trimmed();
    busqueda.estado = EstadosFiltro->idEstado();
    return busqueda;
}

void frmMain::BuscarOrigen(const QWidget *hacia, std::optional<std::int32_t> elegido) {
    // An empty box is no search: the fields on screen and their tags stay as they are.
    if (ibxNroComprobante->Text().isEmpty()) return;
    ComprobanteOrigen::Busqueda busqueda = BusquedaEnPantalla();
    busqueda.nroInterno = elegido;
    const auto origen = ComprobanteOrigen::Buscar(busqueda);

    // Reset before anything else, so a failure further down leaves no customer rather than the
    // previous one.
    SetTag(lblCliente, QStringLiteral("-1"));
    if (!origen) {
        AvisarOrigenNoEncontrado(busqueda, hacia);
        lblCliente->clear();
        // An empty tag is how ValidarDatos learns that the number typed matched no voucher.
        SetTag(ibxNroComprobante, QString());
    } else {
        m_noEncontradoDicho.reset();
        // An origin whose seller or customer has no row shows none, so the run cannot take one
        // that is not on screen.
        pasarPorAlto([&] {
            ibxVendedor->SetText(ComprobanteOrigen::NumeroVendedor(origen->idVendedor).value_or(QString()));
        });
        pasarPorAlto([this] { CargarVendedor(); });
        pasarPorAlto([&] {
            const auto nombre = ComprobanteOrigen::NombreCliente(origen->idCliente);
            lblCliente->setText(nombre.value_or(QString()));
            if (nombre) SetTag(lblCliente, platform::CStr(origen->idCliente));
        });
        // A null internal number is kept as "-1", which ValidarDatos also counts as no origin.
        SetTag(ibxNroComprobante,
               basFuncionesCompartidas::NullDefault(origen->nroInterno, QStringLiteral("-1")));
    }
    // The steps passed over above may have recorded an error, which must not look like the outcome
    // of this search.
    platform::ErrorState::clear();
    // The category is read only when grouping by the first characters is on or the wildcard box is
    // marked. With the grouping at "0", as the analysis leaves it, the box alone decides. It comes
    // after the tag of the number, which it uses as its origin.
    if (platform::Val(ibxAgruparLenCod->Text()) > 0 || Chkusarcomo->isChecked()) AplicarCategoriaOrigen();
    CargarDomiciliosEntrega(static_cast<std::int32_t>(platform::Val(Tag(lblCliente))));
}

void frmMain::AvisarOrigenNoEncontrado(const ComprobanteOrigen::Busqueda &busqueda, const QWidget *hacia) {
    // The focus usually sits in an inner widget, such as the text field of an InputBox, so being
    // inside the control counts as being on it. A null target matches nothing.
    const auto es = [hacia](const QWidget *control) {
        return hacia && (hacia == control || control->isAncestorOf(hacia));
    };
    // Leaving for "Salir" or for the search there is nothing to mend in the box; the same input
    // left again is not told twice, so the clerk reaches the letter, the state and every button.
    if (es(cmdSalir) || es(cmdBuscarComp) || m_noEncontradoDicho == busqueda) return;
    // Recorded before the message opens, so the same search arriving again while it is open
    // returns at the test above. Typing in the number box resets it.
    m_noEncontradoDicho = busqueda;
    mMainTramvale::MsgBoxTraducido(MotivoOrigenNoEncontrado(busqueda), MsgStyle::Information, QString());
    // The focus back to the number, unless the clerk was on the way to the letter or the state
    // the message asks to check.
    if (ibxNroComprobante->Enabled() && !es(ibxFiltroLetra) && !es(EstadosFiltro)) DarFoco(ibxNroComprobante);
}

QString frmMain::MotivoOrigenNoEncontrado(const ComprobanteOrigen::Busqueda &busqueda) {
    // A number invoiced already is no longer in the state the list filters by: said so, as the
    // run would say it. Otherwise the message says which of number, letter and state matched none.
    bool procesado = false;
    QStringList causas;
    // Both queries may fail without losing the message: a failure here counts as not processed,
    // and one in the next query leaves the list of causes empty, so the clerk still gets the plain
    // "does not exist" text.
    pasarPorAlto([&] { procesado = ComprobanteOrigen::YaProcesado(busqueda); });
    if (procesado) return ComprobanteOrigen::MensajeYaProcesado;
    pasarPorAlto([&] { causas = ComprobanteOrigen::Discrepancias(busqueda, cboTipoComp->currentText()); });
    return (QStringList{ComprobanteOrigen::MensajeNoExiste} + causas).join(QLatin1Char('\n'));
}

void frmMain::CargarVendedor() {
    const auto vendedor = ComprobanteOrigen::BuscarVendedor(idElegido(cboEmpresa), ibxVendedor->Text());
    // A seller not found leaves none: the name and id on screen always belong to the number.
    lblVendedor->setText(vendedor ? vendedor->nombre : QString());
    // The tag carries the seller's id for the checks and the run, while the box keeps the number
    // the clerk typed.
    SetTag(ibxVendedor, vendedor ? vendedor->id : QString());
}

void frmMain::CargarDomiciliosEntrega(std::int32_t idCliente) {
    cboDirecciones->clear();
    cboDirecciones->addItems(
        ComprobanteOrigen::DomiciliosEntrega(idCliente, mMainTramvale::Sesion().EmpresaActual));
    if (cboDirecciones->count() > 0) cboDirecciones->setCurrentIndex(0);
}

void frmMain::cmdFind_Click() {
    ibxVendedor->SetText(basVornCommon::AbrirBusqueda(
        QStringLiteral("SELECT Numero, Nombre FROM Vendedores"),
        QStringLiteral("Empresa= ") + consultas::numero(idElegido(cboEmpresa)), QStringLiteral("Numero"),
        QStringLiteral("Nombre"), QStringLiteral("Nombre")));
    // Putting text in the box by code does not make it lose the focus, so the look-up is called
    // here to bring the name and id into line.
    CargarVendedor();
}

void frmMain::ibxNroComprobante_KeyF1() {
    auto &sesion = mMainTramvale::Sesion();
    sesion.EmpresaActual = idElegido(cboEmpresa);
    sesion.SucursalActual = idElegido(cboSucursal);
    cmdBuscarComp_Click();
}

void frmMain::cmdBuscarComp_Click() {
    // F1 in the number box arrives here even when the button is disabled.
    if (!m_busquedaOrigen) return;
    auto &sesion = mMainTramvale::Sesion();
    const std::int32_t tipo = idElegido(cboTipoComp);
    if (tipo == kTipoPedido) {
        sesion.EmpresaActual = idElegido(cboEmpresa);
        sesion.SucursalActual = idElegido(cboSucursal);
        FacturarPedidosAutomaticamente();
        return;
    }
    if (tipo == kTipoRemito) ModoBusqueda = QStringLiteral("FacturarRemito");
    if (tipo == kTipoPresupuesto)
        sesion.ParametrosBusqueda[3] = QStringLiteral("SeBuscaPresupuestoParaFacturar");
    sesion.EmpresaActual = idElegido(cboEmpresa);
    sesion.SucursalActual = idElegido(cboSucursal);
    // The search window gets its input through the session: slot 0 the type, slot 1 the state, and
    // slot 3 a mark for quotes. It answers through ModoBusqueda, which holds the internal number
    // of the voucher picked, or nothing after a cancel.
    sesion.ParametrosBusqueda[0] = QString::number(tipo);
    sesion.ParametrosBusqueda[1] = QString::number(EstadosFiltro->idEstado());
    m_busquedaOrigen(tipo);
    // A cancelled search changes nothing.
    if (ModoBusqueda.isEmpty()) return;
    TomarElegido(tipo, static_cast<std::int32_t>(platform::Val(ModoBusqueda)));
}

void frmMain::TomarElegido(std::int32_t tipo, std::int32_t nroInterno) {
    // Nothing of the previous origin stays on screen when the voucher cannot be read.
    VaciarOrigen();
    const auto elegido = ComprobanteOrigen::LetraYNumero(tipo, nroInterno);
    if (!elegido) return;
    // VaciarOrigen has just put the stored letter back. The voucher's own letter replaces it,
    // because the search takes the letter from this box.
    ibxFiltroLetra->SetText(elegido->letra);
    ibxNroComprobante->SetText(elegido->numero);
    // The voucher picked, by its internal number: another of the same number (one with a letter
    // when the pick has none) is never taken instead.
    BuscarOrigen(nullptr, nroInterno);
}

void frmMain::FacturarPedidosAutomaticamente() {
    auto &parametros = mMainTramvale::Sesion().ParametrosBusqueda;
    parametros[0] = QString::number(kTipoPedido);
    ModoBusqueda = QStringLiteral("RemitirPedido");
    parametros[1] = QString::number(EstadosFiltro->idEstado());
    // Empties what an earlier search may have left in the session, such as the mark for quotes
    // that cmdBuscarComp_Click puts in slot 3.
    for (int i : {2, 3, 4, 10}) parametros[i].clear();
    m_busquedaOrigen(kTipoPedido);
    // Three outcomes: this text means the marked orders are invoiced as a batch, another text is
    // the internal number of one order, and an empty one is a cancelled search.
    if (ModoBusqueda == QLatin1String("FacturarSeleccionados"))
        FacturarMarcados();
    else if (!ModoBusqueda.isEmpty())
        // One order picked (Enter or a double click): it becomes the origin, as in the other lists.
        proteger(
            [this] { TomarElegido(kTipoPedido, static_cast<std::int32_t>(platform::Val(ModoBusqueda))); });
    // Cleared whatever happened, since FacturarPedido leaves the last internal number here and a
    // later search would take it for a choice.
    ModoBusqueda.clear();
    frmMess::Instancia().Cerrar();
    SetPanelText(2, QString());
    // A close asked for during the batch is carried out here, because cmdComenzar2_Click leaves it
    // pending while m_enLote is set.
    CerrarSiSePidio();
}

void frmMain::FacturarMarcados() {
    // "No" is the default button, so pressing Enter by reflex does not start the batch.
    if (mMainTramvale::MsgBoxTraducido(QStringLiteral("¿Factura automaticamente cada Pedido?"),
                                       MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2,
                                       QString()) != platform::MsgAnswer::Yes)
        return;
    std::vector<BuscarComprobantes::Marcado> pedidos;
    // The list is read in full before the first run starts. If reading it fails the list stays
    // empty and nothing is invoiced.
    pasarPorAlto([&] { pedidos = BuscarComprobantes::Marcados(*mMainTramvale::Sesion().ConexionTemporal); });
    // Keeps cmdComenzar2_Click from closing the window between two orders. The guard resets the
    // flag on every way out, exceptions included.
    m_enLote = true;
    const auto finLote = qScopeGuard([this] { m_enLote = false; });
    // A run that stops (a failed check, a No, an order invoiced meanwhile) does not stop the batch;
    // closing the window during a run's CAE wait does.
    for (const BuscarComprobantes::Marcado &pedido : pedidos) {
        if (m_cerrarAlTerminar) break;
        FacturarPedido(pedido.nroInterno, pedido.pedido);
    }
}

void frmMain::FacturarPedido(std::int32_t nroInterno, const QString &pedido) {
    SetPanelText(2, QStringLiteral("Facturando ") + pedido + QStringLiteral("..."));
    ModoBusqueda = QString::number(nroInterno);
    // Each order is looked up by its own letter.
    proteger([this, nroInterno] { TomarElegido(kTipoPedido, nroInterno); });
    // The same path as the start button, with its checks and the options on screen. It handles its
    // own VbError, so the loop over the marked orders goes on to the next one.
    cmdComenzar2_Click();
}

void frmMain::AplicarCategoriaOrigen() {
    auto &sesion = mMainTramvale::Sesion();
    // Emptied first, so that each early return below leaves no category from an earlier origin for
    // the run.
    CategoriaOrigen.clear();
    sesion.EmpresaActual = idElegido(cboEmpresa);
    sesion.SucursalActual = idElegido(cboSucursal);
    CategoriaComprobante::Origenes origenes;
    origenes.uno = optUno->isChecked();
    origenes.nroInterno = Tag(ibxNroComprobante);
    origenes.tipo = idElegido(cboTipoComp);
    origenes.empresa = sesion.EmpresaActual;
    origenes.sucursal = sesion.SucursalActual;
    // The single number and the grouped filter are both passed; `uno` says which of the two modes
    // is on.
    origenes.filtro = FiltroSeleccionGlobal::Leer();
    ibxLetraTic->SetText(QString());
    const auto resultado =
        CategoriaComprobante::Leer(origenes, LeerIniLocal(QStringLiteral("PF_Comodin"), QString()), [] {
            return platform::Dialogs().messageBox(
                       QStringLiteral(
                           "El valor 'COMO' de los comprobantes seleccionados difiere uno de otro. Se "
                           "seleccionara el 'COMO' del primer comprobante del filtro seleccionado. ¿Desea "
                           "continuar de todos modos? "),
                       MsgStyle::YesNo | MsgStyle::Exclamation, QString()) == platform::MsgAnswer::Yes;
        });
    if (resultado.numeroVendedor) ibxVendedor->SetText(*resultado.numeroVendedor);
    if (resultado.codigo.isEmpty()) {
        // Stopped at the question: a seller number taken on the way is still looked up, so the
        // seller's id never differs from the number shown.
        if (resultado.detenida && resultado.numeroVendedor) CargarVendedor();
        return;
    }
    // The box and AplicarDestino get the code as it was read, while CategoriaOrigen, which goes to
    // the run, gets it without surrounding blanks.
    ibxLetraTic->SetText(resultado.codigo);
    CategoriaOrigen = resultado.codigo.trimmed();
    AplicarDestino(resultado.codigo);
    CargarVendedor();
}

void frmMain::AplicarDestino(const QString &codigo) {
    const CategoriaComprobante::Destino destino = CategoriaComprobante::DestinoDe(codigo);
    // A category with no rule for the destination leaves the rows exactly as the clerk had them.
    if (!destino.aplica) return;
    if (destino.dosFilas) {
        Marcar(chkUnComprobante, false);
        Marcar(chkLetraAutomatica, true);
        ibxDestinoLetra[0]->SetText(destino.letra0);
        ibxDestinoLetra[1]->SetText(destino.letra1.value_or(QString()));
        // Index 1 is "=", whose complement 2 - 1 is also 1, so the interlock sets the other row to
        // "=" as well.
        ElegirItem(cboDiferencia[0], 1);
    } else if (destino.letraAntes) {
        ibxDestinoLetra[0]->SetText(destino.letra0);
        Marcar(chkUnComprobante, true);
        Marcar(chkLetraAutomatica, destino.letraAutomatica);
    } else {
        Marcar(chkUnComprobante, true);
        Marcar(chkLetraAutomatica, false);
        ibxDestinoLetra[0]->SetText(destino.letra0);
        if (destino.recargo)
            ibxPorcentajeRecargo->SetText(LeerIniLocal(QStringLiteral("PF_Recargo"), QStringLiteral("0")));
    }
}

QString frmMain::letraSegunCliente(std::int32_t idCliente) {
    // A failed look-up is recorded and gives an empty letter instead of an exception, so the
    // caller has to handle an empty result.
    try {
        return LetraSegunCliente::Letra(idCliente);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        return QString();
    }
}

void frmMain::cmdGrupal_Click() {
    frmFacturarRemitosGlobal_Filtro filtro(
        {idElegido(cboEmpresa), idElegido(cboSucursal), chkAnalisis->isChecked()}, this);
    filtro.SetTipoCliente(QStringLiteral("C"));
    filtro.SetTipoComp(idElegido(cboTipoComp));
    // Called after the customer and origin types are set, as the dialog expects them before it
    // loads. The state is copied afterwards, so the load cannot replace it.
    filtro.Form_Load();
    filtro.EstadosComprobante1->SetidEstado(EstadosFiltro->idEstado());
    // Plain generation does not offer the first customer option: it is disabled and the second one
    // chosen. setChecked sends no click, so the reaction of the option is called by hand.
    if (!chkAnalisis->isChecked() && optTipoComprobante[0]->isChecked()) {
        filtro.optClientes[0]->setEnabled(false);
        filtro.optClientes[1]->setChecked(true);
        filtro.optClientes_Click(1);
    } else {
        filtro.optClientes[0]->setEnabled(true);
    }
    // When this function is set it receives the prepared dialog in place of exec, and the code
    // below reads the choice in the same way.
    if (m_alAbrirFiltro)
        m_alAbrirFiltro(filtro);
    else
        filtro.exec();

    IdClienteAnalisis = -1;
    // The result does not come from exec but from FiltroSeleccionGlobal, which the dialog writes
    // on acceptance. An empty first element means there is no choice; by then the customer of the
    // analysis has already been reset to -1.
    const FiltroSeleccionGlobal::Elementos elegidos = FiltroSeleccionGlobal::Leer();
    if (elegidos[0].isEmpty()) return;
    if (chkAnalisis->isChecked()) IdClienteAnalisis = static_cast<std::int32_t>(platform::Val(elegidos[0]));
    if (platform::Val(ibxAgruparLenCod->Text()) > 0 || Chkusarcomo->isChecked()) AplicarCategoriaOrigen();
    // The first element is read as the customer's number. With "0" no single customer is named, so
    // one destination per origin is marked and locked; with "125" the box is unlocked but keeps
    // its mark.
    if (platform::Val(elegidos[0]) == 0) {
        Marcar(chkUnoDeCada, true);
        chkUnoDeCada->setEnabled(false);
    } else {
        chkUnoDeCada->setEnabled(true);
    }
    FechaDesdeAnalisis = filtro.FechaDesde();
    FechaHastaAnalisis = filtro.FechaHasta();
}

// ---------------------------------------------------------------------------------------------
// Checks, run and reset

bool frmMain::ValidarDatos() {
    // Changes the screen before copying it, so the checks and the snapshot taken for the run see 0
    // instead of a discount that is not a number.
    if (!platform::IsNumeric(ibxDtoGral->Text())) ibxDtoGral->SetText(QStringLiteral("0"));
    ValidacionDatos::Entrada e;
    e.fecha = ibxFecha->Text();
    e.optUno = optUno->isChecked();
    e.nroComprobante = ibxNroComprobante->Text();
    // The tag, not the text, shows that a voucher was really found: it is empty after a failed
    // look-up and "-1" when the voucher had no internal number.
    e.origenEncontrado = !Tag(ibxNroComprobante).isEmpty() && Tag(ibxNroComprobante) != QLatin1String("-1");
    // A number typed that finds no voucher is told for what it is, also when the box said so already.
    if (e.optUno && !e.origenEncontrado && platform::IsNumeric(e.nroComprobante))
        e.origenNoEncontrado = MotivoOrigenNoEncontrado(BusquedaEnPantalla());
    e.clienteTag = Tag(lblCliente);
    e.boca = ibxBoca->Text();
    e.vendedor = ibxVendedor->Text();
    e.vendedorTag = Tag(ibxVendedor);
    // Here and below isHidden is used instead of isVisible, so the checks look at whether the
    // option was hidden and not at whether the window is on screen.
    e.vendedorVisible = !ibxVendedor->isHidden();
    for (int f = 0; f < 2; ++f) {
        e.itemsVisibles[f] = !ibxItemsPorCom[f]->isHidden();
        e.items[f] = ibxItemsPorCom[f]->Text();
    }
    e.agruparLenCod = ibxAgruparLenCod->Text();
    for (int f = 0; f < 2; ++f) e.destinoLetra[f] = ibxDestinoLetra[f]->Text().trimmed();
    e.segundaFila = !chkUnComprobante->isChecked();
    e.letraAutomatica = chkLetraAutomatica->isChecked();
    e.dtoGral = ibxDtoGral->Text();
    e.recargo = ibxPorcentajeRecargo->Text();
    e.conRecargo = RecargoCadena::ConRecargo(ibxLetraTic->Text());
    e.esMySQL = mMainTramvale::Sesion().EsMySQL();
    e.direccionesVisibles = !cboDirecciones->isHidden();
    e.direccionElegida = cboDirecciones->currentIndex() >= 0;
    e.direccionesVacias = cboDirecciones->count() == 0;
    // Validar gets only this copy of the values and no controls, and gives back the failure to
    // show, or nothing. A control that a new check needs must first be added to the input above.
    const auto fallo = ValidacionDatos::Validar(e);
    if (!fallo) {
        platform::ErrorState::clear();
        return true;
    }
    // The failure itself says whether its text goes through the translating message box or is
    // shown as it stands.
    if (fallo->traducido)
        mMainTramvale::MsgBoxTraducido(fallo->mensaje, fallo->estilo, QString());
    else
        platform::Dialogs().messageBox(fallo->mensaje, fallo->estilo, QString());
    using ValidacionDatos::Foco;
    QWidget *foco = nullptr;
    // Turns the place named by the check into a control of this window. DarFoco ignores one that
    // is hidden or disabled, so a failure about such a control only shows its message.
    switch (fallo->foco) {
        case Foco::NroComprobante:
            foco = ibxNroComprobante;
            break;
        case Foco::Boca:
            foco = ibxBoca;
            break;
        case Foco::Vendedor:
            foco = ibxVendedor;
            break;
        case Foco::ItemsPorCom0:
            foco = ibxItemsPorCom[0];
            break;
        case Foco::ItemsPorCom1:
            foco = ibxItemsPorCom[1];
            break;
        case Foco::Direcciones:
            foco = cboDirecciones;
            break;
        case Foco::DestinoLetra0:
            foco = ibxDestinoLetra[0];
            break;
        case Foco::DestinoLetra1:
            foco = ibxDestinoLetra[1];
            break;
        case Foco::DtoGral:
            foco = ibxDtoGral;
            break;
        case Foco::Ninguno:
            break;
    }
    if (foco) DarFoco(foco);
    return false;
}

void frmMain::LimpiarPantalla() {
    VaciarOrigen();
    if (!ibxNroComprobante->isHidden()) DarFoco(ibxNroComprobante);
    // Other code can write this hidden box through EstablecerItemsPorComprobante. A "-1" left
    // there returns to "0", which its label explains as everything in one voucher.
    if (ibxItemsPorComrpobante->Text() == QLatin1String("-1"))
        ibxItemsPorComrpobante->SetText(QStringLiteral("0"));
}

void frmMain::EstablecerItemsPorComprobante(const QString &texto) {
    ibxItemsPorComrpobante->SetText(texto);
}

ValoresVentanaPrincipal frmMain::ValoresActuales() const {
    // Copies the whole screen into plain values, so that a run works with what was there when it
    // started, even if it writes to the controls meanwhile. An option the run must know has to be
    // added here as well as to the window.
    ValoresVentanaPrincipal v;
    v.cboEmpresa = idElegido(cboEmpresa);
    v.cboSucursal = idElegido(cboSucursal);
    v.cboTipoComp = idElegido(cboTipoComp);
    v.optUno = optUno->isChecked();
    v.OptVarios = OptVarios->isChecked();
    v.ibxNroComprobante = ibxNroComprobante->Text();
    v.ibxNroComprobanteTag = Tag(ibxNroComprobante);
    v.ibxFiltroLetra = ibxFiltroLetra->Text();
    v.EstadosFiltro = EstadosFiltro->idEstado();
    v.lblClienteTag = Tag(lblCliente);
    v.ibxBoca = ibxBoca->Text();
    v.ibxVendedor = ibxVendedor->Text();
    v.ibxVendedorTag = Tag(ibxVendedor);
    v.ibxVendedorVisible = !ibxVendedor->isHidden();
    v.ibxLetraTic = ibxLetraTic->Text();
    v.ibxPorcentajeRecargo = ibxPorcentajeRecargo->Text();
    for (int f = 0; f < 2; ++f) {
        v.cboTipoDestino[f] = idElegido(cboTipoDestino[f]);
        v.cboDestinoEmp[f] = idElegido(cboDestinoEmp[f]);
        v.cboDestinoSuc[f] = idElegido(cboDestinoSuc[f]);
        // Passed as a position, not as item data, since the items are added as 0, 1, 2 and carry
        // none. The comparison below goes as its text.
        v.cboNroCaja[f] = cboNroCaja[f]->currentIndex();
        v.ibxDestinoLetra[f] = ibxDestinoLetra[f]->Text();
        v.cboDiferencia[f] = cboDiferencia[f]->currentText();
        v.ibxDestinoBoca[f] = ibxDestinoBoca[f]->Text();
        v.ibxItemsPorCom[f] = ibxItemsPorCom[f]->Text();
        v.cboMediodePago[f] = idElegido(cboMediodePago[f]);
    }
    // Only a full check counts as marked: a partially checked box reaches the run as false,
    // although isChecked would say true.
    const auto marcada = [](const QCheckBox *caja) { return caja->checkState() == Qt::Checked; };
    v.ibxFecha = ibxFecha->Text();
    v.ibxItemsPorComrpobante = ibxItemsPorComrpobante->Text();
    v.ibxAgruparLenCod = ibxAgruparLenCod->Text();
    v.Chkusarcomo = marcada(Chkusarcomo);
    v.chkElectronica = marcada(chkElectronica);
    v.chkUnComprobante = marcada(chkUnComprobante);
    v.chkLetraAutomatica = marcada(chkLetraAutomatica);
    v.optGenerar = optTipoComprobante[0]->isChecked();
    v.optDuplica = optTipoComprobante[1]->isChecked();
    v.chkDuplicaComp_Porc = marcada(chkDuplicaComp_Porc);
    v.ibxDuplicaComp_Porc = ibxDuplicaComp_Porc->Text();
    v.chkUnoDeCada = marcada(chkUnoDeCada);
    v.chkAfectaStock = marcada(chkAfectaStock);
    v.chkGenerarSalida = marcada(chkGenerarSalida);
    v.ibxObs = ibxObs->Text();
    v.chkDescuento = marcada(chkDescuento);
    v.ibxDtoGral = ibxDtoGral->Text();
    v.EstadosComprobante1 = EstadosComprobante1->idEstado();
    v.chkRevisarArt = marcada(chkRevisarArt);
    v.chkAnalisis = marcada(chkAnalisis);
    v.chkIgualarNumero = marcada(chkIgualarNumero);
    v.cboDirecciones = cboDirecciones->currentIndex() < 0 ? QString() : cboDirecciones->currentText();
    v.CodigoProductoUnSoloItem = CodigoProductoUnSoloItem;
    v.Retenidos = Retenidos;
    v.CategoriaOrigen = CategoriaOrigen;
    v.IdClienteAnalisis = IdClienteAnalisis;
    v.FechaDesdeAnalisis = FechaDesdeAnalisis;
    v.FechaHastaAnalisis = FechaHastaAnalisis;
    v.FiltroSeleccionGlobal = FiltroSeleccionGlobal::Leer();
    return v;
}

namespace {

// While a run works the main window takes no input: the user's mouse, keyboard and shortcut events
// for it are dropped. Its controls stay enabled, so the run's own writes to them still apply.
class BloqueoDeEntrada : public QObject {
public:
    // Installed on the application, so it sees the events of all the widgets inside the window and
    // not just those sent to the window itself. It is active exactly as long as this object lives.
    explicit BloqueoDeEntrada(QWidget *ventana) : m_ventana(ventana) { qApp->installEventFilter(this); }
    ~BloqueoDeEntrada() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *destino, QEvent *evento) override {
        switch (evento->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu: {
                // Message boxes and other dialogs answer window() with themselves, so they still
                // take input during a run. An event for an object that is not a widget passes as
                // well.
                auto *control = qobject_cast<QWidget *>(destino);
                return control && control->window() == m_ventana;
            }
            default:
                return false;
        }
    }

private:
    QWidget *m_ventana;
};

}  // namespace

void frmMain::GenerarComprobantes() {
    // Comes before the checks, so a run they stop does not leave the vouchers of the previous one
    // listed as generated.
    CorridaGeneracion::ReiniciarGenerados();
    if (!ValidarDatos()) return;
    // Taken after ValidarDatos because that may correct the discount on screen.
    const ValoresVentanaPrincipal valores = ValoresActuales();
    // While the run works the window takes no input and cannot be closed; the run has its copy.
    struct Bloqueo {
        frmMain &v;
        BloqueoDeEntrada entrada;
        // The input filter is already in place when this body runs. The destructor undoes
        // everything on every way out, also when the run throws, so an error cannot leave the
        // window locked.
        explicit Bloqueo(frmMain &ventana) : v(ventana), entrada(&ventana) {
            v.m_corriendo = true;
            v.menuBar()->setEnabled(false);
            v.setCursor(Qt::BusyCursor);
        }
        ~Bloqueo() {
            v.unsetCursor();
            v.menuBar()->setEnabled(true);
            v.m_corriendo = false;
        }
    } bloqueo(*this);
    // `bloqueo` is still alive here, so m_corriendo is true for the whole run and closeEvent
    // refuses to close.
    m_corrida(valores, *this);
}

void frmMain::cmdComenzar2_Click() {
    // The button is disabled to keep a second run from starting on top of this one. `proteger`
    // catches the run's VbError, so the line that enables it again is reached after a failure too.
    cmdComenzar2->setEnabled(false);
    proteger([this] { GenerarComprobantes(); });
    cmdComenzar2->setEnabled(true);
    // By now the run's lock is gone and m_corriendo is false, so a pending close is accepted. In a
    // batch it waits until FacturarPedidosAutomaticamente ends.
    if (!m_enLote) CerrarSiSePidio();
}

void frmMain::CerrarSiSePidio() {
    if (!m_cerrarAlTerminar) return;
    // Lowered before closing, so the request is used once and a later run does not close the
    // window again because of it.
    m_cerrarAlTerminar = false;
    close();
}

void frmMain::cmdGuardarConf_Click() {
    // An error while writing leaves through the button's `proteger`, so the confirmation below
    // appears only when all the writes went through.
    GuardarConfiguracion();
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Configuracion guardada"), MsgStyle::Information,
                                   QStringLiteral("Ejecutable"));
}

void frmMain::mnuImprimirComprobantes_Click() {
    // The invoices a run writes lie in the company and branch of the first destination row: the
    // printer lists and prints there, and the origin's come back when it closes.
    auto &sesion = mMainTramvale::Sesion();
    sesion.EmpresaActual = idElegido(cboDestinoEmp[0]);
    sesion.SucursalActual = idElegido(cboDestinoSuc[0]);
    sesion.ArmarFiltroEmpresaSucursal();
    frmImprimirfacturas &impresion = frmImprimirfacturas::Instancia();
    // Restores the origin's company when this function ends, also after an exception. If the
    // printing window is still open then, the session must keep the destination's company, so the
    // window is watched and eventFilter restores it once it hides.
    struct AlSalir {
        frmMain &v;
        frmImprimirfacturas &impresion;
        ~AlSalir() {
            if (impresion.isVisible())
                impresion.installEventFilter(&v);
            else
                v.VolverAEmpresaOrigen();
        }
    } alSalir{*this, impresion};
    impresion.SetTramelo(false);
    // A range of the letter and point of sale on screen, not the voucher a run printed last.
    impresion.SetNroInterno(0);
    impresion.SetElectronica(chkElectronica->isChecked());
    // Over the main window, which takes no input meanwhile: a run started now would print through
    // this same window.
    impresion.setWindowModality(Qt::ApplicationModal);
    impresion.Mostrar();
}

void frmMain::VolverAEmpresaOrigen() {
    auto &sesion = mMainTramvale::Sesion();
    sesion.EmpresaActual = idElegido(cboEmpresa);
    sesion.SucursalActual = idElegido(cboSucursal);
    sesion.ArmarFiltroEmpresaSucursal();
}

void frmMain::cmdSalir_Click() {
    close();
}

bool frmMain::eventFilter(QObject *objeto, QEvent *evento) {
    // Seen before the box's own handling of the same event, which tells the window it was left.
    if (objeto == ibxNroComprobante->txtData && evento->type() == QEvent::FocusOut)
        m_salidaConRaton = static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason;
    // The printing window has closed. The filter is removed first, so the next opening installs it
    // anew and each one is answered by a single return to the origin's company.
    if (evento->type() == QEvent::Hide && qobject_cast<frmImprimirfacturas *>(objeto)) {
        objeto->removeEventFilter(this);
        VolverAEmpresaOrigen();
    }
    // The caption follows the list's own show and hide, whoever calls them. These two event types
    // arrive even while the main window is not on screen, when a plain Show would not.
    if (objeto == cboDirecciones && m_lblDirecciones &&
        (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent))
        m_lblDirecciones->setVisible(evento->type() == QEvent::ShowToParent);
    // Nothing is consumed here: the controls still get the events seen above.
    return QMainWindow::eventFilter(objeto, evento);
}

void frmMain::closeEvent(QCloseEvent *evento) {
    // Closing ends the program, without a question and without storing the options; not while a
    // run works.
    if (!m_corriendo) {
        evento->accept();
        return;
    }
    // A close during a run is refused. Only while the run waits for a CAE is the wish to close
    // remembered; at any other moment of it the click has no further effect.
    evento->ignore();
    // The window closes once the run has printed; said where the clerk looks, never in a box that
    // would keep the invoices from printing when their codes arrive.
    if (EsperaCAE::EnCurso() && !m_cerrarAlTerminar) {
        // Set once, so repeated attempts to close do not ask the wait or write the panel again.
        // The run ends by itself, and CerrarSiSePidio then closes the window; a batch also stops
        // before its next order.
        m_cerrarAlTerminar = true;
        EsperaCAE::PedirCierre();
        SetPanelText(1, EsperaCAE::AvisoAlCerrarBreve, EsperaCAE::AvisoAlCerrar);
    }
}

void frmMain::SetPanelText(int panel, const QString &texto, const QString &detalle) {
    // Panels count from 1, so 0 or 4 is ignored. For panel 2 the element used is m_paneles[1].
    if (panel < 1 || panel > m_paneles.size()) return;
    // A run gives the panel the same text at every voucher: painting the bar again at once (the run
    // serves no events) would show nothing new.
    PanelEstado *destino = m_paneles[panel - 1];
    if (destino->Nota() == texto && destino->Detalle() == detalle) return;
    destino->Mostrar(texto, detalle);
    // repaint draws at once, whereas update would wait for the event loop, which does not turn
    // while a run is busy.
    StatusBar1->repaint();
}

QString frmMain::PanelText(int panel) const {
    // A panel that does not exist answers like an empty one, so the caller cannot tell the two
    // apart. The two readers below follow the same rule.
    if (panel < 1 || panel > m_paneles.size()) return QString();
    return m_paneles[panel - 1]->Nota();
}

QString frmMain::PanelDetail(int panel) const {
    if (panel < 1 || panel > m_paneles.size()) return QString();
    return m_paneles[panel - 1]->Detalle();
}

QString frmMain::PanelToolTip(int panel) const {
    if (panel < 1 || panel > m_paneles.size()) return QString();
    return m_paneles[panel - 1]->toolTip();
}
