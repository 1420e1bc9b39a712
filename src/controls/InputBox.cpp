/*
 * Combines a label with two line edits in the same place, of which one is in use: mskData, with a
 * date mask, for TipoFecha, and txtData for the other types. CajaActiva makes that choice. Key
 * events of both boxes go through eventFilter to FiltrarEventoCaja, which emits the control's
 * signals, starts searches and focus moves, and decides whether the box may type the character.
 * Leaving txtData runs AlSalir, which tidies decimals and hands out a validation statement. Set
 * the type first, because several setters act on the active box or refuse dates.
 */
#include "controls/InputBox.h"

#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "controls/PropertyBag.h"
#include "controls/TeclasVb.h"
#include "controls/Twips.h"
#include "controls/basVornCommon.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

using namespace controls;
namespace Tecla = controls::TeclasVb;

namespace {

const QString NombreControl = QStringLiteral("InputBox");
constexpr double TextLeftInicial = 840;
// The character after the semicolon fills the unused places, so an empty box displays "__/__/__".
const QString MascaraFecha = QStringLiteral("99/99/99;_");

QColor CaraDeBoton() {
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace

InputBox::InputBox(QWidget *parent) : QWidget(parent) {
    lblData = new QLabel(QStringLiteral("Label1"), this);
    lblData->move(APixeles(5), APixeles(60));
    lblData->adjustSize();
    txtData = new QLineEdit(this);
    mskData = new QLineEdit(this);
    mskData->setInputMask(MascaraFecha);
    mskData->hide();
    cmdFind = new QToolButton(this);
    cmdFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdFind->setGeometry(APixeles(1845), 0, APixeles(300), APixeles(300));
    cmdFind->hide();
    // A click is replayed as F1 in txtData and so takes the same path as the key. sendEvent
    // returns after delivery, which is why the event can live on the stack.
    connect(cmdFind, &QToolButton::clicked, this, [this] {
        txtData->setFocus();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(txtData, &f1);
    });
    for (QWidget *parte :
         {static_cast<QWidget *>(lblData), static_cast<QWidget *>(txtData), static_cast<QWidget *>(mskData)})
        parte->installEventFilter(this);
    setFocusProxy(txtData);
    // Without the fill, the Window colour given to SetBackColor wouldn't be painted.
    setAutoFillBackground(true);
    // Never lower than one line of text.
    setMinimumHeight(APixeles(315));
    resize(APixeles(4605), APixeles(315));

    // A newly placed field; Decimales keeps 0 until set.
    SetViewLabel(true);
    SetViewText(true);
    SetCaption(NombreControl);
    // Comes before the alignment, which SetAlignment refuses for a date field.
    SetTipo(TipoTexto);
    SetAlignment(0);
    SetBackColor(CaraDeBoton());
    SetLocked(false);
    SetTextLeft(static_cast<int>(TextLeftInicial));
}

QSize InputBox::sizeHint() const {
    return {APixeles(4605), APixeles(315)};
}

QFont InputBox::Font() const {
    return txtData->font();
}

QString InputBox::Caption() const {
    return lblData->text();
}

void InputBox::SetCaption(const QString &value) {
    lblData->setText(value);
    lblData->adjustSize();
}

QLineEdit *InputBox::CajaActiva() const {
    return m_tipo == TipoFecha ? mskData : txtData;
}

QString InputBox::Text() const {
    // displayText keeps the blanks of the mask, which text() would drop, so LeerFecha gets each
    // digit in its place.
    if (m_tipo == TipoFecha) return InputBoxReglas::LeerFecha(mskData->displayText());
    return txtData->text();
}

void InputBox::SetText(const QString &value) {
    // isEnabled also counts disabled parents, so a field inside a disabled frame ignores the
    // write. Enable the field and its containers first.
    if (!Enabled()) return;
    if (m_tipo != TipoFecha) {
        txtData->setText(value);
        return;
    }
    // Accepts an empty text or three groups of two digits or blanks: "15/03/24" and "__/__/__"
    // pass, "1/3/24" doesn't.
    static const QRegularExpression aceptable(R"(^([0-9_ ]{2}/[0-9_ ]{2}/[0-9_ ]{2})?$)");
    const QString caja = InputBoxReglas::EscribirFecha(value);
    // A refused date leaves the box as it was. Override cursors are removed first, so the message
    // doesn't appear under a wait cursor.
    if (!aceptable.match(caja).hasMatch()) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        mMainTramvale::MsgBoxTraducido(QStringLiteral("Valor de propiedad no válido"),
                                       platform::MsgStyle::Exclamation, QString());
        return;
    }
    mskData->setText(caja);
}

// The type decides how the text is read: digits and decimals are converted directly, while
// percentages go through PorcentajeEncadenado first. Text and date fields give a default Currency
// without their content being read.
platform::Currency InputBox::Porcentaje() const {
    switch (m_tipo) {
        case TipoDigitos:
        case TipoDecimal:
            return platform::CCur(txtData->text());
        case TipoPorcentajes:
            return platform::CCur(basFuncionesCompartidasADO::PorcentajeEncadenado(txtData->text(), false));
        default:
            return platform::Currency();
    }
}

void InputBox::SetAutoTextLeft(bool value) {
    m_autoTextLeft = value;
    if (value) Distribuir();
}

int InputBox::TextLeft() const {
    // Read back from the pixel position, so rounding can make it differ slightly from the value
    // given to SetTextLeft.
    return ATwips(txtData->x());
}

void InputBox::SetTextLeft(int twips) {
    // While the position is automatic, Distribuir works it out from the label and would overwrite
    // a value stored here.
    if (m_autoTextLeft) return;
    m_textLeft = twips;
    Distribuir();
}

int InputBox::TextWidth() const {
    return ATwips(txtData->width());
}

// The width follows from the control's size and the label in Distribuir, so the value is refused
// with a message.
void InputBox::SetTextWidth(int) {
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Esta Propiedad es de solo lectura."),
                                   platform::MsgStyle::Information, NombreControl);
}

void InputBox::SetTipo(int value) {
    m_tipo = value;
    mskData->setVisible(value == TipoFecha);
    txtData->setVisible(value != TipoFecha);
    setFocusProxy(CajaActiva());
    // A limit given while the field held a date was only remembered. This call applies it to
    // txtData when the type changes to another one.
    SetMaxLenght(m_maxLenght);
}

void InputBox::SetAlignment(int value) {
    // Asking for an alignment on a date shows a message, so ReadProperties checks the type before
    // calling.
    if (m_tipo == TipoFecha) {
        mMainTramvale::MsgBoxTraducido(QStringLiteral("Esta Propiedad es de solo lectura si ") +
                                           QStringLiteral("la Propiedad 'Tipo' es igual a 'Fecha'."),
                                       platform::MsgStyle::Information, NombreControl);
        return;
    }
    m_alignment = value;
    const Qt::Alignment alineacion = value == 1   ? Qt::AlignRight
                                     : value == 2 ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    txtData->setAlignment(alineacion | Qt::AlignVCenter);
}

void InputBox::SetBackColor(const QColor &value) {
    m_backColor = value;
    QPalette paleta = palette();
    // Only the surface around the boxes changes; their own background is the Base colour set by
    // ColorearCajas.
    paleta.setColor(QPalette::Window, value);
    setPalette(paleta);
}

void InputBox::SetFont(const QFont &value) {
    setFont(value);
    txtData->setFont(value);
}

bool InputBox::Enabled() const {
    return CajaActiva()->isEnabled();
}

void InputBox::SetEnabled(bool value) {
    CajaActiva()->setEnabled(value);
    if (!lblData->isHidden()) lblData->setEnabled(value);
}

void InputBox::SetLocked(bool value) {
    m_locked = value;
    txtData->setReadOnly(value);
    ColorearCajas();
}

// Both boxes are coloured whichever is in use, so a later change of type shows the right
// background at once.
void InputBox::ColorearCajas() {
    const QColor fondo = m_locked ? CaraDeBoton() : QApplication::palette().color(QPalette::Base);
    for (QLineEdit *caja : {txtData, mskData}) {
        QPalette paleta = caja->palette();
        paleta.setColor(QPalette::Base, fondo);
        caja->setPalette(paleta);
    }
}

bool InputBox::ViewLabel() const {
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // window isn't shown yet, and the layout would then leave out the label.
    return !lblData->isHidden();
}

void InputBox::SetViewLabel(bool value) {
    lblData->setVisible(value);
    // Showing the label puts the box back at 840 twips unless its position is automatic, so a
    // custom TextLeft has to be set after this call.
    if (value && !m_autoTextLeft) m_textLeft = TextLeftInicial;
    Distribuir();
}

void InputBox::SetMaxLenght(int value) {
    m_maxLenght = value;
    // Zero or less means no limit of its own and restores 32767, the usual maximum of a QLineEdit.
    if (m_tipo != TipoFecha) txtData->setMaxLength(value > 0 ? value : 32767);
}

bool InputBox::ViewText() const {
    return !CajaActiva()->isHidden();
}

void InputBox::SetViewText(bool value) {
    CajaActiva()->setVisible(value);
}

QString InputBox::PassChar() const {
    return m_tipo == TipoFecha ? QString() : m_passChar;
}

void InputBox::SetPassChar(const QString &value) {
    if (m_tipo == TipoFecha) return;
    m_passChar = value;
    // Any non-empty value turns masking on. The character drawn comes from the widget style, not
    // from the value.
    txtData->setEchoMode(value.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void InputBox::SetDecimales(int value) {
    if (m_tipo != TipoFecha) m_decimales = value;
}

// Clears the active box directly, so unlike SetText it also works while the field is disabled.
void InputBox::Vaciar() {
    if (m_tipo == TipoFecha)
        mskData->clear();
    else
        txtData->clear();
}

bool InputBox::Validated() const {
    if (m_tipo == TipoFecha) return InputBoxReglas::EsFechaValida(Text());
    return InputBoxReglas::TextoValido(m_tipo, txtData->text());
}

// A search needs the statement, both field names and the plain text type; with one of them
// missing, F1 just emits its signal.
bool InputBox::BusquedaConfigurada() const {
    return !m_browseSql.isEmpty() && !m_returnField.isEmpty() && !m_searchField.isEmpty() &&
           m_tipo == TipoTexto;
}

void InputBox::SimulateKeyF1() {
    if (!BusquedaConfigurada()) return;
    int keyCode = Tecla::F1;
    int shift = 0;
    Q_EMIT KeyDown(keyCode, shift);
    AlPresionarTecla(keyCode, shift);
}

void InputBox::SelText() {
    txtData->selectAll();
    mskData->selectAll();
}

void InputBox::AlPresionarTecla(int &KeyCode, int &) {
    if (KeyCode == Tecla::F1) {
        // While this is set AlSalir does nothing, so focus lost to a window opened by a KeyF1 slot
        // or by the search isn't taken as leaving the field.
        m_buscando = true;
        Q_EMIT KeyF1();
        if (BusquedaConfigurada()) Buscar();
        m_buscando = false;
    }
    if (KeyCode == Tecla::Enter || KeyCode == Tecla::Down) MoverFoco(txtData, false);
    if (KeyCode == Tecla::Up) MoverFoco(txtData, true);
}

void InputBox::Buscar() {
    Q_EMIT OnBrowseStart();
    if (Caption() == "Marca" || Caption() == "Actividad")
        mMainTramvale::Sesion().MostrarFiltroActividad = false;
    try {
        const QString elegido = basVornCommon::AbrirBusqueda(m_browseSql, QString(), m_returnField,
                                                             m_searchField, m_searchField, false, false);
        // An empty result leaves both the text and the focus where they were.
        if (!elegido.isEmpty()) {
            txtData->setText(elegido);
            // The posted Tab is delivered after AlPresionarTecla has cleared m_buscando, so
            // leaving the field then runs AlSalir on the chosen value.
            MoverFoco(txtData, false);
        }
    } catch (const platform::VbError &error) {
        // A key handler is the edge of the program: the failure is shown, not thrown into Qt.
        mMainTramvale::MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
    }
    // Placed after the catch, so a search that fails with a VbError still closes what
    // OnBrowseStart opened.
    Q_EMIT OnBrowseEnd();
}

// FiltrarEventoCaja lets the Tab through to the window's focus chain. The event is allocated with
// new because Qt's queue takes ownership and deletes it after delivery.
void InputBox::MoverFoco(QLineEdit *caja, bool haciaAtras) {
    // Posted, as the original did, so the move happens after the current key (or dialog) is done.
    QCoreApplication::postEvent(caja,
                                new QKeyEvent(QEvent::KeyPress, haciaAtras ? Qt::Key_Backtab : Qt::Key_Tab,
                                              haciaAtras ? Qt::ShiftModifier : Qt::NoModifier));
}

void InputBox::AlSalir() {
    if (m_buscando) return;
    // Done before the signals below, so their slots read the normalised number.
    if (m_tipo == TipoDecimal)
        txtData->setText(InputBoxReglas::NormalizarDecimal(txtData->text(), m_decimales));
    if (m_tipo == TipoTexto && !m_searchField.isEmpty() && !txtData->text().isEmpty() &&
        !m_returnField.isEmpty() && !m_browseSql.isEmpty()) {
        // No query runs here: the statement is built from the search settings and the typed value,
        // and handed to the slots of OnValidated.
        QString sql = InputBoxReglas::SentenciaValidacion(m_browseSql, m_returnField, txtData->text(),
                                                          m_returnFieldIsNumeric);
        Q_EMIT OnValidated(sql);
    }
    Q_EMIT LostFocus();
}

// Returns nothing for keys without a character to filter, and otherwise the character code as it
// stands after the KeyPress slots have run.
std::optional<int> InputBox::LevantarKeyPress(const QKeyEvent &evento) {
    const QString tecleado = evento.text();
    if (tecleado.isEmpty()) return {};
    const QChar original = tecleado[0];
    // Ctrl+C, for instance, arrives as control character 3. Leaving it out here lets the line edit
    // carry out its own shortcuts, while Enter and Backspace are still announced.
    if (original.category() == QChar::Other_Control && original != '\r' && original != '\b') return {};
    int keyAscii = original.unicode();
    Q_EMIT KeyPress(keyAscii);
    return keyAscii;
}

// True means the key is used up and the box must not type it; false lets the line edit process it.
bool InputBox::AlTeclearTexto(const QKeyEvent &evento) {
    const auto keyAscii = LevantarKeyPress(evento);
    if (!keyAscii) return false;
    // A zero can only come from a KeyPress slot, since a typed null character was already left
    // out, and it cancels the key.
    if (*keyAscii == 0) return true;
    // The read-only line edit refuses the character itself but still needs the key for moving and
    // copying.
    if (txtData->isReadOnly()) return false;
    const auto resultado = InputBoxReglas::FiltrarCaracter(m_tipo, QChar(*keyAscii), txtData->text(),
                                                           txtData->cursorPosition(), m_decimales);
    // The filter may replace the whole text, drop the character, let it pass or change it, and the
    // tests below take these cases in that order.
    if (resultado.textoNuevo) {
        txtData->setText(*resultado.textoNuevo);
        txtData->setCursorPosition(0);
        return true;
    }
    if (resultado.caracter.isNull()) return true;
    if (resultado.caracter == evento.text()[0]) return false;
    // Reached when the character differs from the key pressed, as when a KeyPress slot turns "a"
    // into "A" and the filter accepts it. The box would type the old one, so the new one is
    // inserted here and the key used up.
    if (resultado.caracter.isPrint()) txtData->insert(resultado.caracter);
    return true;
}

bool InputBox::AlTeclearFecha(const QKeyEvent &evento) {
    const auto keyAscii = LevantarKeyPress(evento);
    if (!keyAscii) return false;
    // SetLocked makes only txtData read-only, so for the date box the lock works by using up
    // characters here.
    return *keyAscii == 0 || (m_locked && *keyAscii != Tecla::Enter && *keyAscii != Tecla::Back);
}

bool InputBox::FiltrarEventoCaja(QLineEdit *caja, QEvent *event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto &tecla = *static_cast<QKeyEvent *>(event);
            // Tab and Shift+Tab belong to the window's focus chain, as they did in the original.
            if (tecla.key() == Qt::Key_Tab || tecla.key() == Qt::Key_Backtab) return false;
            int keyCode = Tecla::CodigoTecla(tecla);
            int shift = Tecla::Shift(tecla);
            Q_EMIT KeyDown(keyCode, shift);
            if (caja == txtData) {
                // Enter posts its focus move here and still goes on to AlTeclearTexto, so KeyPress
                // is emitted for it too.
                AlPresionarTecla(keyCode, shift);
                return AlTeclearTexto(tecla);
            }
            // A date has no search of its own, because BusquedaConfigurada requires the text type;
            // the signal lets the window offer something, as EntreFechas does with its calendar.
            if (keyCode == Tecla::F1) Q_EMIT KeyF1();
            if (keyCode == Tecla::Enter || keyCode == Tecla::Down) MoverFoco(mskData, false);
            if (keyCode == Tecla::Up) MoverFoco(mskData, true);
            return AlTeclearFecha(tecla);
        }
        case QEvent::KeyRelease: {
            auto &tecla = *static_cast<QKeyEvent *>(event);
            int keyCode = Tecla::CodigoTecla(tecla);
            int shift = Tecla::Shift(tecla);
            Q_EMIT KeyUp(keyCode, shift);
            return false;
        }
        case QEvent::FocusIn:
            // The box handles the event first, so that its own focus handling can't undo the
            // selection made next. Calling event() directly doesn't pass through this filter
            // again, and returning true prevents a second delivery.
            caja->event(event);
            caja->selectAll();
            return true;
        case QEvent::FocusOut: {
            // Switching to another window or opening a context menu takes the focus only for a
            // while, so those reasons don't run AlSalir.
            const auto motivo = static_cast<QFocusEvent *>(event)->reason();
            if (caja == mskData) mskData->deselect();
            // Only a move to another control of the window counts as leaving the field.
            if (caja == txtData && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                AlSalir();
            return false;
        }
        case QEvent::MouseButtonDblClick:
            Q_EMIT DobleClick();
            // With a search configured the double click acts as F1 and is used up, so the box
            // doesn't select the word under the pointer.
            if (caja == txtData && BusquedaConfigurada()) {
                SimulateKeyF1();
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool InputBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtData || watched == mskData)
        return FiltrarEventoCaja(static_cast<QLineEdit *>(watched), event);
    if (watched == lblData && event->type() == QEvent::MouseButtonDblClick) Q_EMIT DobleClick();
    return QWidget::eventFilter(watched, event);
}

void InputBox::keyPressEvent(QKeyEvent *event) {
    // Keys the boxes left unhandled come up here; only the control's own focus counts.
    if (QApplication::focusWidget() != this) {
        // An ignored key goes on to the parent, so a dialog still receives its Escape.
        event->ignore();
        return;
    }
    int keyCode = Tecla::CodigoTecla(*event);
    int shift = Tecla::Shift(*event);
    Q_EMIT KeyDown(keyCode, shift);
    if (keyCode == Tecla::F1) Q_EMIT KeyF1();
    LevantarKeyPress(*event);
}

void InputBox::keyReleaseEvent(QKeyEvent *event) {
    if (QApplication::focusWidget() != this) {
        event->ignore();
        return;
    }
    int keyCode = Tecla::CodigoTecla(*event);
    int shift = Tecla::Shift(*event);
    Q_EMIT KeyUp(keyCode, shift);
}

void InputBox::mouseDoubleClickEvent(QMouseEvent *) {
    Q_EMIT DobleClick();
}

void InputBox::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Distribuir();
}

// Works in twips and converts at the end. At 4605 by 315 with the box at 840, the box is 4605 -
// 840 - 60 = 3705 wide and 315 - 30 = 285 high, before pixel rounding. Without a label it starts
// at 0 and takes the full width.
void InputBox::Distribuir() {
    const double alto = ATwips(height());
    const double ancho = ATwips(width());
    double izquierda = 0;
    double anchoCaja = ancho;
    if (!lblData->isHidden()) {
        // In automatic mode the box starts 120 twips after the label's right edge.
        if (m_autoTextLeft) m_textLeft = ATwips(lblData->x() + lblData->width()) + 120;
        izquierda = m_textLeft;
        anchoCaja = ancho - izquierda - 60;
    }
    // A control narrower than its label would give a negative width, which is held at 0.
    const QRect caja(APixeles(izquierda), APixeles(15), std::max(0, APixeles(anchoCaja)),
                     APixeles(alto - 30));
    txtData->setGeometry(caja);
    mskData->setGeometry(caja);
    cmdFind->move(APixeles(ATwips(lblData->width()) + anchoCaja + 50), cmdFind->y());
}

void InputBox::ReadProperties(const PropertyBag &bag) {
    try {
        SetViewLabel(bag.ReadBool("ViewLabel", true));
        SetViewText(bag.ReadBool("ViewText", true));
        SetCaption(bag.ReadString("Caption", NombreControl));
        // Read before the type, so in a field that is still of type text the value goes to
        // txtData, the box WriteProperties saves it from.
        SetText(bag.ReadString("Text", QString()));
        SetTipo(bag.ReadInt("Tipo", TipoTexto));
        if (m_tipo != TipoFecha) SetAlignment(bag.ReadInt("Alignment", 0));
        SetBackColor(bag.ReadProperty("BackColor", CaraDeBoton()).value<QColor>());
        // Must follow the text, which a disabled box would ignore, and the type, which decides the
        // box to disable.
        SetEnabled(bag.ReadBool("Enabled", true));
        if (m_tipo != TipoFecha) SetLocked(bag.ReadBool("Locked", false));
        const QFont fuenteVentana = window() ? window()->font() : QApplication::font();
        SetFont(bag.ReadProperty("Font", fuenteVentana).value<QFont>());
        // Read before TextLeft, so that a stored position is ignored when the automatic one is on.
        SetAutoTextLeft(bag.ReadBool("AutoTextLeft", false));
        SetTextLeft(bag.ReadInt("TextLeft", static_cast<int>(TextLeftInicial)));
        SetBrowseSQL(bag.ReadString("BrowseSQL", QString()));
        SetReturnField(bag.ReadString("ReturnField", QString()));
        SetSearchField(bag.ReadString("SearchField", QString()));
        SetMaxLenght(bag.ReadInt("MaxLenght", 0));
        SetPassChar(bag.ReadString("PassChar", QString()));
        SetDecimales(bag.ReadInt("Decimales", 2));
        SetReturnFieldIsNumeric(bag.ReadBool("ReturnFieldIsNumeric", false));
    } catch (const platform::VbError &error) {
        // The first error ends the reading, and the properties not yet read keep their current
        // values. Its number and text are reported before the error state is cleared.
        Q_EMIT OnDebug(error.number(), error.description());
        platform::ErrorState::clear();
    }
}

// The default passed with each value repeats the one ReadProperties uses, so the two lists must be
// changed together.
void InputBox::WriteProperties(PropertyBag &bag) const {
    bag.WriteProperty("ViewLabel", ViewLabel(), true);
    bag.WriteProperty("ViewText", ViewText(), true);
    bag.WriteProperty("Caption", Caption(), NombreControl);
    bag.WriteProperty("Text", txtData->text(), QString());
    bag.WriteProperty("Tipo", m_tipo, static_cast<int>(TipoTexto));
    if (m_tipo != TipoFecha) bag.WriteProperty("Alignment", m_alignment, 0);
    bag.WriteProperty("BackColor", m_backColor, CaraDeBoton());
    bag.WriteProperty("Enabled", Enabled(), true);
    if (m_tipo != TipoFecha) bag.WriteProperty("Locked", m_locked, false);
    bag.WriteProperty("Font", Font(), window() ? window()->font() : QApplication::font());
    bag.WriteProperty("AutoTextLeft", m_autoTextLeft, false);
    bag.WriteProperty("TextLeft", TextLeft(), static_cast<int>(TextLeftInicial));
    bag.WriteProperty("BrowseSQL", m_browseSql, QString());
    bag.WriteProperty("ReturnField", m_returnField, QString());
    bag.WriteProperty("SearchField", m_searchField, QString());
    bag.WriteProperty("MaxLenght", m_maxLenght, 0);
    bag.WriteProperty("PassChar", m_passChar, QString());
    bag.WriteProperty("Decimales", m_decimales, 2);
    bag.WriteProperty("ReturnFieldIsNumeric", m_returnFieldIsNumeric, false);
}
