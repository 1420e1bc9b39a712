/*
 * Runs one report request at a time through a single shared window. Callers fill the public
 * entries on Instancia() and then call PrintReport, which opens the report and its table, applies
 * the entries, and prints directly, shows the viewer modally or writes a PDF. It ends by wiping
 * the entries with Init, so they have to be filled again before each request. Many steps run
 * through paso, which records a failure in the shared error state and carries on; a report that
 * cannot be opened stops the request instead. Closing the window frees the report and gives up the
 * shared slot.
 */
#include "printing/CR10.h"

#include "common/mMainTramvalePermisos.h"
#include "controls/frmMess.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/ImprimirConDialogo.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/report/EntradasInforme.h"
#include "platform/report/ErroresInforme.h"
#include "platform/report/ExportarInforme.h"
#include "platform/report/FuenteDatos.h"
#include "platform/report/VisorInforme.h"
#include "platform/runtime/ErrorState.h"
#include "printing/CR46.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ErrorState = platform::ErrorState;
using platform::VbError;
namespace report = platform::report;

namespace {

// Holds the one shared window. A QPointer turns null by itself when the window is deleted, so
// Existe and Instancia cannot see a dangling pointer.
QPointer<CR10> &Compartida() {
    static QPointer<CR10> ventana;
    return ventana;
}

const QString kPlaceholderEntrada = QStringLiteral("Label1");
// This text and the next must stay equal to the initial values of SelectionFormula and DataFiles
// in CR10.h: PrintReport and abrirInforme compare against them to recognise an entry nobody has
// assigned.
const QString kPlaceholderSeleccion = QStringLiteral("SelectionFormula");
const QString kPlaceholderDatos = QStringLiteral("Datafiles(0)");
// Stands in for the table name when the caller left it empty.
const QString kTablaPorDefecto = QStringLiteral("Informe");

// A step of the request that passes over its own failure, leaving it in the error state.
template <typename Paso>
void paso(Paso &&accion) {
    try {
        accion();
    } catch (const VbError &e) {
        // Caught ahead of std::exception so that the error keeps its own number and description;
        // other exceptions are recorded under number 5 with their what() text.
        ErrorState::set(e);
    } catch (const std::exception &e) {
        ErrorState::set(5, QString::fromLocal8Bit(e.what()));
    }
}

// Maps the caller's WindowState to Qt's flags: 2 gives a maximised window, while 0 and any unknown
// number fall through to the normal state.
Qt::WindowStates EstadoVentana(int estado) {
    switch (estado) {
        case 1:
            return Qt::WindowMinimized;
        case 2:
            return Qt::WindowMaximized;
        default:
            return Qt::WindowNoState;
    }
}

}  // namespace

// Creates the window on first use, and again after a close has emptied the shared slot. A
// reference kept from before a close is therefore not the window a later call returns.
CR10 &CR10::Instancia() {
    QPointer<CR10> &v = Compartida();
    if (!v) v = new CR10;
    return *v;
}

bool CR10::Existe() {
    return !Compartida().isNull();
}

void CR10::Destruir() {
    // Deleting the window clears the QPointer, so nothing has to be reset here, and deleting null
    // when no window exists does nothing.
    delete Compartida().data();
}

CR10::CR10() : QDialog(nullptr) {
    setObjectName(QStringLiteral("CR10"));
    Formulas.fill(kPlaceholderEntrada);
    SortFields.fill(kPlaceholderEntrada);
    SectionFormat.fill(kPlaceholderEntrada);
    // The order matters: crearMenus attaches its bar to the layout made in crearControles, and
    // Form_Load enables, ticks and colours widgets and actions that both have made.
    crearControles();
    crearMenus();
    Form_Load();
}

CR10::~CR10() = default;

// Reads the shared error state, not a copy kept by the window, so a later failure or a clear
// elsewhere changes the answer.
long CR10::LastErrorNumber() const {
    return ErrorState::number();
}

QString CR10::LastErrorString() const {
    return ErrorState::description();
}

void CR10::crearControles() {
    CRViewer1 = new report::VisorInforme(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    const auto boton = [this](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        return b;
    };
    cmdPrint = boton("cmdPrint", QStringLiteral("Imprimir"));
    cmdTree = boton("cmdTree", QStringLiteral("Arbol"));
    cmdClose = boton("cmdClose", QStringLiteral("&Salir"));
    cmdPlus = boton("cmdPlus", QStringLiteral("+"));
    cmdPlusXXX = boton("cmdPlusXXX", QStringLiteral("Vorn+"));
    cmdPlusXXX->hide();
    lblRegistros = new QLabel(QStringLiteral("Total de Registros: "), this);
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));

    frOrientacion = new QGroupBox(this);
    frOrientacion->setObjectName(QStringLiteral("frOrientacion"));
    Label2 = new QLabel(QStringLiteral("Orientacion"), frOrientacion);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("(No ajusta al tamaño de hoja)"), frOrientacion);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Radio buttons exclude each other within their parent, so this pair lives in frOrientacion
    // and the ordering pair in frOrden; under one parent, choosing an order would untick the
    // orientation.
    optOrien[0] = new QRadioButton(QStringLiteral("Vertical"), frOrientacion);
    optOrien[1] = new QRadioButton(QStringLiteral("Apaisado"), frOrientacion);
    optOrien[0]->setChecked(true);
    chkColorear = new QCheckBox(QStringLiteral("Colorear"), frOrientacion);
    chkColorear->setObjectName(QStringLiteral("chkColorear"));
    // The third, greyed state is needed because the setting is kept as 0, 1 or 2.
    chkColorear->setTristate(true);
    auto *filaColores = new QHBoxLayout;
    filaColores->addWidget(chkColorear);
    // Left to right: title, header, subtitle.
    for (int i : {0, 2, 1}) {
        Label4[std::size_t(i)] = new QLabel(frOrientacion);
        Label4[std::size_t(i)]->setObjectName(QStringLiteral("Label4_%1").arg(i));
        Label4[std::size_t(i)]->setFixedSize(18, 18);
        Label4[std::size_t(i)]->setFrameShape(QFrame::Box);
        // Without this the label would not paint the palette's Window colour, which is how
        // mostrarMuestra shows the swatch.
        Label4[std::size_t(i)]->setAutoFillBackground(true);
        // A QLabel has no clicked signal; eventFilter turns a mouse release on a swatch into
        // Label4_Click.
        Label4[std::size_t(i)]->installEventFilter(this);
        filaColores->addWidget(Label4[std::size_t(i)]);
    }
    cboStyle = new QComboBox(frOrientacion);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    cboStyle->hide();
    cmdAplicarOrien = new QPushButton(QStringLiteral("Aplicar.."), frOrientacion);
    cmdAplicarOrien->setObjectName(QStringLiteral("cmdAplicarOrien"));
    auto *capa = new QHBoxLayout(frOrientacion);
    capa->setContentsMargins(6, 2, 6, 2);
    auto *titulos = new QVBoxLayout;
    titulos->addWidget(Label2);
    titulos->addWidget(Label1);
    capa->addLayout(titulos);
    capa->addWidget(optOrien[0]);
    capa->addWidget(optOrien[1]);
    capa->addLayout(filaColores);
    capa->addWidget(cboStyle);
    capa->addWidget(cmdAplicarOrien);
    for (std::size_t i = 0; i < 2; ++i) optOrien[i]->setObjectName(QStringLiteral("optOrien_%1").arg(i));

    frOrden = new QGroupBox(QStringLiteral("Orden (Alterar el orden original del informe)"), this);
    frOrden->setObjectName(QStringLiteral("frOrden"));
    cboCampos = new QComboBox(frOrden);
    optOrden[0] = new QRadioButton(QStringLiteral("Ascendente"), frOrden);
    optOrden[1] = new QRadioButton(QStringLiteral("Descendente"), frOrden);
    optOrden[0]->setChecked(true);
    cmdOrdenar = new QPushButton(QStringLiteral("Ordenar"), frOrden);
    frOrden->hide();

    connect(cmdPrint, &QPushButton::clicked, this, &CR10::cmdPrint_Click);
    connect(cmdTree, &QPushButton::clicked, this, &CR10::cmdTree_Click);
    connect(cmdClose, &QPushButton::clicked, this, &CR10::cmdClose_Click);
    connect(cmdAplicarOrien, &QPushButton::clicked, this, &CR10::cmdAplicarOrien_Click);

    auto *fila = new QHBoxLayout;
    fila->addWidget(cmdPrint);
    fila->addWidget(cmdTree);
    fila->addWidget(cmdClose);
    fila->addWidget(cmdPlus);
    fila->addWidget(lblRegistros);
    fila->addStretch();
    fila->addWidget(frOrientacion);
    fila->addWidget(frOrden);
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 4);
    principal->addWidget(CRViewer1, 1);
    principal->addLayout(fila);
}

void CR10::Form_Load() {
    Colorear = true;
    aplicarPermisos();
    mostrarOrientacion();
    cmdPlus->setVisible(mMainTramvale::Sesion().ModulosActivos[73]);
    const int valor =
        mMainTramvale::LeerIniLocal(QStringLiteral("CR10_Colorear"), QStringLiteral("1")).toInt();
    // Only 0, 1 and 2 are states of the box; anything else reads as ticked.
    chkColorear->setCheckState(valor == 0 ? Qt::Unchecked
                                          : (valor == 2 ? Qt::PartiallyChecked : Qt::Checked));
    LeerColores();
}

void CR10::aplicarPermisos() {
    // Buttons and menu actions share only QObject as a base, hence the pointer type here and the
    // two casts in the loop. The texts are the keys passed to ValorPermiso, so they must match the
    // stored rights exactly.
    const std::pair<const char *, QObject *> derechos[] = {
        {"Informes (No permitir imprimir)", cmdPrint},
        {"Informes (No permitir exportar a Excel)", mnuExportarExcel},
        {"Informes (No permitir exportar a Word)", mnuExportarWord},
        {"Informes (No permitir exportar a PDF)", mnuExportarPDF},
        {"Informes (No permitir exportar a Excel 97)", mnuExportarExcel97},
        {"Informes (No permitir exportar a TXT)", mnuExportarTXT},
        {"Informes (No permitir enviar x mail a TXT)", mnuMailTXT},
        {"Informes (No permitir enviar x mail a Excel)", mnuMailExcel},
        {"Informes (No permitir enviar x mail a Word)", mnuMailWord},
        {"Informes (No permitir enviar x mail a PDF)", mnuMailPDF},
    };
    for (const auto &[derecho, control] : derechos) {
        bool habilitado = false;  // a right that cannot be read keeps its control off
        try {
            // The rights are worded as prohibitions, so the value is inverted: true disables the
            // control, false enables it, and a right with no value counts as false and leaves the
            // control enabled.
            habilitado = !mMainTramvale::ValorPermiso(QString::fromUtf8(derecho)).value_or(false);
        } catch (const VbError &e) {
            ErrorState::set(e);
        }
        if (auto *w = qobject_cast<QWidget *>(control)) w->setEnabled(habilitado);
        if (auto *a = qobject_cast<QAction *>(control)) a->setEnabled(habilitado);
    }
}

void CR10::mostrarOrientacion() {
    // Only 1 selects "Vertical"; every other value selects "Apaisado".
    optOrien[m_paperOrientation == 1 ? 0 : 1]->setChecked(true);
}

// Empties the entries so that one request's formulas, order, sections, data file and selection do
// not leak into the next. The report file name, window title, paper size and the print, preview
// and PDF switches are not touched and keep their values while the same window lives.
void CR10::Init() {
    m_tableName.clear();
    Formulas.fill(QString());
    SortFields.fill(QString());
    SectionFormat.fill(QString());
    DataFiles[0].clear();
    SelectionFormula.clear();
    CR46::Instancia().InitCrystal();
    m_paperOrientation = 1;
}

// A report that cannot be opened, or a database file that is missing, ends the request with its
// message; a table that cannot be read leaves the report without rows.
bool CR10::abrirInforme() {
    m_registros = 0;
    // Dropped before the new one is opened, so that after a failed open m_Report is null and not
    // the previous report.
    m_Report.reset();
    // Closes the wait window before showing the message, and returns false so that a handler can
    // end the request with a single return.
    const auto fallar = [](const VbError &e) {
        ErrorState::set(e);
        frmMess::Instancia().Cerrar();
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        return false;
    };
    try {
        m_Report = report::Informe::Abrir(ReportFileName);
    } catch (const VbError &e) {
        return fallar(e);
    }
    // Only the untouched initial text means that no data file was given, and the report then runs
    // without setDatos. An empty string does not match and goes on to LeerTabla.
    if (DataFiles[0] == kPlaceholderDatos) return true;
    try {
        report::DatosInforme datos = report::LeerTabla(DataFiles[0], m_tableName);
        m_registros = long(datos.filas.size());
        m_Report->setDatos(std::move(datos));
    } catch (const VbError &e) {
        if (e.number() == report::kErrorArchivoNoEncontrado) {
            // The report itself did open, but without its database file it is discarded, so the
            // request ends with no report just as a failed open does.
            m_Report.reset();
            return fallar(e);
        }
        // The request goes on with m_registros still 0 if the read failed, which is the total the
        // window then shows.
        ErrorState::set(e);
    }
    return true;
}

void CR10::aplicarEntradas() {
    // Each entry gets its own paso, so one rejected formula or sort field does not keep the
    // following ones from being applied.
    for (const QString &entrada : Formulas) paso([&] { report::AplicarFormula(*m_Report, entrada); });
    for (const QString &entrada : SortFields) paso([&] { report::AplicarOrden(*m_Report, entrada); });
    const int secciones = m_Report->cantidadSecciones();
    // Entry n belongs to section n. The loop stops at the shorter of the two: a report with 5
    // sections uses the first 5 entries, and one with 40 uses the 31 there are.
    for (int n = 0; n < secciones && n < int(SectionFormat.size()); ++n)
        paso([&] { report::AplicarSeccion(*m_Report, SectionFormat[std::size_t(n)]); });
    paso([&] { m_Report->setSeleccion(SelectionFormula); });
    m_Report->setOrientacion(m_paperOrientation);
    m_Report->setTamanoPapel(m_paperSize);
}

// Returns 0 on success and on failure alike, so callers learn the outcome from LastErrorNumber or,
// for prints made from the window, from FallaImpresion.
short CR10::PrintReport() {
    m_fallaImpresion.clear();
    setWindowTitle(WindowTitle);
    frmMess::Instancia().Mensaje(QStringLiteral("Generando Informe. Aguarde unos instantes..."));
    frmMess::Instancia().Mostrar();
    if (m_tableName.isEmpty()) m_tableName = kTablaPorDefecto;
    if (SelectionFormula == kPlaceholderSeleccion) SelectionFormula.clear();
    if (!abrirInforme()) {
        Init();
        return 0;
    }
    aplicarEntradas();
    // Comes before AplicarColores, so the direct print goes out without the swatch colours, while
    // the viewer and the direct PDF get them.
    if (ImprimirDirectoSinPreview) paso([this] { imprimirDirecto(); });
    CRViewer1->setArbolVisible(false);
    mostrarOrientacion();
    AplicarColores();
    // Direct printing rules out the viewer even when NoMostrarPreview is false. The direct PDF is
    // considered only without a viewer, so a request can both print directly and write the PDF.
    const bool conVisor = !ImprimirDirectoSinPreview && !NoMostrarPreview;
    if (conVisor) paso([this] { verInforme(); });
    frmMess::Instancia().Cerrar();
    // Told once the wait window is gone, as every print tells them at its end.
    if (ImprimirDirectoSinPreview) platform::printer::DecirCancelacionesRechazadas();
    lblRegistros->setText(QStringLiteral("Total de Registros: ") + QString::number(m_registros));
    if (conVisor) {
        setWindowState(EstadoVentana(WindowState));
        // Blocks until the window closes. By then closeEvent has freed the report and emptied the
        // shared slot, which the check after Init relies on.
        exec();
    } else if (ExportarPDFDirecto) {
        // Exportar rewrites the path it receives, so it gets a copy and the caller's
        // ArchivoPDFAExportar stays as given.
        QString ruta = ArchivoPDFAExportar;
        Exportar(report::FormatoExportacion::Pdf, QString(), ruta, QString());
    }
    Init();
    // A closed window is no longer the shared one: it goes once the caller's loop runs again.
    if (Compartida() != this) deleteLater();
    return 0;
}

void CR10::imprimirDirecto() {
    platform::printer::ServicioImpresoras &servicio = platform::printer::Impresoras();
    auto impresora = servicio.abrir(servicio.predeterminada());
    // Thrown for the paso in PrintReport to record; the rest of the request still runs.
    if (!impresora) throw VbError(482, QStringLiteral("Error de impresora"));
    report::Imprimir(report::Renderizar(*m_Report).documento, *impresora);
    impresora->terminar();
}

void CR10::verInforme() {
    if (m_Report) CRViewer1->mostrar(report::Renderizar(*m_Report));
}

// The viewer's pages, where the print dialog says; a printer that took nothing is told, as the
// direct print tells it.
void CR10::cmdPrint_Click() {
    // The report is freed on close and stays null after a failed open, and then there is nothing
    // to print.
    if (!m_Report) return;
    platform::printer::Documento documento = CRViewer1->resultado().documento;
    // The job is named as the window the user prints from.
    if (!windowTitle().isEmpty()) documento.nombre = windowTitle();
    try {
        // Some of its pages only: the report did not reach paper whole.
        switch (platform::printer::ImprimirDocumento(documento.nombre, documento)) {
            case platform::printer::ResultadoDocumento::Entero:
                m_fallaImpresion.clear();
                break;
            case platform::printer::ResultadoDocumento::EnParte:
                m_fallaImpresion = platform::printer::PaginasNoElegidas(documento.nombre);
                break;
            case platform::printer::ResultadoDocumento::Cancelado:
                // A cancelled dialog tried nothing, so the result of an earlier print from this
                // window stands.
                break;
        }
    } catch (const VbError &e) {
        ErrorState::set(e);
        m_fallaImpresion = e.description();
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        platform::printer::DecirCancelacionesRechazadas();
    }
}

void CR10::cmdTree_Click() {
    CRViewer1->setArbolVisible(!CRViewer1->arbolVisible());
}

// Applies orientation, colour mode and swatches to the open report, then renders it again, since
// the viewer shows pages rendered earlier. Each step has its own paso, so a failed settings write
// does not stop the redraw.
void CR10::cmdAplicarOrien_Click() {
    // Lives until the handler returns, so it spans both the "Colorear" write and the colour writes
    // in GuardarColores.
    const mMainTramvale::GrupoEscriturasIni grupo;
    paso([this] {
        if (m_Report) m_Report->setOrientacion(optOrien[0]->isChecked() ? 1 : 2);
    });
    paso([this] {
        mMainTramvale::EscribirIniLocal(QStringLiteral("CR10_Colorear"), QString::number(EstadoColorear()));
    });
    paso([this] {
        GuardarColores();
        AplicarColores();
    });
    paso([this] { verInforme(); });
    // Failures of the steps above are dropped here, along with any error the request had left
    // before.
    ErrorState::clear();
}

void CR10::cmdClose_Click() {
    close();
}

void CR10::liberar() {
    m_Report.reset();
}

// Frees the report and gives up the shared slot before the base class ends the modal loop.
// PrintReport, resuming after exec, then finds that the slot no longer holds this window and
// schedules its deletion. The comparison keeps an old window from clearing a slot that already
// belongs to a newer one.
void CR10::closeEvent(QCloseEvent *evento) {
    liberar();
    if (Compartida() == this) Compartida() = nullptr;
    evento->accept();
    QDialog::closeEvent(evento);
}
