/*
 * Asks the user which vouchers to process: customer, date and number ranges, state and one
 * additional field. Form_Load fills the controls, and Aceptar then reads them into an Entrada, has
 * FiltroSeleccionGlobal validate it and turn it into Elementos, shows the matches for a Yes, and
 * writes the elements through Filtro::Escribir. The ways out through accept and reject meet in
 * done, which replaces the elements with empty ones unless m_aceptada was set first. The customer
 * travels as the Tag property of its box, filled by validation, and not as the typed number.
 */
#include "mainwindow/frmFacturarRemitosGlobal_Filtro.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "common/basVornCommonTraduccion.h"
#include "common/fnGeneralesADO.h"
#include "controls/InputBox.h"
#include "controls/Twips.h"
#include "mainwindow/OpcionesGeneracion.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "selectors/EstadosComprobante.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using consultas::numero;
using controls::APixeles;
using platform::db::SqlQuote::text;
namespace Filtro = FiltroSeleccionGlobal;

// Read back by Form_Load as the initial state and written by Cerrar, on Cancelar as well as on
// Aceptar.
const QString ClaveUltimoEstado = QStringLiteral("PC_ULTIMOESTADOSELECCIONVARIOS");
// Written in done, so it is also saved when the window closes without passing through Cerrar.
const QString ClaveEstadoBusqueda = QStringLiteral("BuscarComprobantes.ComboEstados");
const QString CrLf = QStringLiteral("\r\n");
constexpr int PreguntaInformacion = platform::MsgStyle::YesNo | platform::MsgStyle::Information;

// x, y and ancho are pixels relative to the parent, while the height goes through APixeles and
// izquierdaTexto is handed to the box unconverted. The parent owns the box, so nobody deletes it.
InputBox *caja(QWidget *padre, const QString &titulo, int tipo, int x, int y, int ancho, int izquierdaTexto) {
    auto *c = new InputBox(padre);
    c->SetTipo(tipo);
    c->SetCaption(titulo);
    c->setGeometry(x, y, ancho, APixeles(315));
    c->SetTextLeft(izquierdaTexto);
    return c;
}

}  // namespace

frmFacturarRemitosGlobal_Filtro::frmFacturarRemitosGlobal_Filtro(const Principal &principal, QWidget *parent)
    : QDialog(parent), m_principal(principal) {
    setObjectName(QStringLiteral("frmFacturarRemitosGlobal_Filtro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(460, 372);

    optClientes[0] = new QRadioButton(QStringLiteral("Todos los Clientes"), this);
    optClientes[0]->setGeometry(16, 12, 190, 22);
    optClientes[1] = new QRadioButton(QStringLiteral("Seleccionar Cliente"), this);
    optClientes[1]->setGeometry(216, 12, 190, 22);
    // setChecked does not emit clicked, so optClientes_Click does not run here; the customer box
    // and its button are simply left enabled, which is what this option needs.
    optClientes[1]->setChecked(true);
    ibxCliente = caja(this, QStringLiteral("Cliente"), TipoTexto, 16, 42, 200, 900);
    cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setGeometry(220, 42, 28, 22);
    lblCliente = new QLabel(this);
    lblCliente->setGeometry(256, 42, 190, 22);

    fraFechas = new QGroupBox(QStringLiteral("Fechas"), this);
    fraFechas->setGeometry(16, 74, 208, 88);
    fraNumeros = new QGroupBox(QStringLiteral("Números"), this);
    fraNumeros->setGeometry(236, 74, 208, 88);
    // Index 0 is the lower bound and 1 the upper one in both frames; LeerEntrada and ValidarFiltro
    // rely on that order. The rows sit at 24 and 54 pixels inside each frame.
    for (int i = 0; i < 2; ++i) {
        const QString titulo = i == 0 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:");
        mskFecha[i] = caja(fraFechas, titulo, TipoFecha, 10, 24 + 30 * i, 180, 900);
        ibxNumeros[i] = caja(fraNumeros, titulo, TipoDigitos, 10, 24 + 30 * i, 180, 900);
    }

    EstadosComprobante1 = new EstadosComprobante(this);
    EstadosComprobante1->move(16, 170);

    fraCampo = new QGroupBox(QStringLiteral("Campo Adicional"), this);
    fraCampo->setGeometry(16, 226, 428, 92);
    auto *lblCampos = new QLabel(QStringLiteral("Campo Adicional"), fraCampo);
    lblCampos->setGeometry(10, 26, 120, 22);
    cboCampos = new QComboBox(fraCampo);
    cboCampos->setGeometry(136, 26, 280, 24);
    lblValoraBuscar = new QLabel(QStringLiteral("Valor a buscar"), fraCampo);
    lblValoraBuscar->setGeometry(10, 58, 120, 22);
    cboValorCampo = new QComboBox(fraCampo);
    cboValorCampo->setGeometry(136, 58, 280, 24);

    cmdBotones[0] = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdBotones[0]->setGeometry(252, 330, 92, 28);
    cmdBotones[1] = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdBotones[1]->setGeometry(352, 330, 92, 28);
    // Push buttons inside a QDialog are auto-default, so Enter in a text box could press one of
    // them; these two opt out.
    cmdBotones[0]->setAutoDefault(false);
    cmdBotones[1]->setAutoDefault(false);

    for (int i = 0; i < 2; ++i) {
        connect(optClientes[i], &QRadioButton::clicked, this, [this, i] { optClientes_Click(i); });
        connect(cmdBotones[i], &QPushButton::clicked, this, [this, i] { i == 0 ? Aceptar() : Cancelar(); });
    }
    connect(cmdFind, &QPushButton::clicked, this, &frmFacturarRemitosGlobal_Filtro::cmdFind_Click);
    connect(cboCampos, &QComboBox::activated, this, &frmFacturarRemitosGlobal_Filtro::cboCampos_Click);
    connect(ibxCliente, &InputBox::OnValidated, this, [this](QString &) { ibxCliente_OnValidated(); });
    connect(ibxCliente, &InputBox::LostFocus, this, &frmFacturarRemitosGlobal_Filtro::ibxCliente_LostFocus);
    // The customer lookup offers the activity filter.
    connect(ibxCliente, &InputBox::OnBrowseStart, this,
            [] { mMainTramvale::Sesion().MostrarFiltroActividad = true; });
}

// m_tipoCliente must be set before this runs: the lookup's SQL and the box's caption are built
// from it once, here.
void frmFacturarRemitosGlobal_Filtro::Form_Load() {
    auto &sesion = mMainTramvale::Sesion();
    setWindowTitle(QStringLiteral("Selección de Comprobantes"));
    ibxCliente->SetBrowseSQL(QStringLiteral("SELECT Numero, Nombre FROM Clientes WHERE Tipo = ") +
                             text(m_tipoCliente) + QStringLiteral(" AND Empresa = ") +
                             numero(sesion.EmpresaActual));
    ibxCliente->SetReturnField(QStringLiteral("Numero"));
    ibxCliente->SetSearchField(QStringLiteral("Nombre"));
    ibxCliente->SetCaption(m_tipoCliente == QLatin1String("C") ? QStringLiteral("Cliente")
                                                               : QStringLiteral("Proveedor"));
    // Both dates start as today, so an untouched range covers a single day: on 5 March 2024 both
    // boxes read 05/03/24. The numbers, in contrast, start with the wide range 0 to 99999999.
    const QString hoy = platform::Format(QVariant(platform::Clock::now()), QStringLiteral("dd/mm/yy"));
    for (InputBox *fecha : mskFecha) fecha->SetText(hoy);
    ibxNumeros[0]->SetText(QStringLiteral("0"));
    ibxNumeros[1]->SetText(QStringLiteral("99999999"));
    QString todos = QStringLiteral("Todos"), vacio;
    basVornCommon::LlenarComboDesdeTabla(
        cboCampos, QStringLiteral("Comodines"), QStringLiteral("Nombre"), QStringLiteral("IdComodin"),
        QStringLiteral("Tabla='COMPROBANTES' and empresa =") + numero(sesion.EmpresaActual), true, todos,
        vacio, QStringLiteral("Nombre"), static_cast<std::int16_t>(mMainTramvale::SinCondicion));
    // Filling a combo from code does not emit activated, so the handler is called by hand to put
    // the value combo in step with the initial selection.
    cboCampos_Click();
    const auto estado =
        OpcionesGeneracion::Entero(mMainTramvale::LeerIniLocal(ClaveUltimoEstado, QStringLiteral("0")));
    // The test asks whether the stored text gave a number, not whether it is nonzero: the default
    // "0" is passed on too, and an unreadable entry leaves the selector as it was.
    if (estado) EstadosComprobante1->SetidEstado(*estado);
    basVornCommon::TraducirFormulario(this);
}

void frmFacturarRemitosGlobal_Filtro::optClientes_Click(int indice) {
    ibxCliente->SetEnabled(indice == 1);
    cmdFind->setEnabled(indice == 1);
}

// The lookup belongs to the customer box, which opens it on F1; the button gives the box the focus
// and imitates that key.
void frmFacturarRemitosGlobal_Filtro::cmdFind_Click() {
    ibxCliente->setFocus();
    ibxCliente->SimulateKeyF1();
}

void frmFacturarRemitosGlobal_Filtro::cboCampos_Click() {
    const bool conCampo = cboCampos->currentIndex() > 0;
    cboValorCampo->setEnabled(conCampo);
    cboValorCampo->setVisible(conCampo);
    lblValoraBuscar->setVisible(conCampo);
    CargarValoresCampo();
}

// Reloads the distinct stored values of the chosen field. With nothing selected it queries
// IdComodin -1. A failing query is recorded in ErrorState and shows no message; the combo keeps
// the values read up to then.
void frmFacturarRemitosGlobal_Filtro::CargarValoresCampo() {
    cboValorCampo->clear();
    try {
        consultas::Consulta valores(
            QStringLiteral(
                "SELECT DISTINCT VALOR FROM ComodinesValores WHERE TABLA ='COMPROBANTES' AND IdComodin = ") +
            numero(cboCampos->currentIndex() < 0 ? -1 : cboCampos->currentData().toInt()));
        for (platform::db::Recordset &rs = valores.rs(); !valores.vacia() && !rs.EOF_(); rs.moveNext()) {
            const QVariant valor = rs.field(0).value();
            if (!valor.isNull()) cboValorCampo->addItem(platform::CStr(valor));
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    // Adding the first item to an empty combo selects it. Without this reset LeerEntrada would
    // return that value as a filter the user did not choose.
    cboValorCampo->setCurrentIndex(-1);
}

// Looks the number up among customers of m_tipoCliente whose Activo is not 'I'. A failed lookup
// and an error end alike: Tag and name are emptied and the focus returns to the box, so an earlier
// customer cannot stay behind a rejected number.
void frmFacturarRemitosGlobal_Filtro::ibxCliente_OnValidated() {
    const QString condicion = QStringLiteral("Numero = ") + text(ibxCliente->Text()) +
                              QStringLiteral(" AND Tipo = ") + text(m_tipoCliente) +
                              QStringLiteral(" AND Activo <> 'I'");
    bool hallado = false;
    try {
        hallado = fnGeneralesADO::ValidarCodigo(
            QStringLiteral("Clientes"), QStringLiteral("IdCliente"), condicion, QStringLiteral("Nombre"),
            lblCliente, QStringLiteral("Cliente"), -1, mMainTramvale::SinCondicion, true);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation, QString());
    }
    if (!hallado) {
        ibxCliente->setProperty("Tag", QString());
        lblCliente->clear();
        ibxCliente->setFocus();
        return;
    }
    // The same condition is used a second time to get IdCliente, the key that LeerEntrada hands to
    // the filter.
    ibxCliente->setProperty("Tag", QString::number(basVornCommon::ObtenerId(
                                       QStringLiteral("Clientes"), QStringLiteral("IdCliente"), condicion, -1,
                                       mMainTramvale::SinCondicion)));
}

void frmFacturarRemitosGlobal_Filtro::ibxCliente_LostFocus() {
    // An emptied box names no customer: it must not keep the one validated before.
    if (!ibxCliente->Text().trimmed().isEmpty()) return;
    ibxCliente->setProperty("Tag", QString());
    lblCliente->clear();
}

// Copies the controls without checking them; Filtro::Validar judges the result. A missing
// selection becomes -1 for the field and an empty text for its value.
Filtro::Entrada frmFacturarRemitosGlobal_Filtro::LeerEntrada() const {
    Filtro::Entrada e;
    e.fechaDesde = mskFecha[0]->Text();
    e.fechaHasta = mskFecha[1]->Text();
    e.numeroDesde = ibxNumeros[0]->Text();
    e.numeroHasta = ibxNumeros[1]->Text();
    e.todosLosClientes = optClientes[0]->isChecked();
    e.clienteTag = ibxCliente->property("Tag").toString();
    e.estado = EstadosComprobante1->idEstado();
    e.idComodin = cboCampos->currentIndex() < 0 ? -1 : cboCampos->currentData().toInt();
    e.valorCampo = cboValorCampo->currentIndex() < 0 ? QString() : cboValorCampo->currentText();
    return e;
}

bool frmFacturarRemitosGlobal_Filtro::ValidarFiltro() {
    const auto fallo = Filtro::Validar(LeerEntrada());
    if (!fallo) return true;
    mMainTramvale::MsgBoxTraducido(fallo->mensaje, platform::MsgStyle::Exclamation, QString());
    // The order must follow the values of fallo->foco, which is used as the index: 0 and 1 are the
    // dates, 2 and 3 the numbers, 4 the customer. A value of 3 puts the cursor in the upper
    // number.
    QWidget *const foco[] = {mskFecha[0], mskFecha[1], ibxNumeros[0], ibxNumeros[1], ibxCliente};
    foco[static_cast<int>(fallo->foco)]->setFocus();
    return false;
}

// Returns whether to go on with the selection. An empty result asks in either mode; with rows,
// analysis mode goes on without a question and the normal mode lists them first. The rows serve
// the message alone: leaving one out of the list does not change elementos.
bool frmFacturarRemitosGlobal_Filtro::ConfirmarListado(const Filtro::Elementos &elementos) {
    struct Fila {
        std::int32_t nroInterno;
        QString letra;
        QVariant numero;
    };
    // The rows are copied so that the listing's query is closed before the loop below opens one
    // more query per row.
    std::vector<Fila> filas;
    try {
        consultas::Consulta listado(Filtro::SentenciaListado(m_tipoComp, elementos, m_principal.analisis,
                                                             m_principal.empresa, m_principal.sucursal));
        for (platform::db::Recordset &rs = listado.rs(); !listado.vacia() && !rs.EOF_(); rs.moveNext())
            filas.push_back({platform::CLng(rs.value(QStringLiteral("NroInterno"))),
                             platform::CStr(rs.value(QStringLiteral("Letra"))),
                             rs.value(QStringLiteral("Numero"))});
    } catch (const platform::VbError &e) {
        // A listing that cannot run finds nothing.
        platform::ErrorState::set(e);
        // Drops rows read before the error, so a half-read listing is not offered as if it were
        // complete.
        filas.clear();
    }
    auto &dialogos = platform::Dialogs();
    if (filas.empty())
        return dialogos.messageBox(QStringLiteral("No se encontraron comprobantes para procesar") + CrLf +
                                       CrLf + QStringLiteral("¿Continuar?"),
                                   PreguntaInformacion, QString()) == platform::MsgAnswer::Yes;
    if (m_principal.analisis) return true;
    QString lista = QStringLiteral("COMPROBANTES A PROCESAR");
    for (const Fila &fila : filas) {
        if (Filtro::FiltraCampo(elementos)) {
            try {
                consultas::Consulta valor(Filtro::SentenciaCampo(elementos, m_tipoComp, fila.nroInterno));
                // With a field filter, a voucher without a matching field value is left out of the
                // list shown.
                if (valor.vacia()) continue;
            } catch (const platform::VbError &e) {
                // The row is skipped and the message kept for Cerrar to show if the user goes on.
                // With several failures the last one remains.
                m_errorRegistrado = e.description();
                continue;
            }
        }
        lista += CrLf + Filtro::LineaListado(fila.letra, fila.numero);
    }
    return dialogos.messageBox(lista + CrLf + CrLf + QStringLiteral("¿Continuar?"), PreguntaInformacion,
                               QString()) == platform::MsgAnswer::Yes;
}

void frmFacturarRemitosGlobal_Filtro::Aceptar() {
    // Forgets an error kept by an earlier attempt that the user answered with No; otherwise Cerrar
    // would show it now.
    m_errorRegistrado.clear();
    if (!ValidarFiltro()) return;
    const Filtro::Elementos elementos = Filtro::Armar(LeerEntrada());
    if (!ConfirmarListado(elementos)) return;
    // Only now is the choice written: a No leaves the earlier state of the main window as it was.
    Filtro::Escribir(elementos);
    // Elements 1 and 2 carry the date range, kept in the dialog as well as in what Escribir
    // stored.
    m_fechaDesde = elementos[1];
    m_fechaHasta = elementos[2];
    Cerrar(true);
}

void frmFacturarRemitosGlobal_Filtro::Cancelar() {
    m_errorRegistrado.clear();
    Cerrar(false);
}

void frmFacturarRemitosGlobal_Filtro::Cerrar(bool aceptada) {
    // Must come before accept or reject: both call done, which reads this flag to decide whether
    // the written elements survive.
    m_aceptada = aceptada;
    // Closing saves two options (here and in done): a file that cannot be written is told once.
    const mMainTramvale::GrupoEscriturasIni grupo;
    mMainTramvale::EscribirIniLocal(ClaveUltimoEstado, QString::number(EstadosComprobante1->idEstado()));
    if (!m_errorRegistrado.isEmpty())
        platform::Dialogs().messageBox(m_errorRegistrado, platform::MsgStyle::Exclamation, QString());
    if (aceptada)
        accept();
    else
        reject();
}

void frmFacturarRemitosGlobal_Filtro::done(int resultado) {
    mMainTramvale::EscribirIniLocal(ClaveEstadoBusqueda, QString::number(EstadosComprobante1->idEstado()));
    // However the window closes, without an accepted choice the main window finds none.
    if (!m_aceptada) Filtro::Escribir({});
    QDialog::done(resultado);
}
