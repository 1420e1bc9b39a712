/*
 * Drives a dialog that lists additional fields as radio buttons on a tall panel, which scrolls
 * behind a shorter container. SetClass hands over the object that does the data work and triggers
 * CargarComodines, which reads the fields, lays out one option for each and sizes the scroll bar.
 * Option widgets are reused from one fill to the next, so surplus ones stay in optComodin, hidden.
 * Add, delete and rename go through that same object and end in a fresh fill, so an index into
 * optComodin means the same field only until then.
 */
#include "selectors/frmComodines.h"

#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/basVornCommonTraduccion.h"
#include "common/mMainTramvaleInterfaz.h"
#include "controls/Twips.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/clsComodines.h"
#include "session/EstadoSesion.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using controls::APixeles;

namespace {

QRect EnPixeles(int x, int y, int w, int h) {
    return {APixeles(x), APixeles(y), APixeles(w), APixeles(h)};
}

constexpr int ArribaPrimera = 120, AltoOpcion = 255, Separacion = 120, AltoVisible = 4695, AltoPanel = 50000;
constexpr std::int32_t PasoBarra = 630;
// The id and the untouched name travel on each option as dynamic properties, because the visible
// text has its ampersands doubled: a field "A&B" gets the text "A&&B".
const char *const PropiedadId = "idComodin";
const char *const PropiedadNombre = "nombreComodin";

}  // namespace

frmComodines::frmComodines(QWidget *parent)
    : QDialog(parent),
      lblTabla(new QLabel(QStringLiteral("Tabla :"), this)),
      txtTabla(new QLineEdit(this)),
      Frame1(new QGroupBox(this)),
      picContainer(new QWidget(Frame1)),
      picComodines(new QWidget(picContainer)),
      VScroll(new QScrollBar(Qt::Vertical, this)),
      cmdActions{new QPushButton(QStringLiteral("&Agregar"), this),
                 new QPushButton(QStringLiteral("&Eliminar"), this),
                 new QPushButton(QStringLiteral("&Modificar"), this),
                 new QPushButton(QStringLiteral("&Salir"), this)} {
    setObjectName(QStringLiteral("frmComodines"));
    setWindowTitle(QStringLiteral("Campos Adicionales"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(APixeles(5565), APixeles(6075));
    lblTabla->setObjectName(QStringLiteral("lblTabla"));
    txtTabla->setObjectName(QStringLiteral("txtTabla"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picComodines->setObjectName(QStringLiteral("picComodines"));
    VScroll->setObjectName(QStringLiteral("VScroll"));
    lblTabla->setGeometry(EnPixeles(120, 135, 615, 255));
    txtTabla->setGeometry(EnPixeles(840, 120, 4335, 285));
    txtTabla->setReadOnly(true);
    txtTabla->setFrame(false);
    txtTabla->setStyleSheet(QStringLiteral("background: palette(button);"));
    Frame1->setGeometry(EnPixeles(0, 360, 5295, 5175));
    Frame1->setFlat(true);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    // The container clips its child: only 4695 twips of the much taller panel show, and scrolling
    // gives the panel a negative top inside it.
    picContainer->setGeometry(EnPixeles(120, 240, 5175, AltoVisible));
    picComodines->setGeometry(EnPixeles(0, 0, 4815, AltoPanel));
    VScroll->setGeometry(EnPixeles(5310, 600, 255, 4700));
    VScroll->setRange(0, 0);
    connect(VScroll, &QScrollBar::valueChanged, this, &frmComodines::VScroll_Change);
    const int izquierdas[] = {120, 1440, 2760, 4080};
    for (int i = 0; i < 4; ++i) {
        cmdActions[i]->setObjectName(QStringLiteral("cmdActions_%1").arg(i));
        cmdActions[i]->setGeometry(EnPixeles(izquierdas[i], 5640, 1215, 375));
        // Without this, Enter could press one of these buttons, since push buttons in a QDialog
        // are auto-default.
        cmdActions[i]->setAutoDefault(false);
        connect(cmdActions[i], &QPushButton::clicked, this, [this, i] { cmdActions_Click(i); });
    }
    basFuncionesCompartidasADO::CentrarFormulario(this);
    basVornCommon::TraducirFormulario(this);
}

QString frmComodines::Table() const {
    return txtTabla->text();
}

void frmComodines::SetTable(const QString &value) {
    txtTabla->setText(value.toUpper());
}

// With null, the options already listed stay, but the add, delete and rename buttons then do
// nothing.
void frmComodines::SetClass(clsComodines *value) {
    m_class = value;
    if (m_class) CargarComodines();
}

std::int32_t frmComodines::IdDe(const QRadioButton *opcion) {
    return opcion->property(PropiedadId).toInt();
}

QString frmComodines::NombreDe(const QRadioButton *opcion) {
    return opcion->property(PropiedadNombre).toString();
}

// Grows the pool up to the index asked for and never shrinks it; `indice` must not be negative.
// New options start hidden, and the caller places and shows them. The panel is their parent and
// deletes them.
QRadioButton *frmComodines::Opcion(int indice) {
    while (int(optComodin.size()) <= indice) {
        auto *opcion = new QRadioButton(picComodines);
        opcion->setObjectName(QStringLiteral("optComodin_%1").arg(optComodin.size()));
        opcion->setGeometry(EnPixeles(120, ArribaPrimera, 4575, AltoOpcion));
        opcion->hide();
        optComodin.push_back(opcion);
    }
    return optComodin[size_t(indice)];
}

void frmComodines::CargarComodines() {
    if (!m_class) return;
    std::vector<std::int32_t> ids;
    QStringList nombres, obligatorios, modificables;
    std::int32_t cantidad = 0;
    m_class->GetComodines(ids, nombres, cantidad, obligatorios, modificables);
    platform::ErrorState::clear();  // the fill passes over what fails; the rows read are listed
    // The count reported by the call is replaced by the length of the shorter list, so ids[i] and
    // nombres[i] both exist for each i below it.
    cantidad = std::int32_t(std::min(ids.size(), size_t(nombres.size())));
    if (!optComodin.empty()) optComodin.front()->hide();
    for (int i = 0; i < cantidad; ++i) {
        QRadioButton *opcion = Opcion(i);
        // 375 twips apart, computed in 32 bits: no number of fields overflows the position.
        const std::int32_t arriba = ArribaPrimera + i * (AltoOpcion + Separacion);
        opcion->setGeometry(EnPixeles(120, arriba, 4575, AltoOpcion));
        opcion->setProperty(PropiedadId, ids[size_t(i)]);
        opcion->setProperty(PropiedadNombre, nombres[i]);
        // "&" is shown as it is typed, not taken as a shortcut mark.
        opcion->setText(QString(nombres[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        opcion->show();
        opcion->raise();
    }
    // When a fill of three fields follows one of five, options 3 and 4 are hidden here.
    for (size_t i = size_t(cantidad); i < optComodin.size(); ++i) optComodin[i]->hide();
    // The bar reaches just far enough to bring the last option into view, and the panel is tall
    // enough to hold it: past its designed height the later options would be cut away.
    const std::int32_t abajo =
        cantidad == 0 ? 0 : ArribaPrimera + (cantidad - 1) * (AltoOpcion + Separacion) + AltoOpcion;
    // The panel outgrows its 50000 twips from the 134th field on.
    picComodines->resize(picComodines->width(), APixeles(std::max(AltoPanel, abajo + Separacion)));
    // The steps are rounded up: 20 fields end at 7500 twips, 7620 with the gap, which is 2925 more
    // than fits, so the bar gets 5 steps (3150 twips). Up to 12 fields need none.
    const std::int32_t sobrante = std::max<std::int32_t>(0, abajo + Separacion - AltoVisible);
    VScroll->setRange(0, (sobrante + PasoBarra - 1) / PasoBarra);
    VScroll->setValue(0);
    // setValue emits valueChanged only when the value differs, so the panel is also placed
    // explicitly.
    VScroll_Change();
    if (!optComodin.empty() && !optComodin.front()->isHidden()) optComodin.front()->setChecked(true);
}

// Tests isHidden rather than isVisible, so it also works before the dialog itself is shown. A
// hidden option still checked from an earlier fill does not count.
int frmComodines::ComodinSeleccionado() const {
    for (size_t i = 0; i < optComodin.size(); ++i)
        if (!optComodin[i]->isHidden() && optComodin[i]->isChecked()) return int(i);
    return -1;
}

void frmComodines::VScroll_Change() {
    const std::int32_t arriba = -PasoBarra * VScroll->value();
    picComodines->move(0, APixeles(arriba));
}

void frmComodines::cmdActions_Click(int Index) {
    // Closing comes before the check on m_class, so it works without one.
    if (Index == 3) {
        close();
        return;
    }
    if (!m_class) return;
    const std::int32_t empresa = mMainTramvale::Sesion().EmpresaActual;
    const int elegido = ComodinSeleccionado();
    switch (Index) {
        case 0:
            m_class->ComodinAdd(m_class->ShowAddDialog(), std::int16_t(empresa));
            break;
        case 1:
            if (mMainTramvale::Confirmar(QStringLiteral("¿ Confirma ?")) && elegido >= 0)
                m_class->ComodinDelete(IdDe(optComodin[size_t(elegido)]));
            break;
        case 2:
            if (elegido >= 0) {
                const QRadioButton *opcion = optComodin[size_t(elegido)];
                m_class->ComodinEdit(IdDe(opcion), m_class->ShowEditDialog(IdDe(opcion), NombreDe(opcion)),
                                     empresa);
            }
            break;
        default:
            break;
    }
    // The list is filled again even when nothing was changed, and the choice returns to the first
    // field.
    CargarComodines();
}
