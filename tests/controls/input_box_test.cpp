/*
 * Drives the InputBox control as a user and a host window would: keys, focus changes, property
 * calls and stored properties go in, and texts, events and message boxes are checked. The control
 * holds two editors, txtData for ordinary types and mskData for dates, and its Tipo decides which
 * one is shown and read. Tests of a lone field send keys straight to an editor. Those about
 * leaving a field use a shown, active window with three fields, because formatting and validation
 * happen when focus really moves.
 */
#include "Teclado.h"
#include "controls/InputBox.h"
#include "controls/PropertyBag.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct CasoEscritura {
    int tipo;
    int decimales;
    QString inicial;
    QString teclas;
    QString esperado;
};

TEST(InputBox, TypingIntoEachTypeGivesItsText) {
    const CasoEscritura casos[] = {
        {TipoTexto, 0, "", "Caño 12'", "Caño 12'"},    {TipoDigitos, 0, "", "a1b2-3", "123"},
        {TipoDecimal, 2, "", "12.5.1", "12,51"},       {TipoDecimal, 0, "", "12.5", "125"},
        {TipoDecimal, 2, "25", "--", "-25"},           {TipoLetras, 0, "", "Ab c1ñ", "Ab cñ"},
        {TipoPorcentajes, 0, "", "10+5.5x", "10+5,5"},
    };
    for (const auto &c : casos) {
        InputBox campo;
        campo.SetTipo(c.tipo);
        campo.SetDecimales(c.decimales);
        // The starting text is set after the type and decimals, and the caret is then moved to its
        // end so that the keys follow it.
        campo.SetText(c.inicial);
        campo.txtData->end(false);
        teclado::Escribir(campo.txtData, c.teclas);
        EXPECT_EQ(campo.Text(), c.esperado) << "tipo " << c.tipo << " teclas " << c.teclas.toStdString();
    }
}

// The handler receives the key code by reference: changing it changes what is inserted, and
// setting it to 0 drops the key. From "axb", the "a" becomes "A", the "x" vanishes and the "b"
// passes untouched.
TEST(InputBox, KeyPressHandlerMayChangeOrDropTheCharacter) {
    InputBox campo;
    QObject::connect(&campo, &InputBox::KeyPress, [](int &keyAscii) {
        if (keyAscii == 'x') keyAscii = 0;
        if (keyAscii == 'a') keyAscii = 'A';
    });
    teclado::Escribir(campo.txtData, "axb");
    EXPECT_EQ(campo.Text(), "Ab");
}

TEST(InputBox, PorcentajeByType) {
    InputBox campo;
    campo.SetTipo(TipoPorcentajes);
    campo.SetText("10+10");
    // Chained percentages apply to what is left, not to the whole: 10 of 100 leaves 90, and 10% of
    // that is 9, so 19 in total and not 20.
    EXPECT_EQ(campo.Porcentaje(), platform::Currency::parse("19"));
    campo.SetTipo(TipoDecimal);
    campo.SetText("12,5");
    EXPECT_EQ(campo.Porcentaje(), platform::Currency::parse("12,5"));
    campo.SetTipo(TipoTexto);
    // The content is still "12,5", but a plain text field has no percentage and gives zero.
    EXPECT_EQ(campo.Porcentaje(), platform::Currency());
    // No guard: an empty number is the caller's conversion error.
    campo.SetTipo(TipoDigitos);
    campo.SetText("");
    EXPECT_THROW(campo.Porcentaje(), platform::VbError);
}

// The mask holds a two-digit year while Text() gives the full one, so the value survives the round
// trip. After Vaciar the mask shows its placeholders, which read as an empty text and count as not
// validated.
TEST(InputBox, DateFieldWritesShortYearAndReadsItBack) {
    InputBox campo;
    campo.SetTipo(TipoFecha);
    EXPECT_FALSE(campo.mskData->isHidden());
    EXPECT_TRUE(campo.txtData->isHidden());
    campo.SetText("31/12/2026");
    EXPECT_EQ(campo.mskData->displayText(), "31/12/26");
    EXPECT_EQ(campo.Text(), "31/12/2026");
    EXPECT_TRUE(campo.Validated());
    campo.Vaciar();
    EXPECT_EQ(campo.mskData->displayText(), "__/__/__");
    EXPECT_EQ(campo.Text(), "");
    EXPECT_FALSE(campo.Validated());
}

// The refused text must not disturb the date already held. The user gets one message and no
// exception reaches the caller.
TEST(InputBox, DateBoxRefusesATextItsMaskCannotHold) {
    platform::ScriptedDialogService dialogos;
    InputBox campo;
    campo.SetTipo(TipoFecha);
    campo.SetText("01/02/2026");
    campo.SetText("mañana");
    EXPECT_EQ(campo.Text(), "01/02/2026");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_EQ(dialogos.shown()[0].title, "");
}

TEST(InputBox, LockedFieldTakesNoTypingInEitherBox) {
    InputBox campo;
    campo.SetText("7");
    campo.SetLocked(true);
    teclado::Escribir(campo.txtData, "8");
    EXPECT_EQ(campo.Text(), "7");
    // A locked box takes the window's button colour as background, so the user can see that it is
    // not editable.
    EXPECT_EQ(campo.txtData->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Button));
    campo.SetTipo(TipoFecha);
    // The field is still locked, so the mask ignores the digits and no date is formed.
    teclado::Escribir(campo.mskData, "010226");
    EXPECT_EQ(campo.Text(), "");
    // The lock is lifted while the text box is the visible one, to check that the mask is released
    // as well.
    campo.SetTipo(TipoTexto);
    campo.SetLocked(false);
    campo.SetTipo(TipoFecha);
    // Typing in a mask starts at the caret, so it goes to the first position before the six
    // digits. The slashes belong to the mask and are not typed.
    campo.mskData->home(false);
    teclado::Escribir(campo.mskData, "010226");
    EXPECT_EQ(campo.Text(), "01/02/2026");
}

// Disabling blocks assignments through SetText without any error, so a caller cannot tell from the
// call that its text was ignored. Vaciar gets past that and empties the field.
TEST(InputBox, DisabledFieldIgnoresTextButVaciarEmptiesIt) {
    InputBox campo;
    campo.SetText("viejo");
    campo.SetEnabled(false);
    campo.SetText("nuevo");
    EXPECT_EQ(campo.Text(), "viejo");
    campo.Vaciar();
    EXPECT_EQ(campo.Text(), "");
}

// A refused assignment leaves the property alone and tells the user through a dialog. TextWidth
// refuses on an ordinary field, whereas the message for Alignment ties its refusal to the date
// type.
TEST(InputBox, ReadOnlyPropertiesRefuseWithAMessage) {
    platform::ScriptedDialogService dialogos;
    InputBox campo;
    const int ancho = campo.TextWidth();
    campo.SetTextWidth(10);
    EXPECT_EQ(campo.TextWidth(), ancho);
    campo.SetTipo(TipoFecha);
    campo.SetAlignment(1);
    EXPECT_EQ(campo.Alignment(), 0);
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[0].text, "Esta Propiedad es de solo lectura.");
    EXPECT_EQ(dialogos.shown()[1].text,
              "Esta Propiedad es de solo lectura si la Propiedad 'Tipo' es igual a 'Fecha'.");
    for (const auto &mostrado : dialogos.shown()) {
        EXPECT_EQ(mostrado.style, 64);
        EXPECT_EQ(mostrado.title, "InputBox");
    }
}

// The stored type alone decides which editor is visible; a stored ViewText of false does not hide
// it. The stored text lands in txtData even for a date field. With no Decimales in the bag, a date
// field ends with 0 and a text field with 2.
TEST(InputBox, LoadingShowsTheBoxOfItsTypeEvenWhenViewTextWasStoredFalse) {
    for (int tipo : {TipoTexto, TipoFecha}) {
        controls::PropertyBag bag;
        bag.WriteProperty("ViewText", false, true);
        bag.WriteProperty("Tipo", tipo, 0);
        bag.WriteProperty("Text", "guardado", QString());
        InputBox campo;
        campo.ReadProperties(bag);
        EXPECT_EQ(campo.txtData->isHidden(), tipo == TipoFecha);
        EXPECT_EQ(campo.mskData->isHidden(), tipo != TipoFecha);
        EXPECT_EQ(campo.txtData->text(), "guardado");
        EXPECT_EQ(campo.Decimales(), tipo == TipoFecha ? 0 : 2);
    }
}

// Properties are loaded in sequence, so what comes before the bad one stays loaded and what comes
// after keeps its default. Here the caption survives, "texto" fails as a type number with error
// 13, a type mismatch in Visual Basic, and BrowseSQL stays empty. The error arrives through
// OnDebug and is not thrown.
TEST(InputBox, LoadingStopsAtABadValueAndRaisesOnDebug) {
    controls::PropertyBag bag;
    bag.WriteProperty("Caption", "Cliente", "InputBox");
    bag.WriteProperty("Tipo", "texto", 0);
    bag.WriteProperty("BrowseSQL", "SELECT 1", QString());
    InputBox campo;
    long numero = 0;
    QObject::connect(&campo, &InputBox::OnDebug, [&numero](long n, const QString &) { numero = n; });
    campo.ReadProperties(bag);
    EXPECT_EQ(numero, 13);
    EXPECT_EQ(campo.Caption(), "Cliente");
    EXPECT_EQ(campo.BrowseSQL(), "");
}

TEST(InputBox, SavedPropertiesLoadIntoAnEqualField) {
    InputBox origen;
    origen.SetCaption("Cliente");
    origen.SetTipo(TipoDecimal);
    origen.SetDecimales(3);
    origen.SetBrowseSQL("SELECT Codigo, Nombre FROM Clientes");
    origen.SetReturnFieldIsNumeric(true);
    controls::PropertyBag bag;
    origen.WriteProperties(bag);
    InputBox destino;
    destino.ReadProperties(bag);
    EXPECT_EQ(destino.Caption(), "Cliente");
    EXPECT_EQ(destino.Tipo(), TipoDecimal);
    EXPECT_EQ(destino.Decimales(), 3);
    EXPECT_EQ(destino.BrowseSQL(), "SELECT Codigo, Nombre FROM Clientes");
    EXPECT_TRUE(destino.ReturnFieldIsNumeric());
    // This property was never set on the source, so the default has to come through saving and
    // loading as well.
    EXPECT_EQ(destino.TextLeft(), 840);
}

// Hiding the label gives its space to the text box, and showing it again restores the earlier
// offset. With automatic placement the box starts 8 pixels after the label's right edge, whatever
// the caption's length. A height of 5 is raised to the minimum of 21.
TEST(InputBox, LayoutFollowsLabelAndTextLeft) {
    InputBox campo;
    EXPECT_EQ(campo.TextLeft(), 840);
    campo.SetViewLabel(false);
    EXPECT_EQ(campo.TextLeft(), 0);
    EXPECT_EQ(campo.txtData->width(), campo.width());
    campo.SetViewLabel(true);
    EXPECT_EQ(campo.TextLeft(), 840);
    campo.SetCaption("Un texto de etiqueta largo");
    campo.SetAutoTextLeft(true);
    EXPECT_EQ(campo.txtData->x(), campo.lblData->x() + campo.lblData->width() + 8);
    campo.resize(campo.width(), 5);
    EXPECT_EQ(campo.height(), 21);
}

// A window with three fields in tab order, shown and active so focus moves for real.
class VentanaDeCampos : public ::testing::Test {
protected:
    void SetUp() override {
        auto *disposicion = new QVBoxLayout(&ventana);
        // The loop variable is a reference to the pointer, so the assignment fills the array.
        // Creation order sets the tab order that the focus tests rely on.
        for (auto *&campo : campos) {
            campo = new InputBox(&ventana);
            disposicion->addWidget(campo);
        }
        ventana.show();
        // Qt gives keyboard focus only inside the active window. Without activation and the event
        // processing below, focusWidget() would not report the fields.
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        QApplication::processEvents();
    }
    QWidget *Enfocado() const { return QApplication::focusWidget(); }
    // Moving the focus here also makes the previously focused field run its leaving rules, which
    // the tests use to trigger formatting and validation. It targets txtData, so it does not suit
    // a date field, whose visible editor is mskData.
    void Enfocar(InputBox *campo) {
        campo->txtData->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QWidget ventana;
    // The window is the parent of these fields and deletes them, so the fixture must not.
    InputBox *campos[3] = {};
};

TEST_F(VentanaDeCampos, EnterAndDownGoForwardUpGoesBack) {
    Enfocar(campos[0]);
    ASSERT_EQ(Enfocado(), campos[0]->txtData);
    teclado::Pulsar(campos[0]->txtData, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(Enfocado(), campos[1]->txtData);
    teclado::Pulsar(campos[1]->txtData, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Enfocado(), campos[2]->txtData);
    teclado::Pulsar(campos[2]->txtData, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(Enfocado(), campos[1]->txtData);
}

// Moving into the middle field must land on its mask, the editor visible for dates, and Return
// pressed there must go on to the third field just as it does from a text box.
TEST_F(VentanaDeCampos, DateFieldMovesOnToo) {
    campos[1]->SetTipo(TipoFecha);
    Enfocar(campos[0]);
    teclado::Pulsar(campos[0]->txtData, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(Enfocado(), campos[1]->mskData);
    teclado::Pulsar(campos[1]->mskData, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(Enfocado(), campos[2]->txtData);
}

// Typing leaves the raw "5" in place; padding and decimals are added when the focus goes. A field
// left empty is filled with zero too, so a decimal field does not stay blank after a visit.
TEST_F(VentanaDeCampos, LeavingADecimalFieldFormatsIt) {
    campos[0]->SetTipo(TipoDecimal);
    campos[0]->SetDecimales(2);
    Enfocar(campos[0]);
    teclado::Escribir(campos[0]->txtData, "5");
    Enfocar(campos[1]);
    EXPECT_EQ(campos[0]->Text(), "05,00");
    Enfocar(campos[0]);
    campos[0]->txtData->clear();
    Enfocar(campos[1]);
    EXPECT_EQ(campos[0]->Text(), "00,00");
}

// The statement is built from BrowseSQL and the return field, with the 7 unquoted because the
// field is marked numeric. OnValidated comes before LostFocus, so a host handling LostFocus can
// count on validation having been raised.
TEST_F(VentanaDeCampos, LeavingACodeFieldRaisesTheValidationStatement) {
    InputBox &codigo = *campos[0];
    codigo.SetBrowseSQL("SELECT Codigo, Nombre FROM Rubros");
    codigo.SetReturnField("Codigo");
    codigo.SetSearchField("Nombre");
    codigo.SetReturnFieldIsNumeric(true);
    QStringList sentencias;
    QObject::connect(&codigo, &InputBox::OnValidated, [&sentencias](QString &sql) { sentencias << sql; });
    QObject::connect(&codigo, &InputBox::LostFocus, [&sentencias] { sentencias << "LostFocus"; });
    Enfocar(&codigo);
    teclado::Escribir(codigo.txtData, "7");
    Enfocar(campos[1]);
    EXPECT_EQ(sentencias, QStringList({"SELECT Codigo, Nombre FROM Rubros WHERE Codigo = 7", "LostFocus"}));
    // Nothing typed, nothing to validate; leaving is still told.
    Enfocar(&codigo);
    codigo.txtData->clear();
    Enfocar(campos[1]);
    // The first two entries come from the earlier departure, so only what the second one added is
    // compared.
    EXPECT_EQ(sentencias.mid(2), QStringList{"LostFocus"});
}

// The return and search fields are both Codigo here, and no lookup starts although a query is set.
// KeyDown comes first and carries 112, the Windows code for F1, not Qt's own key value.
TEST(InputBox, F1WithoutLookupRaisesItsEventsOnly) {
    InputBox campo;
    campo.SetTipo(TipoDigitos);
    campo.SetBrowseSQL("SELECT Codigo FROM Rubros");
    campo.SetReturnField("Codigo");
    campo.SetSearchField("Codigo");
    QStringList eventos;
    QObject::connect(&campo, &InputBox::KeyDown,
                     [&eventos](int &codigo, int &) { eventos << QString::number(codigo); });
    QObject::connect(&campo, &InputBox::KeyF1, [&eventos] { eventos << "KeyF1"; });
    QObject::connect(&campo, &InputBox::OnBrowseStart, [&eventos] { eventos << "OnBrowseStart"; });
    teclado::Pulsar(campo.txtData, Qt::Key_F1);
    EXPECT_EQ(eventos, QStringList({"112", "KeyF1"}));
}

TEST(InputBox, LookupThatFindsNothingLeavesTheTextAndRaisesStartAndEnd) {
    // No connection: the lookup fails quietly and answers an empty text.
    mMainTramvale::ReiniciarSesion();
    InputBox campo;
    campo.SetCaption("Marca");
    campo.SetBrowseSQL("SELECT Codigo, Nombre FROM Marcas");
    campo.SetReturnField("Codigo");
    campo.SetSearchField("Nombre");
    campo.SetText("12");
    // Raised beforehand to show that a lookup lowers this shared flag even when it finds nothing.
    mMainTramvale::Sesion().MostrarFiltroActividad = true;
    QStringList eventos;
    QObject::connect(&campo, &InputBox::OnBrowseStart, [&eventos] { eventos << "OnBrowseStart"; });
    QObject::connect(&campo, &InputBox::OnBrowseEnd, [&eventos] { eventos << "OnBrowseEnd"; });
    QObject::connect(&campo, &InputBox::DobleClick, [&eventos] { eventos << "DobleClick"; });
    campo.SimulateKeyF1();
    EXPECT_EQ(eventos, QStringList({"OnBrowseStart", "OnBrowseEnd"}));
    // An empty answer must not overwrite the code already typed.
    EXPECT_EQ(campo.Text(), "12");
    EXPECT_FALSE(mMainTramvale::Sesion().MostrarFiltroActividad);
    // The double click is built by hand and sent to the editor. The host's DobleClick event comes
    // first, followed by the same lookup that F1 starts.
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(campo.txtData, &doble);
    EXPECT_EQ(eventos,
              QStringList({"OnBrowseStart", "OnBrowseEnd", "DobleClick", "OnBrowseStart", "OnBrowseEnd"}));
    // The hidden find button sends F1 to the box.
    campo.cmdFind->click();
    EXPECT_EQ(eventos.mid(5), QStringList({"OnBrowseStart", "OnBrowseEnd"}));
}

}  // namespace
