/*
 * Builds the condition that limits a query to all customers or suppliers, or to a range of their
 * numbers, and shows the name behind each end of the range. The two options drive the state of the
 * range boxes through ElegirOpcion. An end can be typed, which looks the name up on leaving the
 * box, or picked through Buscar, which fills the box and then does the same lookup. GetSQL reads
 * the option, the boxes, the kind and the advanced dialog at the moment it is called, so nothing
 * has to be confirmed beforehand.
 */
#include "selectors/Clientes.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "controls/InputBox.h"
#include "controls/Twips.h"
#include "controls/basVornCommon.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/frmClientesBusquedaAvanzada.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

using controls::APixeles;
using platform::db::SqlQuote::text;

namespace {

// Takes the four values in twips, the unit of all the layout numbers here.
QRect EnPixeles(int x, int y, int w, int h) {
    return {APixeles(x), APixeles(y), APixeles(w), APixeles(h)};
}

// A failure inside a control's event is shown, never thrown into Qt.
template <typename F>
void Atrapar(F &&accion) {
    // VbError is the one type caught; any other exception passes on to the caller.
    try {
        accion();
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        mMainTramvale::MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
    }
}

}  // namespace

Clientes::Clientes(QWidget *parent)
    : QWidget(parent),
      optBetweenCliente{new QRadioButton(this), new QRadioButton(this)},
      fraClientes(new QGroupBox(this)),
      cmdAvanzada(new QPushButton(QStringLiteral("Busqueda Avanzada..."), this)),
      BusquedaAvanzada(new frmClientesBusquedaAvanzada(this)) {
    setObjectName(QStringLiteral("Clientes"));
    fraClientes->setObjectName(QStringLiteral("fraClientes"));
    cmdAvanzada->setObjectName(QStringLiteral("cmdAvanzada"));
    optBetweenCliente[0]->setGeometry(EnPixeles(120, 60, 2700, 255));
    optBetweenCliente[1]->setGeometry(EnPixeles(3000, 60, 2700, 255));
    fraClientes->setGeometry(EnPixeles(0, 300, 8340, 975));
    const char *captions[] = {"Desde", "Hasta"};
    QFont negrita = font();
    negrita.setBold(true);
    // Index 0 is the lower end and 1 the upper in every array, and GetSQL relies on that order.
    // The second row sits 360 twips below the first, so the boxes are at 240 and 600.
    for (int i = 0; i < 2; ++i) {
        optBetweenCliente[i]->setObjectName(QStringLiteral("optBetweenCliente_%1").arg(i));
        auto *caja = new InputBox(fraClientes);
        caja->setObjectName(QStringLiteral("ibxClientes_%1").arg(i));
        caja->setGeometry(EnPixeles(120, 240 + 360 * i, 2400, 315));
        caja->SetTipo(TipoTexto);
        caja->SetCaption(QString::fromLatin1(captions[i]));
        caja->SetTextLeft(600);
        ibxClientes[i] = caja;
        auto *boton = new QToolButton(fraClientes);
        boton->setObjectName(QStringLiteral("cmdFind_%1").arg(i));
        boton->setGeometry(EnPixeles(2580, 248 + 360 * i, 300, 300));
        boton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        boton->setIconSize(QSize(16, 16));
        boton->setAutoRaise(true);
        cmdFind[i] = boton;
        auto *etiqueta = new QLabel(fraClientes);
        etiqueta->setObjectName(QStringLiteral("lblClientes_%1").arg(i));
        etiqueta->setGeometry(EnPixeles(2970, 285 + 360 * i, 5250, 225));
        etiqueta->setFont(negrita);
        lblClientes[i] = etiqueta;
        connect(boton, &QToolButton::clicked, this, [this, i] { Buscar(i); });
        connect(caja, &InputBox::KeyF1, this, [this, i] { Buscar(i); });
        connect(caja, &InputBox::DobleClick, this, [this, i] { Buscar(i); });
        // MostrarNombre does not catch its own failures as Buscar does, so the wrapper is needed
        // here.
        connect(caja, &InputBox::LostFocus, this, [this, i] { Atrapar([&] { MostrarNombre(i); }); });
        // Qt emits clicked for the user's action and not for setChecked, so the setChecked inside
        // ElegirOpcion does not start it again.
        connect(optBetweenCliente[i], &QRadioButton::clicked, this, [this, i] { ElegirOpcion(i); });
    }
    cmdAvanzada->setGeometry(EnPixeles(120, 1335, 2400, 375));
    connect(cmdAvanzada, &QPushButton::clicked, this, &Clientes::MostrarAvanzada);
    BusquedaAvanzada->hide();
    // Gives the options the customer captions to begin with. The kind stays empty until the host
    // sets one, and the searches and GetSQL compare Tipo with whatever is stored.
    SetTipoCliente(QString());
    optBetweenCliente[0]->setChecked(true);
    ElegirOpcion(0);
    resize(APixeles(8340), APixeles(1740));
}

void Clientes::SetTipoCliente(const QString &value) {
    m_tipoCliente = value;
    const bool proveedores = value == QLatin1String("P");
    optBetweenCliente[0]->setText(proveedores ? QStringLiteral("Todos los Proveedores")
                                              : QStringLiteral("Todos los Clientes"));
    optBetweenCliente[1]->setText(proveedores ? QStringLiteral("Seleccionar Proveedor")
                                              : QStringLiteral("Seleccionar Cliente"));
}

// Index must be 0 or 1, as the arrays are not bounds-checked. Option 0 empties both ends and their
// names, so a range does not survive a switch to all and back; option 1 leaves the texts alone and
// enables the boxes.
void Clientes::ElegirOpcion(int Index) {
    optBetweenCliente[size_t(Index)]->setChecked(true);
    const bool rango = Index == 1;
    for (int i = 0; i < 2; ++i) {
        if (!rango) {
            ibxClientes[i]->SetText(QString());
            lblClientes[i]->clear();
        }
        ibxClientes[i]->SetEnabled(rango);
    }
    // Qt disables a widget's children along with it, and this is what blocks the find buttons; the
    // boxes were also switched one by one above.
    fraClientes->setEnabled(rango);
}

// Shared by Buscar and MostrarNombre, so a number picked in the search is looked up again under
// the same company and kind.
QString Clientes::CondicionBusqueda() const {
    return QStringLiteral("Empresa= ") + consultas::numero(mMainTramvale::Sesion().EmpresaActual) +
           QStringLiteral(" AND Tipo = ") + text(m_tipoCliente);
}

void Clientes::Buscar(int Index) {
    Atrapar([&] {
        const QString numero = basVornCommon::AbrirBusqueda(
            QStringLiteral("SELECT Numero, Nombre FROM Clientes"), CondicionBusqueda(),
            QStringLiteral("Numero"), QStringLiteral("Nombre"), QStringLiteral("Nombre"));
        // The box takes whatever the search returned. The name is then refreshed directly, without
        // waiting for the user to leave the box.
        ibxClientes[size_t(Index)]->SetText(numero);
        MostrarNombre(Index);
    });
}

void Clientes::MostrarNombre(int Index) {
    // No row and a null name both leave the label empty. The number stays in the box, and GetSQL
    // uses it whether or not a row has it.
    consultas::Consulta nombre(QStringLiteral("SELECT Nombre FROM Clientes WHERE ") + CondicionBusqueda() +
                               QStringLiteral(" AND Numero = ") + text(ibxClientes[size_t(Index)]->Text()));
    lblClientes[size_t(Index)]->setText(
        nombre.vacia()
            ? QString()
            : basFuncionesCompartidas::NullDefault(nombre.valor(QStringLiteral("Nombre")), QString()));
}

void Clientes::MostrarAvanzada() {
    BusquedaAvanzada->exec();
}

// With an empty prefix and the first option the result is 1=1 AND Clientes.Tipo = followed by the
// quoted kind, a blank and the advanced criteria. The 1=1 gives the first AND something to follow.
// A range includes both its ends.
QString Clientes::GetSQL(QString &ClientesPrefix) const {
    if (ClientesPrefix.isEmpty()) ClientesPrefix = QStringLiteral("Clientes");
    // A prefix the caller already completed keeps its one point.
    if (!ClientesPrefix.endsWith(QLatin1Char('.'))) ClientesPrefix += QLatin1Char('.');
    const QString &p = ClientesPrefix;
    const QString rango = optBetweenCliente[1]->isChecked()
                              ? QStringLiteral(" (") + p + QStringLiteral("Numero >= ") +
                                    text(ibxClientes[0]->Text()) + QStringLiteral(" AND ") + p +
                                    QStringLiteral("Numero <= ") + text(ibxClientes[1]->Text()) +
                                    QStringLiteral(") ")
                              : QStringLiteral("1=1");
    // The dialog gets a copy, so nothing it does to the prefix reaches the caller's string.
    QString prefijo = p;
    return rango + QStringLiteral(" AND ") + p + QStringLiteral("Tipo =") + text(m_tipoCliente) +
           QLatin1Char(' ') + BusquedaAvanzada->GetSQL(prefijo);
}
