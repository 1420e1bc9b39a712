/*
 * Lets the user narrow a customer search by province, activity, active state and country, and
 * turns the choices into SQL conditions. The constructor builds the dialog and fills the country
 * list, which showEvent reads again at each showing. GetSQL reads the controls directly, whichever
 * button closed the window, so a caller that wants to honour a cancel must look at the dialog's
 * result. Database errors are caught here: a failed country read is reported in a message, and a
 * failure in GetSQL yields the conditions gathered so far.
 */
#include "selectors/frmClientesBusquedaAvanzada.h"

#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/basVornCommonTraduccion.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/Actividad.h"
#include "selectors/Provincias.h"
#include "session/MsgBoxTraducido.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int Activo = 0, Inactivo = 1;

QString Numero(std::int32_t valor) {
    return QString::number(valor);
}

}  // namespace

// Members are built in the order the class declares them, so Frame1 must be declared before
// optActivo, and Frame2 before Label1 and cboPais, which take them as parents. Sharing Frame1 also
// makes the three radio buttons exclude one another.
frmClientesBusquedaAvanzada::frmClientesBusquedaAvanzada(QWidget *parent)
    : QDialog(parent),
      Provincias1(new Provincias(this)),
      Actividad1(new Actividad(this)),
      Frame1(new QGroupBox(this)),
      optActivo{new QRadioButton(QStringLiteral("Activo"), Frame1),
                new QRadioButton(QStringLiteral("Inactivo"), Frame1),
                new QRadioButton(QStringLiteral("Todos"), Frame1)},
      Frame2(new QGroupBox(this)),
      Label1(new QLabel(QStringLiteral("País:"), Frame2)),
      cboPais(new QComboBox(Frame2)),
      cmdAceptar(new QToolButton(this)),
      cmdSalir(new QToolButton(this)) {
    setObjectName(QStringLiteral("frmClientesBusquedaAvanzada"));
    setWindowTitle(QStringLiteral("Busqueda Avanzada"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Provincias1->setObjectName(QStringLiteral("Provincias1"));
    Actividad1->setObjectName(QStringLiteral("Actividad1"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cboPais->setObjectName(QStringLiteral("cboPais"));
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    for (int i = 0; i < 3; ++i) optActivo[i]->setObjectName(QStringLiteral("optActivo_%1").arg(i));

    auto *estados = new QHBoxLayout(Frame1);
    for (QRadioButton *opcion : optActivo) estados->addWidget(opcion);
    auto *pais = new QHBoxLayout(Frame2);
    pais->addWidget(Label1);
    pais->addWidget(cboPais, 1);
    cboPais->setMinimumWidth(200);

    cmdAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdAceptar->setToolTip(QStringLiteral("Aceptar"));
    cmdAceptar->setIconSize(QSize(24, 24));
    cmdSalir->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdSalir->setToolTip(QStringLiteral("Salir"));
    cmdSalir->setIconSize(QSize(24, 24));
    // Both only hide the window: the choices stay for the next showing and for GetSQL.
    connect(cmdAceptar, &QToolButton::clicked, this, &QDialog::accept);
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::reject);

    // Both controls are laid out at their design size and give the layout no size of their own.
    Actividad1->SetVisibleEnPantalla(true);
    Provincias1->setMinimumSize(Provincias1->size());
    Actividad1->setMinimumSize(Actividad1->size());
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(Provincias1);
    columna->addWidget(Actividad1);
    columna->addWidget(Frame1);
    columna->addWidget(Frame2);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdSalir);
    columna->addLayout(botones);
    // Ties the dialog to the layout's size hint, so it follows its contents and the user cannot
    // resize it.
    columna->setSizeConstraint(QLayout::SetFixedSize);

    basFuncionesCompartidasADO::CentrarFormulario(this);
    LlenarPaises();
    basVornCommon::TraducirFormulario(this);
}

void frmClientesBusquedaAvanzada::LlenarPaises() {
    cboPais->clear();
    // Declared outside the try so that the closing call at the end is reached with the same
    // recordset whether or not the read failed.
    std::unique_ptr<platform::db::Recordset> rs;
    try {
        rs = std::make_unique<platform::db::Recordset>();
        rs->open(
            QStringLiteral("SELECT Tabla,Estado,Valor FROM xEstados WHERE TABLA='PAISES' ORDER BY Valor"),
            data::ConexionPrincipalAbierta());
        for (; !rs->EOF_(); rs->moveNext()) {
            // The text is what the user sees; Estado travels as the item's data and is the number
            // GetSQL compares with idPais. A null Valor gives an entry with empty text. Entries
            // added before a failure stay in the list.
            cboPais->addItem(
                basFuncionesCompartidas::NullDefault(rs->value(QStringLiteral("Valor")), QString()),
                static_cast<std::int32_t>(rs->value(QStringLiteral("Estado")).toLongLong()));
        }
    } catch (const platform::VbError &error) {
        // The filter stays usable without countries.
        platform::ErrorState::clear();
        mMainTramvale::MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
    }
    // Qt makes the first item added to an empty combo current, so without this the first country
    // would filter the search though nobody chose it.
    cboPais->setCurrentIndex(-1);
    basFuncionesCompartidasADO::CerrarRecordset(rs);
}

void frmClientesBusquedaAvanzada::showEvent(QShowEvent *event) {
    // Refilling also drops the chosen country, so GetSQL has to be called before the window is
    // shown again; the other choices are not touched here.
    LlenarPaises();
    QDialog::showEvent(event);
}

// Each condition starts with " AND ", so the result can only follow an existing condition, and it
// is empty when nothing is chosen. Province 5 and country 3 with a blank prefix give " AND
// Clientes.Provincia = 5 AND Clientes.idPais = 3".
QString frmClientesBusquedaAvanzada::GetSQL(QString &Prefijo) const {
    // The default is written back into the caller's string. A prefix of the caller's own must end
    // with its dot, since column names are appended directly.
    if (Prefijo.trimmed().isEmpty()) Prefijo = QStringLiteral("Clientes.");
    QString sql;
    try {
        const std::int32_t provincia = Provincias1->IdProvincia();
        if (provincia > 0)
            sql += QStringLiteral(" AND ") + Prefijo + QStringLiteral("Provincia = ") + Numero(provincia);
        if (Actividad1->IdActividad() > 0)
            sql += QStringLiteral(" AND ") + Prefijo + QStringLiteral("idActividad = ") +
                   Numero(Actividad1->IdActividad());
        // A null Activo satisfies neither comparison in SQL, so such customers appear only when no
        // state condition is added.
        if (optActivo[Activo]->isChecked())
            sql += QStringLiteral(" AND ") + Prefijo + QStringLiteral("Activo = 'A' ");
        else if (optActivo[Inactivo]->isChecked())
            sql += QStringLiteral(" AND ") + Prefijo + QStringLiteral("Activo <> 'A' ");
        // No country is selected, so the conditions built above are already the whole result.
        if (cboPais->currentIndex() < 0) return sql;
        const std::int32_t pais = cboPais->currentData().toInt();
        if (pais > 0) sql += QStringLiteral(" AND ") + Prefijo + QStringLiteral("idPais = ") + Numero(pais);
    } catch (const platform::VbError &) {
        // The conditions appended before the error are kept and returned, which makes the search
        // wider instead of stopping it.
        platform::ErrorState::clear();
    }
    return sql;
}
