/*
 * Turns a typed code into a row id and shows the row's name beside the box. A derived selector
 * supplies the table layout and calls ApuntarBusqueda, whose conditions serve both the lookup
 * button and the validation statement. Validating the box runs that statement through Validar,
 * which sets the label and returns the outcome, and the id is then stored; leaving the box blank
 * resets label, id and tag instead. Every label change also resizes the frame and the control.
 */
#include "selectors/BusquedaPorCodigo.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "controls/InputBox.h"
#include "controls/Twips.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/ColorDeFondo.h"
#include "session/EstadoSesion.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using controls::APixeles;

namespace {

const QSize TamanioControl(2610, 720);
const QRect TamanioMarco(0, -50, 2595, 735);
constexpr int ArribaCaja = 240, AltoCaja = 315, ArribaBoton = 270, ArribaEtiqueta = 300;
constexpr int MargenDerecho = 100;  // twips between the label's right edge and the frame's

}  // namespace

BusquedaPorCodigo::BusquedaPorCodigo(QWidget *parent, const DisenoBusqueda &diseno)
    : MarcoBusqueda(parent, TamanioControl, TamanioMarco), m_diseno(diseno) {
    m_caja = CrearCaja(QString::fromUtf8(diseno.captionCaja),
                       QRect(120, ArribaCaja, diseno.anchoCajaTwips, AltoCaja), diseno.textLeftTwips);
    m_boton = CrearBotonBuscar(m_caja, QPoint(diseno.xBotonTwips, ArribaBoton));
    m_etiqueta = new QLabel(Frame1);
    // The width of 45 twips is provisional: SetLabel fits the label to its text.
    m_etiqueta->setGeometry(APixeles(diseno.xEtiquetaTwips), APixeles(ArribaEtiqueta), APixeles(45),
                            APixeles(195));
    m_caja->setObjectName(QString::fromLatin1(diseno.nombreCaja));
    m_boton->setObjectName(QString::fromLatin1(diseno.nombreBoton));
    m_etiqueta->setObjectName(QString::fromLatin1(diseno.nombreEtiqueta));
    connect(m_caja, &InputBox::OnValidated, this, [this](QString &sentencia) { AlValidar(sentencia); });
    connect(m_caja, &InputBox::LostFocus, this, [this] {
        // A box holding only spaces counts as blank too.
        if (m_caja->Text().trimmed().isEmpty()) AlDejarEnBlanco();
    });
    setFocusProxy(m_caja);
}

// Runs even if OpenDB was never called or CloseDB already was, so CerrarLista has to accept a list
// that is not open.
BusquedaPorCodigo::~BusquedaPorCodigo() {
    CerrarLista(m_lista);
}

QString BusquedaPorCodigo::CondicionEmpresa() {
    return QStringLiteral("Empresa=") + consultas::numero(mMainTramvale::Sesion().EmpresaActual);
}

// Leaves the id at -1, none chosen, as distinct from the 0 a blank box gives. The tag is not
// touched.
void BusquedaPorCodigo::Reiniciar() {
    m_caja->Vaciar();
    SetLabel(QString());
    m_id = -1;
}

// The statement offered by the box is ignored; the control builds its own so that the id column is
// read as well.
void BusquedaPorCodigo::AlValidar(QString &) {
    m_id = Validar(SentenciaValidacion()).id;
}

void BusquedaPorCodigo::AlDejarEnBlanco() {
    SetLabel(QString());
    m_id = 0;
    m_tag = QStringLiteral("-1");
}

QString BusquedaPorCodigo::Text() const {
    return m_caja->Text();
}

void BusquedaPorCodigo::SetText(const QString &value) {
    m_caja->SetText(value);
}

QString BusquedaPorCodigo::Label() const {
    return m_etiqueta->text();
}

// The label must take its new size before AplicarAncho, which measures it.
void BusquedaPorCodigo::SetLabel(const QString &value) {
    m_etiqueta->setText(value);
    m_etiqueta->adjustSize();
    AplicarAncho();
}

void BusquedaPorCodigo::AplicarAncho() {
    // A label at x 160 and 50 wide gives 210 pixels plus the converted margin; heights stay as
    // they are.
    const int ancho = m_etiqueta->x() + m_etiqueta->width() + APixeles(MargenDerecho);
    Frame1->resize(ancho, Frame1->height());
    resize(ancho, height());
}

void BusquedaPorCodigo::PintarPartes(const QColor &color) {
    m_caja->SetBackColor(color);
    selectors::PintarFondo(Frame1, color);
    selectors::PintarFondo(m_etiqueta, color);
}

void BusquedaPorCodigo::ApuntarBusqueda(const QString &columnas, const QString &condiciones) {
    // Kept for SentenciaValidacion, so a typed code is accepted under the same conditions as the
    // lookup. Until this is set, that statement would have nothing between WHERE and AND.
    m_condiciones = condiciones;
    m_caja->SetBrowseSQL(columnas + QStringLiteral(" WHERE ") + condiciones);
    m_caja->SetReturnField(QString::fromUtf8(m_diseno.columnaCodigo));
    m_caja->SetSearchField(QStringLiteral("Nombre"));
}

QString BusquedaPorCodigo::SentenciaValidacion() const {
    const QString codigo = QString::fromUtf8(m_diseno.columnaCodigo);
    return QStringLiteral("SELECT ") + QString::fromUtf8(m_diseno.columnaId) + QStringLiteral(", ") + codigo +
           QStringLiteral(", Nombre FROM ") + QString::fromUtf8(m_diseno.tabla) + QStringLiteral(" WHERE ") +
           m_condiciones + QStringLiteral(" AND ") + codigo + QStringLiteral(" = ") +
           platform::db::SqlQuote::text(m_caja->Text());
}

// Searches by code alone, without the stored conditions; a table where codes repeat between kinds
// needs an override, as Actividad has.
std::int32_t BusquedaPorCodigo::IdPorCodigo(const QString &codigo) const {
    return basVornCommon::ObtenerId(QString::fromUtf8(m_diseno.tabla), QString::fromUtf8(m_diseno.columnaId),
                                    QString::fromUtf8(m_diseno.columnaCodigo) + QStringLiteral(" = ") +
                                        platform::db::SqlQuote::text(codigo),
                                    -1, -99);
}

// Starts from "not found", which is what an empty result returns. When a row is read, the label
// takes its name, a Null as empty text, whatever the id turns out to be.
BusquedaPorCodigo::Hallazgo BusquedaPorCodigo::Validar(const QString &sentencia) {
    Hallazgo hallazgo{Hallazgo::NoEncontrado, -1};
    QString nombre = QString::fromUtf8(m_diseno.noEncontrado);
    try {
        consultas::Consulta consulta(sentencia);
        if (!consulta.vacia()) {
            platform::db::Recordset &rs = consulta.rs();
            nombre = basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")), QString());
            const QString columnaId = QString::fromUtf8(m_diseno.columnaId);
            const QString columnaCodigo = QString::fromUtf8(m_diseno.columnaCodigo);
            std::int32_t id = 0;
            // A statement passed in may lack the id column; the id is then looked up from the
            // row's code, or from the typed text if the code is missing too.
            if (rs.hasField(columnaId))
                id = platform::CLng(rs.value(columnaId));
            else
                id = IdPorCodigo(rs.hasField(columnaCodigo) ? platform::CStr(rs.value(columnaCodigo))
                                                            : m_caja->Text());
            // An id of 17 is Encontrado, 0 is Fallo and -1 is NoEncontrado; the id itself is
            // returned in each case.
            hallazgo = {id > 0    ? Hallazgo::Encontrado
                        : id == 0 ? Hallazgo::Fallo
                                  : Hallazgo::NoEncontrado,
                        id};
        }
    } catch (const platform::VbError &error) {
        // A lookup that cannot run is taken as a code that names no row; the failure stays recorded.
        platform::ErrorState::set(error);
        // Set again because the row's name may already have replaced it before the id conversion
        // failed.
        nombre = QString::fromUtf8(m_diseno.noEncontrado);
        hallazgo = {Hallazgo::Fallo, 0};
    }
    SetLabel(nombre);
    return hallazgo;
}

// Also records the outcome as text: id 17 gives the tag "17", while a failure or an unknown code
// both give "-1", so the tag alone cannot tell them apart.
BusquedaPorCodigo::Hallazgo BusquedaPorCodigo::ValidarConMarca(const QString &sentencia) {
    const Hallazgo hallazgo = Validar(sentencia);
    m_tag = hallazgo.clase == Hallazgo::Encontrado ? QString::number(hallazgo.id) : QStringLiteral("-1");
    return hallazgo;
}

void BusquedaPorCodigo::OpenDB() {
    // SentenciaLista comes from the derived selector; the list opened here is the one CloseDB and
    // the destructor close.
    AbrirListas(QString::fromUtf8(m_diseno.textoEspera), {{&m_lista, SentenciaLista()}});
}

void BusquedaPorCodigo::CloseDB() {
    CerrarLista(m_lista);
}
