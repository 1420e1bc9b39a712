/*
 * Prints a range of invoices, either from a window the user fills in or in an automatic run,
 * marked by m_tramelo, that never shows it. Mostrar starts both: Form_Load resets the controls,
 * opens the recordsets and fills in the defaults, and in an automatic run it prints at once.
 * Leaving the letter or branch box queries Facturas again and resets the number range. Printing
 * validates the controls, copies them into a ParametrosImpresion and hands that to
 * CorridaImpresion. Descargar closes the recordsets and hides the window, which stays in memory
 * for the next load.
 */
#include "printing/frmImprimirfacturas.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/basVornCommonTraduccion.h"
#include "common/mABM.h"
#include "controls/InputBox.h"
#include "controls/NombresDeControles.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/CorridaImpresion.h"
#include "selectors/EstadosComprobante.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using platform::VbError;
using platform::db::Recordset;
namespace ErrorState = platform::ErrorState;
using mMainTramvale::MsgBoxTraducido;

namespace {

// The one window, made on the first call of Instancia. It has no parent to delete it, so Destruir
// must.
frmImprimirfacturas *g_instancia = nullptr;

constexpr int kModuloPagoFacil = 59;
// Positions in cmdBotones. The constructor has to fill them before Form_Load passes the array to
// mABM.
constexpr int kBotonSalir = 1, kBotonImprimir = 5;
constexpr long kDesbordamiento = 6;
// With this mask an empty box still returns its two slashes from text(), so isEmpty() cannot tell
// that no date was typed.
const QString kMascaraFecha = QStringLiteral("99/99/9999");

std::int16_t corto(std::int32_t valor) {
    // A plain cast would wrap without notice: 32768 would turn into -32768. The error reaches the
    // caller of the setter instead.
    if (valor < -32768 || valor > 32767) throw VbError(kDesbordamiento, QStringLiteral("Desbordamiento"));
    return static_cast<std::int16_t>(valor);
}

QString nulo(const QVariant &valor, const QVariant &porDefecto = QString()) {
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

QString hoyMas(int dias) {
    return platform::Format(QDateTime(platform::Clock::today().addDays(dias), QTime(0, 0)),
                            QStringLiteral("dd/mm/yyyy"));
}

// Days in Vorn.ini; a value that is not a whole number counts as 0.
int dias(const QString &clave) {
    bool ok = false;
    const int n = mMainTramvale::LeerIniServidor(clave, QStringLiteral("0")).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A reaction of the window: nothing may escape a Qt event handler.
void reaccion(const std::function<void()> &accion) {
    try {
        accion();
    } catch (const VbError &e) {
        consultas::RestaurarPuntero();
        MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
    }
}

QLineEdit *fecha(QWidget *padre) {
    auto *caja = new QLineEdit(padre);
    caja->setInputMask(kMascaraFecha);
    return caja;
}

bool esFecha(const QLineEdit *caja) {
    return platform::IsDate(caja->text());
}

}  // namespace

frmImprimirfacturas &frmImprimirfacturas::Instancia() {
    if (!g_instancia) g_instancia = new frmImprimirfacturas();
    return *g_instancia;
}

void frmImprimirfacturas::Destruir() {
    delete g_instancia;
    // Without this Instancia would return the deleted window. References taken from Instancia
    // earlier are dead after this call.
    g_instancia = nullptr;
}

frmImprimirfacturas::~frmImprimirfacturas() = default;

// Builds the controls once in the life of the window. The texts and ticks given here are set again
// by ValoresDeDiseno at each load, so a changed default has to be changed in both places.
frmImprimirfacturas::frmImprimirfacturas() {
    setObjectName(QStringLiteral("frmImprimirfacturas"));
    setWindowTitle(QStringLiteral("Imprimir Facturas"));
    auto *grilla = new QGridLayout(this);
    Label6 = new QLabel(this);
    Label6->setFrameShape(QFrame::Box);
    Label6->setAlignment(Qt::AlignCenter);
    QFont negrita = Label6->font();
    negrita.setBold(true);
    Label6->setFont(negrita);
    grilla->addWidget(Label6, 0, 0, 1, 4);

    const auto caja = [this](const QString &titulo, const QString &texto, int largo) {
        auto *c = new InputBox(this);
        c->SetCaption(titulo);
        c->SetMaxLenght(largo);
        c->SetText(texto);
        // The filter goes on the inner line edit because that is what takes the focus; eventFilter
        // compares against the same txtData.
        c->txtData->installEventFilter(this);
        return c;
    };
    ibxLetra = caja(QStringLiteral("Letra"), QStringLiteral("A"), 1);
    ibxSucursal = caja(QStringLiteral("Boca/Sucursal:"), QStringLiteral("0001"), 4);
    // Its box starts after the whole caption.
    ibxSucursal->SetAutoTextLeft(true);
    grilla->addWidget(ibxLetra, 1, 0, 1, 2);
    grilla->addWidget(ibxSucursal, 1, 2, 1, 2);
    // Of the two choosers, number 2 sits on top and filters which invoices are printed, while
    // number 1, further down, gives the state they take afterwards. Parametros passes them as
    // idEstadoFiltro and idEstadoLuego; swapping them would filter by the wrong one.
    EstadosComprobante2 = new EstadosComprobante(this);
    grilla->addWidget(EstadosComprobante2, 2, 0, 1, 4);
    const auto numero = [&](QLabel *&etiqueta, const QString &titulo, int fila) {
        auto *c = caja(QString(), QStringLiteral("00000001"), 8);
        // The caption of the box is hidden and a separate label takes its place, so that the label
        // can sit in its own grid column. As the buddy of the line edit it moves the focus there
        // on its Alt key.
        c->SetViewLabel(false);
        etiqueta = new QLabel(titulo, this);
        etiqueta->setBuddy(c->txtData);
        grilla->addWidget(etiqueta, fila, 0);
        grilla->addWidget(c, fila, 1, 1, 3);
        return c;
    };
    ibxDesdeNumero = numero(lblDesdeNumero, QStringLiteral("&Desde Número:"), 3);
    ibxHastaNumero = numero(lblHastaNumero, QStringLiteral("&Hasta Número:"), 4);
    chkMostrarNoImpresas = new QCheckBox(QStringLiteral("Imprimir solo las no impresas"), this);
    grilla->addWidget(chkMostrarNoImpresas, 5, 0, 1, 4);
    Label4 = new QLabel(QStringLiteral("Cantidad de copias:"), this);
    txtCantCopias = new QLineEdit(QStringLiteral("1"), this);
    txtCantCopias->setMaxLength(2);
    Label4->setBuddy(txtCantCopias);
    grilla->addWidget(Label4, 6, 0);
    grilla->addWidget(txtCantCopias, 6, 1);

    chkImprimirFechas = new QCheckBox(QStringLiteral("Imprimir con las siguientes &Fechas"), this);
    chkImprimirFechas->setChecked(true);
    chkImprimirFechas->installEventFilter(this);
    grilla->addWidget(chkImprimirFechas, 7, 0, 1, 4);
    fraFechas = new QGroupBox(this);
    auto *fechas = new QGridLayout(fraFechas);
    const QString titulos[] = {QStringLiteral("Emisión:"), QStringLiteral("Vencimiento:"),
                               QStringLiteral("2do. Vencimiento:")};
    // The index fixes the meaning of med everywhere: 0 is the issue date, 1 the due date and 2 the
    // second due date. CargarValoresIniciales, ValidarDatos and Parametros rely on this order.
    for (int i = 0; i < 3; ++i) {
        med[i] = fecha(fraFechas);
        med[i]->installEventFilter(this);
        fechas->addWidget(new QLabel(titulos[i], fraFechas), i, 0);
        fechas->addWidget(med[i], i, 1);
    }
    txtPorcentaje = new QLineEdit(fraFechas);
    txtPorcentaje->installEventFilter(this);
    fechas->addWidget(new QLabel(QStringLiteral("%:"), fraFechas), 2, 2);
    fechas->addWidget(txtPorcentaje, 2, 3);
    grilla->addWidget(fraFechas, 8, 0, 1, 4);
    chkImprimirFechasOriginales =
        new QCheckBox(QStringLiteral("Imprimir las Fechas originales de las facturas"), this);
    grilla->addWidget(chkImprimirFechasOriginales, 9, 0, 1, 4);

    Label5 = new QLabel(QStringLiteral("Estado de la Factura luego de Imprimirla"), this);
    EstadosComprobante1 = new EstadosComprobante(this);
    grilla->addWidget(Label5, 10, 0, 1, 4);
    grilla->addWidget(EstadosComprobante1, 11, 0, 1, 4);
    // The choosers are drawn at their own size: the grid must not fold them away.
    for (EstadosComprobante *estados : {EstadosComprobante1, EstadosComprobante2})
        estados->setMinimumSize(estados->size());
    Label1_1 = new QLabel(QStringLiteral("Imprimir en impresora:"), this);
    cboImpresoras = new QComboBox(this);
    Label1_1->setBuddy(cboImpresoras);
    grilla->addWidget(Label1_1, 12, 0);
    grilla->addWidget(cboImpresoras, 12, 1, 1, 3);

    cmdBotones[kBotonImprimir] = new QPushButton(this);
    cmdBotones[kBotonSalir] = new QPushButton(this);
    grilla->addWidget(cmdBotones[kBotonImprimir], 13, 2);
    grilla->addWidget(cmdBotones[kBotonSalir], 13, 3);
    connect(cmdBotones[kBotonImprimir], &QAbstractButton::clicked, this,
            [this] { reaccion([this] { cmdImprimir_Click(); }); });
    // close() leads to closeEvent and so to Descargar, the same path as the close button of the
    // window frame.
    connect(cmdBotones[kBotonSalir], &QAbstractButton::clicked, this, [this] { close(); });
    // clicked, unlike toggled, is not emitted by setChecked, so the ticks set by ValoresDeDiseno
    // and MostrarFechas do not run the handlers.
    connect(chkImprimirFechas, &QCheckBox::clicked, this,
            [this] { reaccion([this] { chkImprimirFechas_Click(); }); });
    connect(chkMostrarNoImpresas, &QCheckBox::clicked, this,
            [this] { reaccion([this] { chkMostrarNoImpresas_Click(); }); });
    NombresDeControles::Nombrar({{"Label6", Label6},
                                 {"ibxLetra", ibxLetra},
                                 {"ibxSucursal", ibxSucursal},
                                 {"EstadosComprobante2", EstadosComprobante2},
                                 {"lblDesdeNumero", lblDesdeNumero},
                                 {"ibxDesdeNumero", ibxDesdeNumero},
                                 {"lblHastaNumero", lblHastaNumero},
                                 {"ibxHastaNumero", ibxHastaNumero},
                                 {"chkMostrarNoImpresas", chkMostrarNoImpresas},
                                 {"Label4", Label4},
                                 {"txtCantCopias", txtCantCopias},
                                 {"chkImprimirFechas", chkImprimirFechas},
                                 {"fraFechas", fraFechas},
                                 {"txtPorcentaje", txtPorcentaje},
                                 {"chkImprimirFechasOriginales", chkImprimirFechasOriginales},
                                 {"Label5", Label5},
                                 {"EstadosComprobante1", EstadosComprobante1},
                                 {"Label1(1)", Label1_1},
                                 {"cboImpresoras", cboImpresoras}});
    NombresDeControles::NombrarArreglo("med", med);
    NombresDeControles::NombrarArreglo("cmdBotones", cmdBotones);
}

// The copies of an automatic run, which Form_Load writes over the number read from the ini. A
// value outside 16 bits throws and leaves the earlier one.
void frmImprimirfacturas::SetCantidad(std::int32_t copias) {
    m_cantidad = corto(copias);
}

void frmImprimirfacturas::SetBoca(std::int32_t boca) {
    m_boca = corto(boca);
}

// Fields count from 0 and empty ones keep their place: in "a||c" split at "|", field 1 is empty
// and field 2 is "c". A negative or too high number gives an empty string, so the caller cannot
// tell a missing field from an empty one.
QString frmImprimirfacturas::Campo(const QString &linea, std::int16_t nrocampo, const QString &Separador) {
    if (nrocampo < 0) return {};
    const QStringList partes = linea.split(Separador, Qt::KeepEmptyParts, Qt::CaseSensitive);
    return nrocampo < partes.size() ? partes.at(nrocampo) : QString();
}

void frmImprimirfacturas::Mostrar() {
    // Cleared before anything else, so that a rejection left by an earlier run is not taken for
    // the result of this one.
    m_rechazo.reset();
    // An open window is brought to the front without a new load, which would overwrite what the
    // user has typed.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // For a user the window is shown without blocking: Mostrar returns while it is still open, and
    // closeEvent unloads it later.
    if (!m_tramelo) {
        Form_Load();
        show();
        return;
    }
    // In an automatic run Form_Load does the printing itself and the window stays hidden. No
    // closeEvent will come, so Descargar is called here on both ways out, and an error still
    // reaches the caller.
    try {
        Form_Load();
    } catch (...) {
        Descargar();
        throw;
    }
    Descargar();
}

// The window is reused from one load to the next: each load starts from the controls as designed,
// as a window loaded afresh does.
void frmImprimirfacturas::ValoresDeDiseno() {
    ibxLetra->SetText(QStringLiteral("A"));
    ibxSucursal->SetText(QStringLiteral("0001"));
    ibxDesdeNumero->SetText(QStringLiteral("00000001"));
    ibxHastaNumero->SetText(QStringLiteral("00000001"));
    chkMostrarNoImpresas->setChecked(false);
    txtCantCopias->setText(QStringLiteral("1"));
    chkImprimirFechas->setChecked(true);
    // MostrarFechas hides these three when the module is off. Showing them first lets each load
    // decide afresh.
    for (QWidget *w :
         std::initializer_list<QWidget *>{chkImprimirFechas, fraFechas, chkImprimirFechasOriginales})
        w->setVisible(true);
    chkImprimirFechasOriginales->setChecked(false);
    for (QLineEdit *m : med) m->clear();
    txtPorcentaje->clear();
}

// The order matters. The design values come first because later steps overwrite them, m_filtro
// must exist before CargarValoresIniciales queries with it, and the automatic print comes last
// because Parametros hands over the recordsets opened above.
void frmImprimirfacturas::Form_Load() {
    ValoresDeDiseno();
    basFuncionesCompartidasADO::CentrarFormulario(this);
    Label6->setText(QStringLiteral("Esta función no es compatible con controladores fiscales"));
    const auto &s = mMainTramvale::Sesion();
    // A bare condition with no leading AND; AbrirFacturas supplies the AND in front of it.
    // Parametros passes the same text on to the run.
    m_filtro = QStringLiteral(" Empresa = ") + QString::number(s.EmpresaActual) + QStringLiteral(" ") +
               QStringLiteral(" AND Sucursal = ") + QString::number(s.SucursalActual) + QStringLiteral(" ");
    mABM::ConfigurarBotonesABM(cmdBotones);
    mABM::CargarImagenesBotones(cmdBotones);
    EstadosComprobante1->Initialize();
    EstadosComprobante2->Initialize();
    MostrarFechas();
    CargarValoresIniciales();
    AbrirRecordsetsDeCampos();
    CargarImpresoras();
    basVornCommon::TraducirFormulario(this);
    if (m_tramelo) {
        // Has to follow CargarValoresIniciales, which puts the ini's number of copies in this box.
        txtCantCopias->setText(QString::number(m_cantidad));
        cmdImprimir_Click();
    }
}

// Each recordset opens under its own catch: a failure is noted in ErrorState and the next one is
// still tried. The pointer is assigned before open, so after a failure it is not null but holds a
// recordset that did not open.
void frmImprimirfacturas::AbrirRecordsetsDeCampos() {
    const auto abrir = [](std::unique_ptr<Recordset> &rs, const QString &sql) {
        try {
            rs = std::make_unique<Recordset>();
            rs->open(sql, *mMainTramvale::Sesion().ConexionPrincipal);
        } catch (const VbError &e) {
            ErrorState::set(e);
        }
    };
    // The condition is false for each row, so this gives the columns of Clientes and no data.
    abrir(m_clientes, QStringLiteral("SELECT * FROM Clientes") + QStringLiteral(" WHERE 1=2 "));
    abrir(m_transportistas,
          QStringLiteral("SELECT * FROM Transportistas") + QStringLiteral(" ORDER BY IdTransportista"));
    abrir(m_rubros, QStringLiteral("SELECT * FROM Rubros") + QStringLiteral(" ORDER BY IdRubro"));
}

void frmImprimirfacturas::MostrarFechas() {
    // Decides more than the look: ValidarDatos and Parametros ask whether chkImprimirFechas is
    // hidden to know if the dates count at all.
    const bool pagoFacil = mMainTramvale::Sesion().ModulosActivos[kModuloPagoFacil];
    fraFechas->setVisible(pagoFacil);
    chkImprimirFechasOriginales->setVisible(pagoFacil);
    chkImprimirFechas->setVisible(pagoFacil);
    if (pagoFacil) chkImprimirFechas->setChecked(true);
}

// Fills the list with the preview, the installed printers and the names in ImpresorasFiscales.
// Each source runs as a step of its own, so one that fails is noted in ErrorState and the others
// still add their names.
void frmImprimirfacturas::CargarImpresoras() {
    const auto paso = [](auto &&accion) {
        try {
            accion();
        } catch (const VbError &e) {
            ErrorState::set(e);
        }
    };
    cboImpresoras->clear();
    cboImpresoras->addItem(kVistaPrevia);
    std::unique_ptr<Recordset> fiscales = std::make_unique<Recordset>();
    paso([&] {
        fiscales->open(QStringLiteral("SELECT Nombre FROM ImpresorasFiscales"),
                       *mMainTramvale::Sesion().ConexionPrincipal);
    });
    // Carried out of the step below, so that the warning waits until the list is complete and
    // sorted.
    QString sinRespuesta;
    bool hayConocidas = false;
    paso([&] {
        const platform::printer::ListaImpresoras instaladas = platform::printer::Impresoras().listar();
        cboImpresoras->addItems(instaladas.nombres);
        sinRespuesta = instaladas.sinRespuesta;
        hayConocidas = instaladas.colasConocidas > 0;
    });
    paso([&] {
        for (auto &rs = *fiscales; !basFuncionesCompartidasADO::RecordsetVacio(&rs) && !rs.EOF_();
             rs.moveNext())
            cboImpresoras->addItem(nulo(rs.value(QStringLiteral("Nombre"))));
    });
    basFuncionesCompartidasADO::CerrarRecordset(fiscales);
    // The list keeps its items sorted, "Vista Previa" among the printer names; none is chosen until
    // the user chooses, and then the current printer prints.
    cboImpresoras->model()->sort(0);
    cboImpresoras->setCurrentIndex(-1);
    // The run of a generation prints on the letter's printer, and tells itself why it could not.
    if (!sinRespuesta.isEmpty() && !m_tramelo)
        MsgBoxTraducido(platform::printer::AvisoSinRespuesta(sinRespuesta, hayConocidas),
                        platform::MsgStyle::Exclamation);
}

// Opens Facturas in one of two ways. An internal number above 0 selects by that number alone and
// ignores the other conditions; otherwise letter, branch, company and the tick box decide. The
// number range is not part of the query: ActualizarDesdeHasta derives the proposed range from
// these rows, and the run gets the final one from the boxes.
void frmImprimirfacturas::AbrirFacturas() {
    QString sql;
    if (m_nroInterno > 0) {
        sql = QStringLiteral("SELECT * FROM Facturas") + QStringLiteral(" WHERE NroInterno = ") +
              consultas::numero(m_nroInterno);
    } else {
        // The letter is typed by the user and is quoted as text. The branch is compared as a
        // number, so "0001" in the box searches for 1.
        sql = QStringLiteral("SELECT * FROM Facturas") + QStringLiteral(" WHERE Anulada <> 'S'") +
              QStringLiteral(" AND Tipo = ") + QStringLiteral("1") + QStringLiteral(" AND ") + m_filtro +
              QStringLiteral(" AND Letra = ") + platform::db::SqlQuote::text(ibxLetra->Text()) +
              QStringLiteral(" AND Boca = ") +
              platform::db::SqlQuote::number(
                  static_cast<long long>(platform::Int(platform::Val(ibxSucursal->Text()))));
        // Rows written before vouchers were written "N" carry no mark, and were not printed either.
        if (chkMostrarNoImpresas->isChecked())
            sql += QStringLiteral(" AND (YaSeImprimio = 'N' OR YaSeImprimio = '' OR YaSeImprimio IS NULL)");
        // Letter and branch are fixed by the conditions above, so the rows come in order of
        // Numero, which ActualizarDesdeHasta needs.
        sql += QStringLiteral(" ORDER BY Letra, Boca, Numero ASC");
    }
    m_facturas = std::make_unique<Recordset>();
    m_facturas->open(sql, *mMainTramvale::Sesion().ConexionPrincipal);
}

// Takes the range from the first and last rows: numbers 7, 12 and 30 give 00000007 and 00000030.
// This replaces whatever the user had typed there. With no rows both boxes go back to 00000001 and
// the branch is left alone.
void frmImprimirfacturas::ActualizarDesdeHasta() {
    Recordset *rs = m_facturas.get();
    if (basFuncionesCompartidasADO::RecordsetVacio(rs)) {
        ibxDesdeNumero->SetText(QStringLiteral("00000001"));
        ibxHastaNumero->SetText(QStringLiteral("00000001"));
        return;
    }
    // Reads the row that is current at the moment of the call, so each use must come after its
    // move. A null number counts as 1.
    const auto numero = [&] {
        return platform::Format(platform::Val(nulo(rs->value(QStringLiteral("Numero")), 1)),
                                QStringLiteral("00000000"));
    };
    rs->moveFirst();
    ibxDesdeNumero->SetText(numero());
    rs->moveLast();
    ibxHastaNumero->SetText(numero());
    ibxSucursal->SetText(
        platform::Format(platform::Val(nulo(rs->value(QStringLiteral("Boca")), 0)), QStringLiteral("0000")));
}

// Fills the window in two passes. The first query may find a letter other than the one in the box,
// as when an internal number selects the invoice; the second runs with the letter then in place
// and gives the range.
void frmImprimirfacturas::CargarValoresIniciales() {
    AbrirFacturas();
    for (const char *letra : {"A", "B", "C"})
        if (basFuncionesCompartidasADO::BuscarRegistro(
                m_facturas.get(), QStringLiteral("Letra = '") + QLatin1String(letra) + QLatin1Char('\'')))
            ibxLetra->SetText(QString::fromLatin1(letra));
    AbrirFacturas();
    ActualizarDesdeHasta();
    const int primero = dias(QStringLiteral("DiasPrimero"));
    med[0]->setText(hoyMas(0));
    med[1]->setText(hoyMas(primero));
    // The second term counts from the first due date, not from today: DiasPrimero 10 and
    // DiasSegundo 5 give today plus 10 and today plus 15.
    med[2]->setText(hoyMas(primero + dias(QStringLiteral("DiasSegundo"))));
    txtPorcentaje->setText(mMainTramvale::LeerIniServidor(QStringLiteral("RecargoSegundo"), QString()));
    txtCantCopias->setText(mMainTramvale::LeerIniServidor(QStringLiteral("CantCopias"), QStringLiteral("1")));
    EstadosComprobante1->SetidEstado(static_cast<std::int32_t>(platform::Val(
        mMainTramvale::LeerIniLocal(QStringLiteral("ImprimirFacturas_IdEstado"), QStringLiteral("-1")))));
}

// Stops at the first wrong value, tells the user and returns false. The helper falla returns false
// itself, so a check can report and leave in one statement.
bool frmImprimirfacturas::ValidarDatos() {
    const auto falla = [](const QString &mensaje, int estilo, QWidget *foco = nullptr) {
        consultas::RestaurarPuntero();
        MsgBoxTraducido(mensaje, estilo);
        if (foco && foco->isEnabled()) foco->setFocus();
        return false;
    };
    const int exclamacion = platform::MsgStyle::Exclamation;
    if (ibxLetra->Text().size() != ibxLetra->MaxLenght())
        return falla(QStringLiteral("Ingrese una 'Letra' válida."), exclamacion);
    if (ibxSucursal->Text().size() != 4)
        return falla(QStringLiteral("Ingrese una 'Boca/Sucursal' válida."), exclamacion);
    if (ibxDesdeNumero->Text().size() != 8)
        return falla(QStringLiteral("Ingrese un 'Número Desde' válido."), exclamacion);
    if (ibxHastaNumero->Text().size() != 8)
        return falla(QStringLiteral("Ingrese un 'Número Hasta' válido."), exclamacion);
    // Compared as numbers, and equal ends are accepted: 00000005 to 00000005 prints one invoice.
    if (platform::Val(ibxHastaNumero->Text()) < platform::Val(ibxDesdeNumero->Text()))
        return falla(QStringLiteral("Ingrese un 'Número Hasta' mayor al 'Número Desde'."), exclamacion);
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the window is not shown, and an automatic run would then skip these checks. The dates are
    // checked whether or not the box is ticked.
    if (!chkImprimirFechas->isHidden()) {
        if (!esFecha(med[0]))
            return falla(QStringLiteral("Debe ingresar una fecha de emisión correcta"), exclamacion, med[0]);
        for (QLineEdit *vencimiento : {med[1], med[2]})
            if (!esFecha(vencimiento)) {
                vencimiento->selectAll();
                return falla(QStringLiteral("Debe ingresar una fecha de vencimiento correcta"), exclamacion,
                             vencimiento);
            }
        // IsNumeric goes first so that CDbl is not given text it cannot convert. A surcharge of 0
        // passes.
        if (!platform::IsNumeric(txtPorcentaje->text()) || platform::CDbl(txtPorcentaje->text()) < 0) {
            txtPorcentaje->selectAll();
            return falla(QStringLiteral("Porcentaje incorrecto"), exclamacion, txtPorcentaje);
        }
    }
    // A number of copies below one would print nothing.
    const QString copias = txtCantCopias->text();
    if (copias.isEmpty() || !platform::IsNumeric(copias) || platform::CDbl(copias) < 1)
        return falla(QStringLiteral("Ingrese una cantidad de copias válida!"),
                     platform::MsgStyle::Information, txtCantCopias);
    return true;
}

// Keeps the choices as defaults for the next load, under the keys CargarValoresIniciales reads.
// The copies go to the server ini and the state to the local one. An automatic run comes through
// here too, so its number of copies is stored as well.
void frmImprimirfacturas::GuardarOpcionesImpresion() {
    const mMainTramvale::GrupoEscriturasIni grupo;
    mMainTramvale::EscribirIniServidor(QStringLiteral("CantCopias"), txtCantCopias->text());
    mMainTramvale::EscribirIniLocal(QStringLiteral("ImprimirFacturas_IdEstado"),
                                    QString::number(EstadosComprobante1->idEstado()));
}

void frmImprimirfacturas::cmdImprimir_Click() {
    // Checked before the question, so the user is not asked to confirm a print that cannot start.
    if (!ValidarDatos()) return;
    // An automatic run has nobody to ask and goes straight on; for a user, an answer other than
    // Yes stops here.
    if (!m_tramelo &&
        MsgBoxTraducido(QStringLiteral("¿ Comienza con la Impresión ?"),
                        platform::MsgStyle::YesNo | platform::MsgStyle::Question) != platform::MsgAnswer::Yes)
        return;
    GuardarOpcionesImpresion();
    ImprimirComprobantes();
}

void frmImprimirfacturas::ImprimirComprobantes() {
    if (!ValidarDatos()) return;
    // An automatic run prints with the printer and letter it was given. They are put into the
    // controls because Parametros reads them from there, so this has to come before Ejecutar.
    if (m_tramelo) {
        cboImpresoras->clear();
        cboImpresoras->addItem(m_impresora);
        cboImpresoras->setCurrentIndex(0);
        ibxLetra->SetText(m_letra);
    }
    // Cleared first, so that if Ejecutar throws, no rejection of an earlier run is left behind.
    m_rechazo.reset();
    CorridaImpresion corrida(m_grupos);
    corrida.Ejecutar(Parametros());
    // Kept in the window because corrida ends with this method.
    m_rechazo = corrida.Rechazo();
}

// Copies the controls into one value, so the run does not read the window. The recordsets are the
// exception: they go as plain pointers still owned by the window, and must stay open until the run
// ends.
ParametrosImpresion frmImprimirfacturas::Parametros() const {
    ParametrosImpresion p;
    p.automatico = m_tramelo;
    // Empty when the user has chosen nothing, since CargarImpresoras leaves the list without a
    // selection.
    p.impresora = cboImpresoras->currentText();
    p.letra = ibxLetra->Text();
    p.nroInterno = m_nroInterno;
    p.electronica = m_electronica;
    p.sucursal = ibxSucursal->Text();
    p.desdeNumero = ibxDesdeNumero->Text();
    p.hastaNumero = ibxHastaNumero->Text();
    p.idEstadoFiltro = EstadosComprobante2->idEstado();
    p.idEstadoLuego = EstadosComprobante1->idEstado();
    p.cantidadCopias = txtCantCopias->text();
    // Asks isHidden for the same reason as ValidarDatos: it also holds for a window that was never
    // shown.
    p.fechasVisibles = !chkImprimirFechas->isHidden();
    p.imprimirFechas = chkImprimirFechas->isChecked();
    p.imprimirFechasOriginales = chkImprimirFechasOriginales->isChecked();
    p.fechaEmision = med[0]->text();
    p.fechaVencimiento = med[1]->text();
    p.fechaSegundoVencimiento = med[2]->text();
    p.porcentajeSegundo = txtPorcentaje->text();
    p.filtroEmpresaSucursal = m_filtro;
    p.clientes = m_clientes.get();
    p.transportistas = m_transportistas.get();
    p.rubros = m_rubros.get();
    return p;
}

void frmImprimirfacturas::ibxLetra_AlSalir() {
    // Put in capitals before the query, which takes the letter from this box: "b" searches for
    // "B".
    ibxLetra->SetText(ibxLetra->Text().toUpper());
    AbrirFacturas();
    ActualizarDesdeHasta();
}

void frmImprimirfacturas::ibxSucursal_AlSalir() {
    // Pads what was typed, "3" to "0003", because ValidarDatos asks for exactly four characters.
    // If invoices are found, ActualizarDesdeHasta writes the branch again from the last one.
    ibxSucursal->SetText(platform::Format(ibxSucursal->Text(), QStringLiteral("0000")));
    AbrirFacturas();
    ActualizarDesdeHasta();
}

void frmImprimirfacturas::ibxNumero_AlSalir(InputBox *caja) {
    // Pads to the eight digits ValidarDatos requires, "25" to "00000025". No query runs here, so
    // the range typed by the user stands.
    caja->SetText(platform::Format(caja->Text(), QStringLiteral("00000000")));
}

void frmImprimirfacturas::chkImprimirFechas_Click() {
    if (chkImprimirFechas->isChecked()) fraFechas->setVisible(true);
}

void frmImprimirfacturas::chkMostrarNoImpresas_Click() {
    AbrirFacturas();
}

// Returning true swallows the event; false passes it on to the control. The focus branches do
// their work and then fall through to the base class, so the control still sees the focus change.
bool frmImprimirfacturas::eventFilter(QObject *watched, QEvent *event) {
    const auto tipo = event->type();
    if (tipo == QEvent::FocusOut) {
        // Leaving these two boxes queries the database, which can throw, hence the wrapper. The
        // number boxes are merely reformatted.
        if (watched == ibxLetra->txtData) reaccion([this] { ibxLetra_AlSalir(); });
        if (watched == ibxSucursal->txtData) reaccion([this] { ibxSucursal_AlSalir(); });
        if (watched == ibxDesdeNumero->txtData) ibxNumero_AlSalir(ibxDesdeNumero);
        if (watched == ibxHastaNumero->txtData) ibxNumero_AlSalir(ibxHastaNumero);
        for (QLineEdit *m : med)
            if (watched == m) basFuncionesCompartidas::DeseleccionarTextoMascara(m);
        if (watched == txtPorcentaje) basFuncionesCompartidas::DeseleccionarTexto(txtPorcentaje);
    } else if (tipo == QEvent::FocusIn) {
        for (QLineEdit *m : med)
            if (watched == m) basFuncionesCompartidas::SeleccionarTextoMascara(m);
        if (watched == txtPorcentaje) basFuncionesCompartidas::SeleccionarTexto(txtPorcentaje);
    } else if (tipo == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Enter leads to the first date if the dates are to be printed, and otherwise straight to
        // the print button. The key is swallowed so that it does not reach keyPressEvent and move
        // the focus once more.
        if (watched == chkImprimirFechas && enter) {
            if (chkImprimirFechas->isChecked())
                med[0]->setFocus();
            else
                cmdBotones[kBotonImprimir]->setFocus();
            return true;
        }
        // Keys without text, such as the arrows, skip the filter and work as usual.
        if (watched == txtPorcentaje && !tecla->text().isEmpty()) {
            const int original = tecla->text().at(0).unicode();
            // Control characters such as Tab (9) and Enter (13) pass untouched; Backspace (8)
            // still goes through the filter.
            if (original < 32 && original != 8) return false;
            const int resultado = basFuncionesCompartidas::FiltrarTeclaNumerica(txtPorcentaje, original);
            // The same code back means the key is accepted and the box handles it. A 0 drops the
            // key, and another code is inserted in its place, in both cases without the box seeing
            // the original.
            if (resultado == original) return false;
            if (resultado != 0) txtPorcentaje->insert(QString(QChar(resultado)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter moves on as Tab does, when the window itself has the focus.
void frmImprimirfacturas::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        // Returning before the base class matters: QDialog would answer Enter by pressing its
        // default button.
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmImprimirfacturas::closeEvent(QCloseEvent *event) {
    // The window is unloaded but not deleted, so Instancia returns the same object and the next
    // Mostrar loads it again.
    Descargar();
    event->accept();
}

void frmImprimirfacturas::Descargar() {
    // Walks over pointers to the members, as a unique_ptr cannot be copied into the list.
    // Form_Load opens all four again at the next load.
    for (auto *rs : {&m_facturas, &m_clientes, &m_transportistas, &m_rubros})
        basFuncionesCompartidasADO::CerrarRecordset(*rs);
    hide();
}
