/*
 * Finds a supplier by number among the current company's rows of Clientes with Tipo 'P' and shows
 * the name beside the box. The box's OnValidated signal starts the lookup, which leaves its
 * outcome in the label, m_tag and m_falla. Validated and GetSQL only read that outcome and run no
 * query, so the lookup has to come before them. The control's width follows the label, whatever
 * size the host gives it.
 */
#include "selectors/ProveedorHabitual.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "controls/InputBox.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/ColorDeFondo.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using controls::APixeles;
using controls::ATwips;

namespace {

const QString NoEncontrado = QStringLiteral("Proveedor no Encontrado");
const QString NoSePudoBuscar = QStringLiteral("No se pudo buscar el proveedor");
constexpr int AltoControl = 975;

QString Busqueda() {
    return QStringLiteral("SELECT Numero, Nombre FROM Clientes") + QStringLiteral(" WHERE Tipo = 'P'") +
           QStringLiteral(" AND Empresa = ") + consultas::numero(mMainTramvale::Sesion().EmpresaActual);
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list: ibxProveedor must
// be declared before cmdFind, whose button is tied to it.
ProveedorHabitual::ProveedorHabitual(QWidget *parent)
    : MarcoBusqueda(parent, QSize(4470, 780), QRect(0, 0, 3735, 735)),
      Label1(new QLabel(QStringLiteral("Prov. Habitual:"), Frame1)),
      ibxProveedor(CrearCaja(QString(), QRect(1320, 240, 975, 315), 0)),
      cmdFind(CrearBotonBuscar(ibxProveedor, QPoint(2325, 255))),
      lblProveedor(new QLabel(QStringLiteral("X"), this)) {
    setObjectName(QStringLiteral("ProveedorHabitual"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    ibxProveedor->setObjectName(QStringLiteral("ibxProveedor"));
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    lblProveedor->setObjectName(QStringLiteral("lblProveedor"));
    Label1->setGeometry(APixeles(120), APixeles(285), APixeles(1215), APixeles(495));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    // Label1 serves as the caption, so the box's own is hidden and its text starts at 0, replacing
    // the settings made by CrearCaja.
    ibxProveedor->SetViewLabel(false);
    ibxProveedor->SetTextLeft(0);
    ibxProveedor->SetAutoTextLeft(false);
    // The label belongs to the control and not to the frame, so a long name can run past the
    // frame's right edge at 3735 twips instead of being cut there.
    lblProveedor->move(APixeles(2760), APixeles(285));
    lblProveedor->setText(QString());
    ibxProveedor->SetBrowseSQL(Busqueda());
    ibxProveedor->SetReturnField(QStringLiteral("Numero"));
    ibxProveedor->SetSearchField(QStringLiteral("Nombre"));
    // The statement carried by the signal is dropped; the handler builds its own from the box's
    // text.
    connect(ibxProveedor, &InputBox::OnValidated, this, [this](QString &) { ibxProveedor_OnValidated(); });
    setFocusProxy(ibxProveedor);
    InitControl();
}

QString ProveedorHabitual::Label() const {
    return lblProveedor->text();
}

void ProveedorHabitual::SetLabel(const QString &value) {
    lblProveedor->setText(value);
    // Needed before AjustarAncho, which reads the label's width: setText alone leaves the old one.
    lblProveedor->adjustSize();
    AjustarAncho(100);
}

QString ProveedorHabitual::lProveedor() const {
    return lblProveedor->text();
}

QString ProveedorHabitual::Text() const {
    return ibxProveedor->Text();
}

void ProveedorHabitual::SetText(const QString &value) {
    ibxProveedor->SetText(value);
}

// The width is the label's right edge plus the margin: a label at 2760 that is 1500 wide, with
// margin 120, gives 4380 twips, apart from pixel rounding. The height is fixed.
void ProveedorHabitual::AjustarAncho(int margenTwips) {
    m_ajustando = true;
    resize(APixeles(ATwips(lblProveedor->x() + lblProveedor->width()) + margenTwips), APixeles(AltoControl));
    m_ajustando = false;
}

void ProveedorHabitual::UserControl_Resize() {
    AjustarAncho(120);
}

void ProveedorHabitual::resizeEvent(QResizeEvent *event) {
    MarcoBusqueda::resizeEvent(event);
    // The flag keeps the resize made by AjustarAncho from starting another one, which would
    // replace the margin of 100 used by SetLabel with 120.
    if (!m_ajustando) UserControl_Resize();
}

void ProveedorHabitual::InitControl() {
    ibxProveedor->Vaciar();
    lblProveedor->setText(QString());
    lblProveedor->adjustSize();
    m_barato = false;
    // Otherwise Validated would go on reporting a failure from before the reset.
    m_falla.clear();
}

void ProveedorHabitual::ibxProveedor_OnValidated() {
    // The name and the id come from the row the number found: two suppliers may share a name.
    m_falla.clear();
    // The number is compared as a quoted text, and the company is read from the session at each
    // lookup.
    const QString sentencia =
        QStringLiteral("SELECT IdCliente, Nombre FROM Clientes WHERE Tipo = 'P' AND Empresa = ") +
        consultas::numero(mMainTramvale::Sesion().EmpresaActual) + QStringLiteral(" AND Numero = ") +
        platform::db::SqlQuote::text(ibxProveedor->Text());
    try {
        consultas::Consulta proveedor(sentencia);
        if (proveedor.vacia()) {
            lblProveedor->setText(NoEncontrado);
            m_tag = QStringLiteral("-1");
        } else {
            // A Null name is shown as blank, but the row still counts as found and its id is kept.
            lblProveedor->setText(
                basFuncionesCompartidas::NullDefault(proveedor.valor(QStringLiteral("Nombre")), QString()));
            m_tag = QString::number(platform::CLng(proveedor.valor(QStringLiteral("IdCliente"))));
        }
    } catch (const platform::VbError &error) {
        // A lookup that cannot run chooses no supplier; Validated tells the database's own words,
        // not that the supplier does not exist.
        platform::ErrorState::set(error);
        lblProveedor->setText(NoSePudoBuscar);
        // "0" marks a failed lookup and "-1" a number without a supplier; GetSQL writes either
        // into its condition as it stands.
        m_tag = QStringLiteral("0");
        m_falla = NoSePudoBuscar + QStringLiteral(": ") + error.description();
    }
    lblProveedor->adjustSize();
    UserControl_Resize();
}

bool ProveedorHabitual::Validated() {
    // Shows the message and returns false, so each check below can warn and reject in one
    // statement.
    const auto avisar = [](const QString &texto, int estilo) {
        consultas::RestaurarPuntero();
        mMainTramvale::MsgBoxTraducido(texto, estilo, QString());
        return false;
    };
    if (ibxProveedor->Text().isEmpty())
        return avisar(QStringLiteral("Ingrese un Proveedor"), platform::MsgStyle::Information);
    // Tested after the empty box and before "not found", so a database failure is reported with
    // its own description.
    if (!m_falla.isEmpty()) return avisar(m_falla, platform::MsgStyle::Exclamation);
    // "Not found" is recognised by the label's text, so the lookup and this test must share the
    // same constant.
    if (lblProveedor->text() == NoEncontrado) return avisar(NoEncontrado, platform::MsgStyle::Exclamation);
    return true;
}

// Both prefixes get their dot in the caller's variables, but only the second is used in the
// condition. With "pc" and the id 57 the result is " AND pc.ProveedorCalculo = 57".
QString ProveedorHabitual::GetSQL(QString &ProductosPrefix, QString &ProductoCombPrefix) const {
    if (!ProductosPrefix.endsWith(QLatin1Char('.'))) ProductosPrefix += QLatin1Char('.');
    if (!ProductoCombPrefix.endsWith(QLatin1Char('.'))) ProductoCombPrefix += QLatin1Char('.');
    // Before any validation no supplier is chosen: the condition matches none rather than breaking
    // the host's statement.
    return QStringLiteral(" AND ") + ProductoCombPrefix + QStringLiteral("ProveedorCalculo = ") +
           (m_tag.isEmpty() ? QStringLiteral("-1") : m_tag);
}

// The prefix serves as the table's alias: "pp" gives "ProductosProveedores pp". When it equals the
// table's name no alias is added.
QString ProveedorHabitual::GetFromSQL(QString &ProveedoresPrefix) const {
    const QString tabla = QStringLiteral("ProductosProveedores");
    return ProveedoresPrefix == tabla ? tabla : tabla + QLatin1Char(' ') + ProveedoresPrefix;
}

void ProveedorHabitual::PintarPartes(const QColor &color) {
    ibxProveedor->SetBackColor(color);
    selectors::PintarFondo(lblProveedor, color);
}

// Only the colour is read here, without the base's other three settings. Unlike in the base, a
// colour that is not stored sets the default button colour instead of keeping the present one.
void ProveedorHabitual::ReadProperties(const controls::PropertyBag &bag) {
    try {
        SetBackColor(bag.ReadColor(QStringLiteral("BackColor"), selectors::CaraDeBoton()));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

void ProveedorHabitual::WriteProperties(controls::PropertyBag &bag) const {
    // The default given here must match the one in ReadProperties, so that a colour left out when
    // writing comes back the same.
    bag.WriteProperty(QStringLiteral("BackColor"), BackColor(), selectors::CaraDeBoton());
}
