/*
 * Keeps the three swatch colours and paints them onto the open report. LeerColores loads them from
 * the local settings into m_colores, a click on a swatch changes one in memory, GuardarColores
 * writes them back and AplicarColores puts them on the report's sections. One index ties together
 * kMuestras, m_colores and Label4, so their order must change together. The labels must exist
 * before a colour is set, because setting one repaints its swatch.
 */
#include "controls/ColorVb.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "printing/CR10.h"
#include "session/mMainTramvaleIni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace ErrorState = platform::ErrorState;

namespace {

// A settings key and the colour used when that key is absent or does not hold a number.
struct Muestra {
    const char *clave;
    long porDefecto;
};

// By swatch index: title, subtitle, header.
constexpr Muestra kMuestras[] = {
    {"CR10_Colorear_ColorTitulo", 16744703},
    {"CR10_Colorear_ColorSubTitulo", ColorVb::kCaraBoton},
    {"CR10_Colorear_ColorEncabezado", ColorVb::kCaraBoton},
};
constexpr int kTitulo = 0, kSubtitulo = 1, kEncabezado = 2;

// Each section by itself: a report without one of them is no error to the user.
void pintarSeccion(platform::report::Informe &informe, const char *seccion, long color) {
    try {
        informe.seccion(QLatin1String(seccion)).fondo = ColorVb::AColor(color);
    } catch (const platform::VbError &e) {
        // The caller clears this afterwards, so a missing section leaves no trace once
        // AplicarColores returns.
        ErrorState::set(e);
    }
}

}  // namespace

void CR10::setColorMuestra(int indice, long color) {
    m_colores[std::size_t(indice)] = color;
    mostrarMuestra(indice);
}

void CR10::mostrarMuestra(int indice) {
    QLabel *muestra = Label4[std::size_t(indice)];
    QPalette paleta = muestra->palette();
    paleta.setColor(QPalette::Window, ColorVb::AColor(m_colores[std::size_t(indice)]));
    muestra->setPalette(paleta);
}

// The inverse of the mapping in Form_Load; both must agree or the box would come back in another
// state.
int CR10::EstadoColorear() const {
    switch (chkColorear->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void CR10::LeerColores() {
    for (int i = 0; i < 3; ++i) {
        const Muestra &m = kMuestras[i];
        const QString texto =
            mMainTramvale::LeerIniLocal(QLatin1String(m.clave), QString::number(m.porDefecto));
        bool ok = false;
        const long valor = texto.trimmed().toLong(&ok);
        // Text that is not a whole number falls back to the default: " 255 " is trimmed and read
        // as 255, while "abc" or an empty text gives the title 16744703.
        setColorMuestra(i, ok ? valor : m.porDefecto);
    }
}

// Stores the swatches only when the box is fully ticked; unticked or greyed stores white for all
// three. m_colores is left alone, so the open window keeps its colours and a window created later
// reads white.
void CR10::GuardarColores() {
    const bool colorear = chkColorear->checkState() == Qt::Checked;
    const mMainTramvale::GrupoEscriturasIni grupo;
    for (int i = 0; i < 3; ++i)
        mMainTramvale::EscribirIniLocal(
            QLatin1String(kMuestras[i].clave),
            QString::number(colorear ? m_colores[std::size_t(i)] : ColorVb::kBlanco));
}

void CR10::AplicarColores() {
    // Colorear is the caller's switch for the whole step, separate from the chkColorear box, which
    // only decides on the title box below.
    if (!Colorear || !m_Report) return;
    // Its own failures are cleared; one the request left before it stays.
    const bool habiaError = ErrorState::isSet();
    // Read before any painting, since a missing section overwrites the shared error state. If the
    // request had left error 5, it is 5 again at the end, whatever the painting recorded.
    const long numero = ErrorState::number();
    const QString descripcion = ErrorState::description();
    if (chkColorear->checkState() == Qt::Checked) {
        try {
            m_Report->agregarCaja(QStringLiteral("PageHeaderSection1"), 10, 10, m_Report->anchoSeccion(), 500,
                                  ColorVb::AColor(m_colores[kTitulo]));
        } catch (const platform::VbError &e) {
            ErrorState::set(e);
        }
    }
    // The header colour serves the first page header and both report footers; the subtitle colour
    // serves only the second page header.
    pintarSeccion(*m_Report, "PageHeaderSection1", m_colores[kEncabezado]);
    pintarSeccion(*m_Report, "PageHeaderSection2", m_colores[kSubtitulo]);
    pintarSeccion(*m_Report, "ReportFooterSection1", m_colores[kEncabezado]);
    pintarSeccion(*m_Report, "ReportFooterSection2", m_colores[kEncabezado]);
    ErrorState::clear();
    if (habiaError) ErrorState::set(numero, descripcion);
}

// Cancelling leaves the swatch as it was. A chosen colour changes memory and the swatch only; the
// report and the settings get it through cmdAplicarOrien_Click.
void CR10::Label4_Click(int indice) {
    // The dialog starts from no colour: it is not preset with the swatch's.
    if (const auto color = platform::Dialogs().chooseColor(QColor(), QStringLiteral("Seleccionar color")))
        setColorMuestra(indice, ColorVb::DeColor(*color));
}

bool CR10::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 3; ++i)
            if (objeto == Label4[std::size_t(i)]) {
                Label4_Click(i);
                // Stops the release here; all other events go on to QDialog.
                return true;
            }
    return QDialog::eventFilter(objeto, evento);
}

void CR10::CargarEstilos() {
    static const std::pair<const char *, int> estilos[] = {
        {"crRFDropTableStyle", 4},
        {"crRFExecutiveLeadingBreakStyle", 5},
        {"crRFExecutiveTrailingBreakStyle", 6},
        {"crRFLeadingBreakStyle", 1},
        {"crRFMartoonTealBoxStyle", 9},
        {"crRFRedBlueBorderStyle", 8},
        {"crRFShadingStyle", 7},
        {"crRFStandardStyle ", 0},
        {"crRFTableStyle", 3},
        {"crRFTrailingBreakStyle", 2},
    };
    cboStyle->clear();
    // The codes do not follow the list order, so each travels as its item's data and not as its
    // position.
    for (const auto &[texto, codigo] : estilos) cboStyle->addItem(QLatin1String(texto), codigo);
    // Position 7, counting from 0, is the standard style, whose code is 0.
    cboStyle->setCurrentIndex(7);
}
