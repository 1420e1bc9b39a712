#include "mainwindow/frmBuscarPresupuestos.h"

#include "common/basVornCommonTraduccion.h"
#include "common/mMainTramvaleComprobantes.h"
#include "common/mMainTramvaleConsultas.h"
#include "controls/Botones.h"
#include "controls/InputBox.h"
#include "controls/NombresDeControles.h"
#include "controls/Twips.h"
#include "controls/frmMess.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/basMySQL.h"
#include "mainwindow/AccionesMarcados.h"
#include "mainwindow/BuscarComprobantes.h"
#include "mainwindow/ModeloBusqueda.h"
#include "mainwindow/ModoBusqueda.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "selectors/CamposAdicionales.h"
#include "selectors/Categorias.h"
#include "selectors/ColorDeFondo.h"
#include "selectors/EstadosComprobante.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/basfnMontoComprobante.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The filter and action panel under the list.
constexpr int kAltoPanel = 226;
// The rows measured for the widths of the columns, the widest a column starts and the narrowest
// the name column gets when the others leave it less.
constexpr int kFilasMedidas = 200;
constexpr int kAnchoMaximo = 240;
constexpr int kAnchoNombreMinimo = 150;

using controls::APixeles;
using platform::MsgStyle::Exclamation;
using platform::MsgStyle::Information;

frmBuscarPresupuestos *g_instancia = nullptr;
frmBuscarPresupuestos::AlMostrar g_alMostrar;

const QString Estado = QStringLiteral("Estado");
const QString Comprobante = QStringLiteral("Comprobante");
const QString OrdenInicial = QStringLiteral("pr.Fecha DESC");
constexpr int TeclaEnter = 13;

bool esCobro(std::int32_t tipo) {
    return tipo == 8 || tipo == 9;
}

// Any failure of the step is passed over and recorded, as the window does with most of its steps.
template <typename Paso>
void pasarPorAlto(Paso paso) {
    try {
        paso();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

InputBox *caja(QWidget *padre, const QString &titulo, int tipo, int x, int y, int ancho) {
    auto *c = new InputBox(padre);
    c->SetTipo(tipo);
    c->SetCaption(titulo);
    c->setGeometry(x, y, ancho, APixeles(315));
    // Room for "Desde:" and "Hasta:" before the box.
    c->SetTextLeft(720);
    return c;
}

int enteroIni(const QString &clave) {
    return static_cast<int>(platform::Val(mMainTramvale::LeerIniLocal(clave, QStringLiteral("0"))));
}

}  // namespace

frmBuscarPresupuestos &frmBuscarPresupuestos::Instancia() {
    if (!g_instancia) g_instancia = new frmBuscarPresupuestos();
    return *g_instancia;
}

bool frmBuscarPresupuestos::Existe() {
    return g_instancia != nullptr;
}

void frmBuscarPresupuestos::Destruir() {
    delete g_instancia;
    g_instancia = nullptr;
}

void frmBuscarPresupuestos::EstablecerAlMostrar(AlMostrar accion) {
    g_alMostrar = std::move(accion);
}

void frmBuscarPresupuestos::Mostrar(bool individualAutomatico) {
    frmBuscarPresupuestos &v = Instancia();
    v.SetIndividualAutomatico(individualAutomatico);
    v.Form_Load();
    if (g_alMostrar) {
        v.Activar();
        g_alMostrar(v);
        // An action that leaves the window open closes it as the close box does.
        if (v.m_abierta) v.Cancelar();
        return;
    }
    v.exec();
}

frmBuscarPresupuestos::frmBuscarPresupuestos() : m_modelo(new ModeloBusqueda(this)) {
    setObjectName(QStringLiteral("frmBuscarPresupuestos"));
    setWindowTitle(QStringLiteral("Buscar"));
    setModal(true);
    CrearControles();
    NombresDeControles::Nombrar({
        {"lblTitulo", lblTitulo},
        {"chkMarcar", chkMarcar},
        {"lblSubtitulo", lblSubtitulo},
        {"grdDataGrid", grdDataGrid},
        {"chkPeriodo", chkPeriodo},
        {"fraFechas", fraFechas},
        {"chkPeriodoVenc", chkPeriodoVenc},
        {"fraVenc", fraVenc},
        {"EstadosComprobante1", EstadosComprobante1},
        {"CamposAdicionales1", CamposAdicionales1},
        {"txtBuscarCampoAdic", txtBuscarCampoAdic},
        {"lblBuscar", lblBuscar},
        {"cboFields", cboFields},
        {"txtSearch", txtSearch},
        {"Categorias1", Categorias1},
        {"ibxLetra", ibxLetra},
        {"Botones1", Botones1},
        {"frFiltroxxx", frFiltroxxx},
        {"lblComprobanteActual", lblComprobanteActual},
        {"lblCantItems", lblCantItems},
        {"lblTotalFactura", lblTotalFactura},
        {"lblModificarEstado", lblModificarEstado},
        {"EstadoaCambiar", EstadoaCambiar},
        {"cmdModificarEstados", cmdModificarEstados},
        {"cmdImprimir", cmdImprimir},
        {"ibxCopiasImpresion", ibxCopiasImpresion},
        {"cmdFacturarSeleccionados", cmdFacturarSeleccionados},
    });
    NombresDeControles::NombrarArreglo("ibxFecha", ibxFecha);
    NombresDeControles::NombrarArreglo("ibxVenc", ibxVenc);
    NombresDeControles::NombrarArreglo("optFiltro", optFiltro);
    Conectar();
    // Fits a 1,024 x 768 screen with every filter and action of the panel in sight.
    resize(980, 660);
}

frmBuscarPresupuestos::~frmBuscarPresupuestos() = default;

void frmBuscarPresupuestos::CrearControles() {
    lblTitulo = new QLabel(this);
    QFont grande = lblTitulo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    lblTitulo->setFont(grande);
    auto *indicacion = new QLabel(QStringLiteral("[Enter] Selecciona con una X "), this);
    indicacion->setObjectName(QStringLiteral("lblIndicacion"));
    chkMarcar = new QCheckBox(QStringLiteral("Marcar / Desmarcar todos"), this);
    lblSubtitulo = new QLabel(this);

    grdDataGrid = new QTableView(this);
    grdDataGrid->setModel(m_modelo);
    // Read-only over the family database: only the mark column changes, by its button.
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDataGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdDataGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdDataGrid->horizontalHeader()->setSectionsClickable(true);
    // A list with nothing to show says so where the rows would be.
    lblSinComprobantes = new QLabel(kSinComprobantes);
    lblSinComprobantes->setObjectName(QStringLiteral("lblSinComprobantes"));
    lblSinComprobantes->setAlignment(Qt::AlignCenter);
    lblSinComprobantes->hide();
    auto *sobreFilas = new QVBoxLayout(grdDataGrid->viewport());
    sobreFilas->addWidget(lblSinComprobantes);
    const auto alCambiarFilas = [this] { lblSinComprobantes->setVisible(m_modelo->rowCount() == 0); };
    connect(m_modelo, &QAbstractItemModel::modelReset, this, alCambiarFilas);
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, alCambiarFilas);
    connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, alCambiarFilas);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picStatBox"));
    panel->setFixedHeight(kAltoPanel);
    auto *cabecera = new QLabel(QStringLiteral("Filtro de Búsqueda"), panel);
    cabecera->setGeometry(8, 2, 200, 18);

    chkPeriodo = new QCheckBox(QStringLiteral("Periodo"), panel);
    chkPeriodo->setGeometry(8, 22, 180, 20);
    fraFechas = new QGroupBox(panel);
    fraFechas->setGeometry(8, 42, 180, 66);
    chkPeriodoVenc = new QCheckBox(QStringLiteral("Vencimiento / Entrega"), panel);
    chkPeriodoVenc->setGeometry(196, 22, 180, 20);
    fraVenc = new QGroupBox(panel);
    fraVenc->setGeometry(196, 42, 180, 66);
    for (int i = 0; i < 2; ++i) {
        const QString titulo = i == 0 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:");
        ibxFecha[i] = caja(fraFechas, titulo, TipoFecha, 6, 8 + 28 * i, 168);
        ibxVenc[i] = caja(fraVenc, titulo, TipoFecha, 6, 8 + 28 * i, 168);
    }

    EstadosComprobante1 = new EstadosComprobante(panel);
    EstadosComprobante1->move(384, 22);
    CamposAdicionales1 = new CamposAdicionales(panel);
    CamposAdicionales1->setGeometry(384, 70, 260, 44);
    txtBuscarCampoAdic = new QLineEdit(panel);
    txtBuscarCampoAdic->setGeometry(652, 86, 160, 22);
    txtBuscarCampoAdic->setMaxLength(100);

    lblBuscar = new QLabel(QStringLiteral("&Buscar : "), panel);
    lblBuscar->setGeometry(8, 118, 70, 22);
    cboFields = new QComboBox(panel);
    cboFields->setGeometry(80, 118, 150, 24);
    txtSearch = new QLineEdit(panel);
    txtSearch->setGeometry(236, 118, 200, 22);
    lblBuscar->setBuddy(cboFields);

    Categorias1 = new Categorias(panel);
    Categorias1->move(444, 116);
    ibxLetra = caja(panel, QStringLiteral("Filtrar x Letra"), TipoTexto, 652, 116, 170);
    ibxLetra->SetTextLeft(1560);
    ibxLetra->SetMaxLenght(1);

    Botones1 = new Botones(panel);
    Botones1->move(830, 22);
    Botones1->SetVisibleAdd(false);
    Botones1->SetVisibleEdit(false);
    Botones1->SetVisibleDel(false);
    Botones1->SetVisiblePrint(false);
    Botones1->SetVisibleExcel(false);
    Botones1->SetVisibleAyuda(false);
    Botones1->SetVisibleFind(true);
    Botones1->SetVisibleExit(true);
    // As wide as the buttons it shows.
    Botones1->resize(Botones1->childrenRect().right() + 4, Botones1->height());

    frFiltroxxx = new QGroupBox(panel);
    frFiltroxxx->hide();
    const char *opciones[] = {"Todos", "Aprobados", "Pendientes"};
    for (int i = 0; i < 3; ++i) optFiltro[i] = new QRadioButton(QString::fromUtf8(opciones[i]), frFiltroxxx);
    optFiltro[0]->setChecked(true);

    // The figures of the row chosen in the list, not totals of the list: the caption names it.
    auto *figuras = new QWidget(panel);
    figuras->setObjectName(QStringLiteral("fraComprobanteActual"));
    figuras->setGeometry(8, 148, 820, 24);
    auto *fila = new QHBoxLayout(figuras);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(16);
    lblComprobanteActual = new QLabel(figuras);
    QFont negrita = lblComprobanteActual->font();
    negrita.setBold(true);
    lblComprobanteActual->setFont(negrita);
    lblCantItems = new QLabel(QStringLiteral("Cant. de Items:"), figuras);
    lblTotalFactura = new QLabel(figuras);
    for (QLabel *l : {lblComprobanteActual, lblCantItems, lblTotalFactura}) fila->addWidget(l);
    fila->addStretch(1);

    // The actions on the marked vouchers, on a line of their own.
    lblModificarEstado = new QLabel(QStringLiteral("Modificar estado a"), panel);
    lblModificarEstado->setGeometry(8, 186, 130, 20);
    EstadoaCambiar = new EstadosComprobante(panel);
    EstadoaCambiar->move(140, 174);
    cmdModificarEstados = new QPushButton(QStringLiteral("Cambiar estado"), panel);
    cmdModificarEstados->setGeometry(372, 184, 130, 26);
    cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), panel);
    cmdImprimir->setGeometry(520, 184, 90, 26);
    cmdImprimir->setEnabled(false);
    ibxCopiasImpresion = caja(panel, QStringLiteral("Copias:"), TipoDigitos, 616, 186, 120);
    ibxCopiasImpresion->SetTextLeft(840);
    cmdFacturarSeleccionados = new QPushButton(QStringLiteral("Facturar"), panel);
    cmdFacturarSeleccionados->setGeometry(746, 184, 100, 26);
    cmdFacturarSeleccionados->setStyleSheet(QStringLiteral("background-color: #2e8b3a; color: white;"));
    for (QPushButton *b : {cmdModificarEstados, cmdImprimir, cmdFacturarSeleccionados})
        b->setAutoDefault(false);

    auto *superior = new QWidget(this);
    superior->setObjectName(QStringLiteral("picTop"));
    lblTitulo->setParent(superior);
    lblTitulo->setGeometry(8, 4, 600, 28);
    auto *subtitulo = new QWidget(this);
    subtitulo->setObjectName(QStringLiteral("picSubtitulo"));
    for (QWidget *w : std::initializer_list<QWidget *>{indicacion, chkMarcar, lblSubtitulo})
        w->setParent(subtitulo);
    indicacion->setGeometry(8, 2, 200, 20);
    chkMarcar->setGeometry(210, 2, 200, 20);
    lblSubtitulo->setGeometry(420, 2, 300, 20);
    superior->setFixedHeight(36);
    subtitulo->setFixedHeight(24);
    superior->setGeometry(0, 0, width(), 36);
    subtitulo->setGeometry(0, 36, width(), 24);
    panel->setObjectName(QStringLiteral("picStatBox"));
    panel->setGeometry(0, 0, width(), kAltoPanel);
}

void frmBuscarPresupuestos::Conectar() {
    connect(Botones1, &Botones::OnClick, this, [this](QString &boton) {
        if (boton == QLatin1String("EXIT"))
            Cancelar();
        else if (boton == QLatin1String("FIND"))
            Buscar();
    });
    connect(chkPeriodo, &QCheckBox::clicked, this, &frmBuscarPresupuestos::chkPeriodo_Click);
    connect(chkPeriodoVenc, &QCheckBox::clicked, this, &frmBuscarPresupuestos::chkPeriodoVenc_Click);
    connect(chkMarcar, &QCheckBox::clicked, this, &frmBuscarPresupuestos::chkMarcar_Click);
    connect(cmdFacturarSeleccionados, &QPushButton::clicked, this,
            &frmBuscarPresupuestos::cmdFacturarSeleccionados_Click);
    connect(cmdModificarEstados, &QPushButton::clicked, this,
            &frmBuscarPresupuestos::cmdModificarEstados_Click);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmBuscarPresupuestos::cmdImprimir_Click);
    for (QRadioButton *opcion : optFiltro)
        connect(opcion, &QRadioButton::clicked, this, [this] {
            Buscar();
            txtSearch->setFocus();
        });
    connect(cboFields, &QComboBox::activated, this, [this] { txtSearch->setFocus(); });
    connect(txtBuscarCampoAdic, &QLineEdit::editingFinished, this, [this] {
        txtBuscarCampoAdic->setText(ConsultaBusqueda::TextoBuscado(txtBuscarCampoAdic->text()));
    });
    connect(grdDataGrid, &QTableView::clicked, this, [this](const QModelIndex &indice) {
        if (SeleccionMultiple && indice.column() == 0) grdDataGrid_ButtonClick();
    });
    connect(grdDataGrid, &QTableView::doubleClicked, this, [this] { Elegir(); });
    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmBuscarPresupuestos::grdDataGrid_HeadClick);
    connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarComprobanteActual(); });
    // The window sees every key before the control that takes it; only that control is watched,
    // so a key its parents see again on its way up is not acted on twice.
    for (QWidget *control : findChildren<QWidget *>())
        if (control->focusPolicy() != Qt::NoFocus && !control->focusProxy())
            control->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Load, activation and unload

void frmBuscarPresupuestos::Form_Load() {
    auto &sesion = mMainTramvale::Sesion();
    m_abierta = true;
    grdDataGrid->hide();
    SeleccionMultiple = m_individualAutomatico;
    m_columnas = {0, 2, 3, 4, 5};
    const QColor fondo = palette().color(QPalette::Window);
    EstadosComprobante1->SetBackColor(fondo);
    CamposAdicionales1->SetBackColor(fondo);
    ibxLetra->SetBackColor(fondo);

    m_tipo = static_cast<std::int32_t>(platform::Val(sesion.ParametrosBusqueda[0]));
    m_modo = ModoBusqueda;
    m_elemento2 = sesion.ParametrosBusqueda[2];
    m_presupuestoParaFacturar =
        sesion.ParametrosBusqueda[3] == QLatin1String("SeBuscaPresupuestoParaFacturar");
    m_filtroDeAprobados = sesion.ParametrosBusqueda[4] == QLatin1String("FiltroDeAprobados");
    EstadosComprobante1->show();

    chkPeriodo->setChecked(true);
    chkPeriodo_Click();
    lblTitulo->setText(ConsultaBusqueda::Titulo(m_tipo));
    // Each opening starts without the texts typed into the previous list's filters: a date typed
    // under "Fecha" there would be looked for under whatever column this list offers first.
    txtSearch->clear();
    ibxLetra->SetText(QString());
    txtBuscarCampoAdic->clear();

    const QString elemento1 = sesion.ParametrosBusqueda[1];
    const bool esCondicion = !elemento1.trimmed().isEmpty() && !platform::IsNumeric(elemento1);
    QString orden = OrdenInicial;
    QString condicion = esCondicion ? elemento1 : QStringLiteral("'qarvilo' = 'qarvilo'");
    if (ArmarConsulta(orden, condicion)) {
        // Only this first load shows the wait window: once the search window is up, a modeless
        // window cannot show over it.
        frmMess &espera = frmMess::Instancia();
        espera.Mensaje(QStringLiteral("Leyendo comprobantes. Aguarde, por favor..."));
        espera.Label2->clear();
        espera.Mostrar();
        CargarGrilla();
        espera.Cerrar();
    }
    // The sort and the search field kept from another list name columns this one may not have.
    const QString lista = TablaComprobantes + QLatin1Char('|') + m_modelo->Titulos().join(QLatin1Char(','));
    if (lista != m_lista) {
        m_lista = lista;
        CampoOrden.clear();
        SentidoOrden.clear();
        IndiceCampoBusqueda = 0;
        if (cboFields->count() > 0) cboFields->setCurrentIndex(0);
    }

    ModoBusqueda.clear();
    lblTotalFactura->clear();
    CamposAdicionales1->SetTabla(QStringLiteral("COMPROBANTES"));
    pasarPorAlto([this] { CamposAdicionales1->CargarCombo(); });
    const bool reparaciones = m_tipo == 17;
    EstadosComprobante1->setVisible(!esCobro(m_tipo) && !reparaciones);
    CamposAdicionales1->setVisible(!reparaciones);
    txtBuscarCampoAdic->setVisible(!reparaciones);
    ibxLetra->setVisible(!reparaciones);
    if (reparaciones) lblTitulo->setText(QStringLiteral("Servicio Tecnico (RMA)"));
    Categorias1->setVisible(m_tipo == 0 || m_tipo == 1);
    setWindowState(windowState() | Qt::WindowMaximized);
    basVornCommon::TraducirFormulario(this);

    grdDataGrid->show();
    for (QWidget *w : std::initializer_list<QWidget *>{lblModificarEstado, EstadoaCambiar,
                                                       cmdModificarEstados, cmdImprimir, ibxCopiasImpresion})
        w->setVisible(SeleccionMultiple);
    chkMarcar->setEnabled(SeleccionMultiple);
    if (!esCondicion && platform::IsNumeric(elemento1))
        EstadosComprobante1->SetidEstado(static_cast<std::int32_t>(platform::Val(elemento1)));
    ModoBusqueda.clear();
    cmdFacturarSeleccionados->setVisible(m_individualAutomatico);
}

void frmBuscarPresupuestos::Activar() {
    CargarCombos();
    grdDataGrid->setFocus();
    Buscar();
}

void frmBuscarPresupuestos::Cancelar() {
    ModoBusqueda.clear();
    done(QDialog::Rejected);
}

void frmBuscarPresupuestos::reject() {
    Cancelar();
}

void frmBuscarPresupuestos::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) Activar();
}

void frmBuscarPresupuestos::done(int resultado) {
    m_abierta = false;
    mMainTramvale::Sesion().ParametrosBusqueda[0].clear();
    QApplication::restoreOverrideCursor();
    QDialog::done(resultado);
}

void frmBuscarPresupuestos::SetFormulario(FormularioImpresion *formulario) {
    m_formulario = formulario;
    cmdImprimir->setEnabled(formulario != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Statement and list

QString frmBuscarPresupuestos::CondicionPorDefecto() const {
    return mMainTramvale::Sesion().ParametrosBusqueda[1];
}

bool frmBuscarPresupuestos::ArmarConsulta(QString &orden, QString &condicion) {
    const auto &sesion = mMainTramvale::Sesion();
    ConsultaBusqueda::Filtros f;
    f.modo = m_modo;
    f.tipo = m_tipo;
    f.elemento2 = m_elemento2;
    f.presupuestoParaFacturar = m_presupuestoParaFacturar;
    f.filtroDeAprobados = m_filtroDeAprobados;
    f.aprobacion = optFiltro[1]->isChecked()   ? ConsultaBusqueda::Aprobacion::Aprobados
                   : optFiltro[2]->isChecked() ? ConsultaBusqueda::Aprobacion::Pendientes
                                               : ConsultaBusqueda::Aprobacion::Todos;
    f.letra = ConsultaBusqueda::TextoBuscado(ibxLetra->Text());
    f.idCategoria = Categorias1->IdCategoria();
    f.idSubCategoria = Categorias1->IdSubCategoria();
    f.idComodin = CamposAdicionales1->idComodin();
    f.valorCampo = ConsultaBusqueda::TextoBuscado(txtBuscarCampoAdic->text());
    f.periodo = chkPeriodo->isChecked();
    f.fechaDesde = ibxFecha[0]->Text();
    f.fechaHasta = ibxFecha[1]->Text();
    f.vencimiento = chkPeriodoVenc->isChecked();
    f.vencimientoDesde = ibxVenc[0]->Text();
    f.vencimientoHasta = ibxVenc[1]->Text();
    f.idEstado = EstadosComprobante1->isHidden() ? 0 : EstadosComprobante1->idEstado();
    f.empresa = sesion.EmpresaActual;
    f.sucursal = sesion.SucursalActual;
    f.mysql = sesion.EsMySQL();
    f.rutaBaseTemporal = sesion.RutaBaseTemporal;
    try {
        const QString excluidos = ConsultaBusqueda::TablaExcluidos(m_modo);
        if (f.mysql && !excluidos.isEmpty())
            f.excluidos = ConsultaBusqueda::LeerExcluidos(sesion.ConexionTemporal.get(), excluidos);
        const auto resultado = ConsultaBusqueda::Armar(f, orden, condicion);
        if (!resultado) return false;
        Consulta = resultado->consulta;
        TablaComprobantes = resultado->tabla;
        return true;
    } catch (const platform::VbError &e) {
        // The previous statement stays in force.
        platform::ErrorState::set(e);
        return false;
    }
}

void frmBuscarPresupuestos::CargarGrilla() {
    auto &sesion = mMainTramvale::Sesion();
    if (m_rs) pasarPorAlto([this] { basFuncionesCompartidasADO::CerrarRecordset(m_rs); });
    m_rs = std::make_unique<platform::db::Recordset>();
    m_modelo->Vaciar();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString sql = Consulta;
    const QString traducida = basMySQL::ConvertirSQL(sql, sesion.TipoBase);
    // A list that cannot be loaded is told once, with its cause, instead of leaving a grid without
    // columns that every search then refuses.
    try {
        if (SeleccionMultiple) {
            m_columnas = {1, 3, 4, 5, 6};
            platform::db::Recordset origen;
            origen.open(traducida, *sesion.ConexionPrincipal);
            BuscarComprobantes::Crear(*sesion.ConexionTemporal, origen);
            AbrirMarcados();
        } else {
            m_rs->open(traducida, *sesion.ConexionPrincipal);
            m_modelo->Cargar(*m_rs, nullptr);
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        QApplication::restoreOverrideCursor();
        mMainTramvale::MsgBoxTraducido(e.description(), Exclamation, QString());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const int columnas = m_modelo->columnCount();
    for (int c = 0; c < columnas; ++c) grdDataGrid->setColumnHidden(c, c == m_columnas[0]);
    LlenarCampos();
    AnchosDeColumnas();
    Acomodar();
    // An empty list says no voucher is chosen; otherwise its first row is.
    if (m_modelo->rowCount() > 0)
        IrAFila(0);
    else
        MostrarComprobanteActual();
    QApplication::restoreOverrideCursor();
}

void frmBuscarPresupuestos::LlenarCampos() {
    cboFields->clear();
    const QStringList &titulos = m_modelo->Titulos();
    for (int c = 1; c < titulos.size(); ++c)
        cboFields->addItem(titulos[c].trimmed().toUpper() == QLatin1String("PRESUPUESTO") ? Comprobante
                                                                                          : titulos[c]);
    if (cboFields->count() == 0) return;
    cboFields->setCurrentIndex(IndiceCampoBusqueda < cboFields->count() ? IndiceCampoBusqueda : 0);
}

// Every column as wide as what it shows in the first rows (the voucher number and the dates
// whole), never narrower than its design width nor wider than a quarter of a 1,024-pixel screen;
// the name of the customer or supplier takes the grid's width the others leave.
void frmBuscarPresupuestos::AnchosDeColumnas() {
    const int columnas = m_modelo->columnCount();
    grdDataGrid->horizontalHeader()->setResizeContentsPrecision(kFilasMedidas);
    for (int c = 0; c < columnas; ++c) {
        if (grdDataGrid->isColumnHidden(c)) continue;
        grdDataGrid->resizeColumnToContents(c);
        if (grdDataGrid->columnWidth(c) > kAnchoMaximo) grdDataGrid->setColumnWidth(c, kAnchoMaximo);
    }
    const auto minimo = [&](int posicion, int twips) {
        const int c = m_columnas[posicion];
        if (c < columnas && grdDataGrid->columnWidth(c) < APixeles(twips))
            grdDataGrid->setColumnWidth(c, APixeles(twips));
    };
    minimo(1, 1400);
    if (esCobro(m_tipo)) {
        minimo(2, 4000);
    } else {
        minimo(2, 1000);
        minimo(3, 4000);
    }
    for (int c = 0; c < columnas; ++c)
        if (m_modelo->Titulos()[c].trimmed().toLower() == QLatin1String("moneda"))
            grdDataGrid->setColumnWidth(c, std::max(grdDataGrid->columnWidth(c), APixeles(1500)));
    m_columnaNombre = -1;
    for (const char *nombre : {"Cliente", "Proveedor", "Nombre"})
        if (m_columnaNombre < 0) m_columnaNombre = m_modelo->Titulos().indexOf(QLatin1String(nombre));
    if (m_columnaNombre < 0 && m_columnas[4] < columnas) m_columnaNombre = m_columnas[4];
    m_anchoNombre = m_columnaNombre < 0 ? 0 : grdDataGrid->columnWidth(m_columnaNombre);
}

void frmBuscarPresupuestos::Acomodar() {
    const int columnas = m_modelo->columnCount();
    if (m_columnaNombre < 0 || m_columnaNombre >= columnas) return;
    // The room inside the frame, beside the row numbers and a vertical scroll bar, whether or not
    // they are laid out yet.
    int resto = grdDataGrid->width() - 2 * grdDataGrid->frameWidth() -
                grdDataGrid->verticalHeader()->sizeHint().width() -
                grdDataGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdDataGrid);
    for (int c = 0; c < columnas; ++c)
        if (c != m_columnaNombre && !grdDataGrid->isColumnHidden(c)) resto -= grdDataGrid->columnWidth(c);
    grdDataGrid->setColumnWidth(m_columnaNombre,
                                std::max(resto, std::min(m_anchoNombre, kAnchoNombreMinimo)));
}

void frmBuscarPresupuestos::resizeEvent(QResizeEvent *evento) {
    QDialog::resizeEvent(evento);
    auto *superior = findChild<QWidget *>(QStringLiteral("picTop"));
    auto *subtitulo = findChild<QWidget *>(QStringLiteral("picSubtitulo"));
    auto *panel = findChild<QWidget *>(QStringLiteral("picStatBox"));
    if (!superior || !subtitulo || !panel) return;
    superior->setGeometry(0, 0, width(), superior->height());
    subtitulo->setGeometry(0, superior->height(), width(), subtitulo->height());
    const int arriba = superior->height() + subtitulo->height();
    grdDataGrid->setGeometry(0, arriba, width(), std::max(40, height() - arriba - panel->height()));
    panel->setGeometry(0, height() - panel->height(), width(), panel->height());
    lblTitulo->setFixedWidth(std::max(10, width() - lblTitulo->x() - 8));
    Acomodar();
}

// ---------------------------------------------------------------------------------------------
// Filters, search and sort

bool frmBuscarPresupuestos::ValidarBusqueda() {
    const auto falla = [](const QString &mensaje, QWidget *foco) {
        mMainTramvale::MsgBoxTraducido(mensaje, Exclamation, QString());
        foco->setFocus();
        return false;
    };
    if (chkPeriodo->isChecked()) {
        if (!platform::IsDate(ibxFecha[0]->Text()))
            return falla(QStringLiteral("Fecha Desde Incorrecta"), ibxFecha[0]);
        if (!platform::IsDate(ibxFecha[1]->Text()))
            return falla(QStringLiteral("Fecha Hasta Incorrecta"), ibxFecha[1]);
    }
    if (chkPeriodoVenc->isChecked()) {
        if (!platform::IsDate(ibxVenc[0]->Text()))
            return falla(QStringLiteral("Vencimiento/Entrega Desde Incorrecta"), ibxVenc[0]);
        if (!platform::IsDate(ibxVenc[1]->Text()))
            return falla(QStringLiteral("Vencimiento/Entrega Hasta Incorrecta"), ibxVenc[1]);
    }
    if (cboFields->currentText().trimmed().isEmpty())
        return falla(QStringLiteral("Seleccione una busqueda"), cboFields);
    return true;
}

void frmBuscarPresupuestos::Buscar() {
    if (!ValidarBusqueda()) return;
    txtSearch_KeyDown(TeclaEnter, 0);
    grdDataGrid->setFocus();
    platform::ErrorState::clear();
}

QString frmBuscarPresupuestos::ExpresionDeItem(const QString &item) const {
    return ConsultaBusqueda::ColumnaDeTitulo(item, m_tipo);
}

QString frmBuscarPresupuestos::CondicionDeItem(const QString &item, const QString &texto) const {
    return ConsultaBusqueda::CondicionBuscada(
        ExpresionDeItem(item),
        item == Comprobante ? QString::number(static_cast<long long>(platform::Val(texto))) : texto);
}

void frmBuscarPresupuestos::txtSearch_KeyDown(int keyCode, int) {
    if (keyCode != TeclaEnter) return;
    if (!ValidarBusqueda()) return;
    txtSearch->setText(ConsultaBusqueda::TextoBuscado(txtSearch->text()));
    IndiceCampoBusqueda = static_cast<std::int16_t>(cboFields->currentIndex());
    const QString item = cboFields->currentText();
    QString expresion;
    if (item != Estado) {
        const QString texto = txtSearch->text();
        if (texto.isEmpty()) {
            QString orden = OrdenInicial, condicion = CondicionPorDefecto();
            ArmarConsulta(orden, condicion);
        } else {
            expresion = ExpresionDeItem(item);
            QString orden = CampoOrden + QLatin1Char(' ') + SentidoOrden;
            QString condicion = CondicionDeItem(item, texto);
            ArmarConsulta(orden, condicion);
        }
    }
    CampoBuscado = expresion;
    CargarGrilla();
    grdDataGrid->setFocus();
}

void frmBuscarPresupuestos::grdDataGrid_HeadClick(int columna) {
    const QString titulo = m_modelo->Titulos().value(columna);
    // The mark is no column of the vouchers: sorting by it would only lose the marks.
    if (titulo.isEmpty() || (SeleccionMultiple && columna == 0)) return;
    IndiceCampoBusqueda = static_cast<std::int16_t>(cboFields->currentIndex());
    const QString expresion = ExpresionDeItem(titulo);
    SentidoOrden = expresion == CampoOrden && SentidoOrden == QLatin1String("ASC") ? QStringLiteral("DESC")
                                                                                   : QStringLiteral("ASC");
    QString condicion;
    const QString item = cboFields->currentText();
    // The state filter already narrows the list to its state.
    const QString texto = ConsultaBusqueda::TextoBuscado(txtSearch->text());
    if (item != Estado && !texto.isEmpty()) condicion = CondicionDeItem(item, texto);
    if (condicion.isEmpty()) condicion = CondicionPorDefecto();
    CampoOrden = expresion;
    QString orden = QString(expresion).replace(QStringLiteral("pr.Estado"), QStringLiteral("ec.Nombre")) +
                    QLatin1Char(' ') + SentidoOrden;
    if (ArmarConsulta(orden, condicion)) CargarGrilla();
}

bool frmBuscarPresupuestos::eventFilter(QObject *destino, QEvent *evento) {
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(destino, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool soloCtrl = tecla->modifiers() == Qt::ControlModifier;
    const bool enGrilla = destino == grdDataGrid;
    switch (tecla->key()) {
        case Qt::Key_Escape:
            Cancelar();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (enGrilla) {
                Elegir();
                return true;
            }
            if (destino == txtSearch) {
                txtSearch_KeyDown(TeclaEnter, 0);
                return true;
            }
            if (destino == txtBuscarCampoAdic) {
                Buscar();
                return true;
            }
            if (destino == cboFields) {
                focusNextChild();
                return true;
            }
            return false;
        default:
            break;
    }
    // The grid moves its own current row; from any other control the keys move the list.
    if (enGrilla) return false;
    switch (tecla->key()) {
        case Qt::Key_End:
            IrUltimo();
            break;
        case Qt::Key_Home:
            IrPrimero();
            break;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            soloCtrl ? IrPrimero() : IrAnterior();
            break;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            soloCtrl ? IrUltimo() : IrSiguiente();
            break;
        default:
            break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Rows, total, pick and marks

int frmBuscarPresupuestos::FilaActual() const {
    if (m_modelo->rowCount() == 0) return -1;
    const int fila = grdDataGrid->currentIndex().row();
    return fila < 0 ? 0 : fila;
}

void frmBuscarPresupuestos::IrAFila(int fila) {
    if (fila < 0 || fila >= m_modelo->rowCount()) return;
    const int columna = std::max(grdDataGrid->currentIndex().column(), SeleccionMultiple ? 0 : 1);
    grdDataGrid->setCurrentIndex(m_modelo->index(fila, std::min(columna, m_modelo->columnCount() - 1)));
}

void frmBuscarPresupuestos::IrPrimero() {
    IrAFila(0);
}

void frmBuscarPresupuestos::IrUltimo() {
    IrAFila(m_modelo->rowCount() - 1);
}

void frmBuscarPresupuestos::IrSiguiente() {
    IrAFila(std::min(FilaActual() + 1, m_modelo->rowCount() - 1));
}

void frmBuscarPresupuestos::IrAnterior() {
    IrAFila(std::max(FilaActual() - 1, 0));
}

void frmBuscarPresupuestos::MostrarComprobanteActual() {
    const int fila = FilaActual();
    if (fila < 0) {
        lblComprobanteActual->setText(QStringLiteral("Ningún comprobante seleccionado"));
        lblCantItems->setText(QStringLiteral("Cant. de Items:"));
        lblTotalFactura->clear();
        return;
    }
    lblComprobanteActual->setText(QStringLiteral("Comprobante seleccionado: ") +
                                  m_modelo->data(m_modelo->index(fila, m_columnas[0] + 1)).toString());
    pasarPorAlto([&] {
        const auto nro =
            static_cast<std::int32_t>(platform::Val(platform::CStr(m_modelo->Valor(fila, m_columnas[0]))));
        if (esCobro(m_tipo)) {
            lblTotalFactura->setText(
                QStringLiteral("Total Comprobante = ") +
                platform::Format(mMainTramvale::TotalCobroPago(nro), mMainTramvale::Sesion().FormatoGeneral));
        } else {
            const bool presupuestos = m_tipo == 10 || m_tipo == 13 || m_tipo == 14 || m_tipo == 15;
            platform::Currency gravado, neto;
            const platform::Currency monto = basfnMontoComprobante::fnMontoComprobante(
                nro, true, presupuestos, false, true, true, true, true, gravado, neto, true, false);
            const QString simbolo = mMainTramvale::SimboloMoneda(
                basFuncionesCompartidasADO::MonedaComprobante(TablaComprobantes, nro));
            lblTotalFactura->setText(QStringLiteral("Total Comprobante = ") + simbolo + QLatin1Char(' ') +
                                     platform::Format(monto, mMainTramvale::Sesion().FormatoGeneral));
        }
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT COUNT(NroInterno) AS ITEMS FROM ") + TablaComprobantes +
                    QStringLiteral("_Articulos WHERE NroInterno = ") + QString::number(nro),
                *mMainTramvale::Sesion().ConexionPrincipal);
        if (!rs.EOF_())
            lblCantItems->setText(QStringLiteral("Cant. de Items: ") +
                                  basFuncionesCompartidas::NullDefault(rs.field(0).value(), 0));
    });
}

void frmBuscarPresupuestos::Elegir() {
    const int fila = FilaActual();
    if (fila < 0) return;
    ModoBusqueda = platform::CStr(m_modelo->Valor(fila, m_columnas[0]));
    mMainTramvale::Sesion().ParametrosBusqueda[10] =
        m_modelo->data(m_modelo->index(fila, m_columnas[1])).toString();
    done(QDialog::Accepted);
}

std::int32_t frmBuscarPresupuestos::ObtenerNumero() {
    if (CampoBuscado.isEmpty())
        CampoBuscado = QStringLiteral("Recibo");
    else if (CampoBuscado.contains(QLatin1Char('.')))
        CampoBuscado = CampoBuscado.mid(CampoBuscado.indexOf(QLatin1Char('.')) + 1);
    const int columna = m_modelo->Titulos().indexOf(CampoBuscado);
    return static_cast<std::int32_t>(platform::Val(platform::CStr(m_modelo->Valor(FilaActual(), columna))));
}

void frmBuscarPresupuestos::CargarComboEstado(std::int32_t idEstado) {
    EstadosComprobante1->SetidEstado(idEstado);
}

void frmBuscarPresupuestos::CargarCombos() {
    try {
        const int posicion = enteroIni(QStringLiteral("BuscarComprobantes.ComboBusqueda"));
        if (posicion < 0 || posicion >= cboFields->count()) return;
        cboFields->setCurrentIndex(posicion);
        EstadosComprobante1->SetidEstado(enteroIni(QStringLiteral("BuscarComprobantes.ComboEstados")));
        CamposAdicionales1->SetidComodin(enteroIni(QStringLiteral("BuscarComprobantes.ComboCampoAdicional")));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

void frmBuscarPresupuestos::grdDataGrid_ButtonClick() {
    const int fila = FilaActual();
    if (!SeleccionMultiple || fila < 0) return;
    const QString actual = m_modelo->data(m_modelo->index(fila, 0)).toString();
    m_modelo->setData(m_modelo->index(fila, 0), actual.isEmpty() ? QStringLiteral("X") : QString());
}

void frmBuscarPresupuestos::AbrirMarcados() {
    m_rs = std::make_unique<platform::db::Recordset>();
    m_rs->open(QStringLiteral("SELECT * FROM BuscarComprobantes"), *mMainTramvale::Sesion().ConexionTemporal,
               platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
    // A mark is written into the table at once, through the list's own row.
    m_modelo->Cargar(*m_rs, [this](int fila, const QString &marca) {
        try {
            m_rs->setAbsolutePosition(fila + 1);
            m_rs->field(QStringLiteral("X")).setValue(marca);
            m_rs->update();
            return true;
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            pasarPorAlto([this] { m_rs->cancelUpdate(); });
            return false;
        }
    });
}

void frmBuscarPresupuestos::chkMarcar_Click() {
    if (!SeleccionMultiple) return;
    auto &sesion = mMainTramvale::Sesion();
    pasarPorAlto([&] {
        BuscarComprobantes::MarcarTodos(*sesion.ConexionTemporal, chkMarcar->isChecked());
        basFuncionesCompartidasADO::CerrarRecordset(m_rs);
        const int fila = FilaActual();
        AbrirMarcados();
        IrAFila(std::max(fila, 0));
    });
}

void frmBuscarPresupuestos::AlternarPeriodo(QCheckBox *caja, QGroupBox *marco,
                                            std::array<InputBox *, 2> &fechas) {
    const bool marcada = caja->isChecked();
    marco->setEnabled(marcada);
    for (InputBox *f : fechas) f->SetEnabled(marcada);
    if (marcada) {
        fechas[0]->setFocus();
        const QDateTime hoy = platform::Clock::now();
        fechas[0]->SetText(QStringLiteral("01/") +
                           platform::Format(QVariant(hoy), QStringLiteral("mm/yyyy")));
        fechas[1]->SetText(platform::Format(QVariant(hoy), QStringLiteral("dd/mm/yyyy")));
    } else {
        txtSearch->setFocus();
    }
}

void frmBuscarPresupuestos::chkPeriodo_Click() {
    AlternarPeriodo(chkPeriodo, fraFechas, ibxFecha);
}

void frmBuscarPresupuestos::chkPeriodoVenc_Click() {
    AlternarPeriodo(chkPeriodoVenc, fraVenc, ibxVenc);
}

// ---------------------------------------------------------------------------------------------
// Actions on the marked set

void frmBuscarPresupuestos::cmdFacturarSeleccionados_Click() {
    ModoBusqueda = QStringLiteral("FacturarSeleccionados");
    done(QDialog::Accepted);
}

void frmBuscarPresupuestos::cmdModificarEstados_Click() {
    const std::int32_t estado = EstadoaCambiar->idEstado();
    if (estado < 1) {
        mMainTramvale::MsgBoxTraducido(QStringLiteral("Debe seleccionar un estado para modificar"),
                                       Information, QString());
        return;
    }
    if (mMainTramvale::MsgBoxTraducido(
            QStringLiteral("¿ Confirma el cambio al estado ") + EstadoaCambiar->TextoSeleccionado() +
                QStringLiteral(" de los comprobantes seleccionados ?"),
            platform::MsgStyle::YesNo | platform::MsgStyle::Question | platform::MsgStyle::DefaultButton2,
            QString()) == platform::MsgAnswer::No)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    int cantidad = 0;
    const bool hecho = AccionesMarcados::CambiarEstado(*mMainTramvale::Sesion().ConexionTemporal,
                                                       TablaComprobantes, estado, error, cantidad);
    QApplication::restoreOverrideCursor();
    if (!hecho) {
        mMainTramvale::MsgBoxTraducido(error + QStringLiteral("\r\nNo se pudo terminar la operacion"),
                                       Exclamation, QString());
        return;
    }
    // Nothing marked, nothing changed: no success to report.
    if (cantidad == 0) return;
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Modificación terminada con éxito"), Information,
                                   QString());
    if (!ValidarBusqueda()) return;
    txtSearch_KeyDown(TeclaEnter, 0);
    grdDataGrid->setFocus();
}

void frmBuscarPresupuestos::cmdImprimir_Click() {
    if (!m_formulario) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AccionesMarcados::Imprimir(*mMainTramvale::Sesion().ConexionTemporal, *m_formulario,
                               platform::Val(ibxCopiasImpresion->Text()));
    QApplication::restoreOverrideCursor();
}
