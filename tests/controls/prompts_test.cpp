// The one-line, date and withholding prompts: what each answers for each way of leaving it.
#include "Teclado.h"
#include "controls/frmConfirmaNoConfirma.h"
#include "controls/frmInputBox.h"
#include "controls/frmInputFecha.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "session/TextosCompartidos.h"
#include "support/Captura.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types each character of `teclas` into the box as the keyboard would ('\b' is Backspace).
void Teclear(QLineEdit *caja, const QString &teclas) {
    for (QChar c : teclas) {
        // Backspace needs its own key code, with character 8 as its text. For the rest, Qt's
        // letter key codes are the upper-case character codes, so the key is upper-cased while the
        // text keeps its case.
        if (c == '\b')
            teclado::Pulsar(caja, Qt::Key_Backspace, QString(QChar(8)));
        else
            teclado::Pulsar(caja, c.toUpper().unicode(), QString(c));
    }
}

TEST(InputBoxPrompt, NumericOnlyTyping) {
    struct Caso {
        const char *teclas;
        const char *texto;
    };
    // With only numbers allowed, a dot is entered as the decimal comma. A second comma is dropped,
    // so "1,2,3" leaves "1,23". A comma or minus in an empty box is refused, which turns "-5" into
    // "5", and one minus is accepted after the digits. Backspace still passes the filter.
    const Caso casos[] = {
        {"12.5", "12,5"}, {"12.5-", "12,5-"}, {"12.5--", "12,5-"}, {",", ""},
        {"-", ""},        {"1a2b", "12"},     {"1,2,3", "1,23"},   {"12\b\b", ""},
        {"5-\b", "5"},    {"-5", "5"},        {"0.5.", "0,5"},
    };
    for (const Caso &caso : casos) {
        frmInputBox f;
        f.SetOnlyNum(true);
        Teclear(f.Text1, QString::fromLatin1(caso.teclas));
        EXPECT_EQ(f.Text1->text(), caso.texto) << caso.teclas;
    }
    frmInputBox libre;
    Teclear(libre.Text1, "a.-,");
    EXPECT_EQ(libre.Text1->text(), "a.-,") << "without OnlyNum every key types";
}

TEST(InputBoxPrompt, TheAnswerForEachWayOut) {
    // The shared answer starts with a known value, so a prompt that writes nothing can be told
    // from one that writes an empty text.
    TextoCompartido = "anterior";
    {
        frmInputBox f;
        f.Label1->setText("Cantidad:");
        f.show();
        testsupport::Capturar(&f, "frmInputBox");
        Teclear(f.Text1, "hola");
        teclado::Pulsar(f.Text1, Qt::Key_Return);
        EXPECT_EQ(TextoCompartido, "hola");
        EXPECT_FALSE(f.isVisible());
    }
    {
        // The answer still holds "hola" from the block above, so finding it empty proves that
        // Enter wrote it.
        frmInputBox f;
        f.show();
        teclado::Pulsar(f.Text1, Qt::Key_Return);
        EXPECT_EQ(TextoCompartido, "") << "Enter on an empty box";
    }
    // Enter has just emptied the answer; without a new value here, the check after Esc would pass
    // even if Esc wrote nothing.
    TextoCompartido = "anterior";
    {
        frmInputBox f;
        f.show();
        Teclear(f.Text1, "algo");
        teclado::Pulsar(f.Text1, Qt::Key_Escape);
        EXPECT_EQ(TextoCompartido, "");
    }
    TextoCompartido = "anterior";
    {
        frmInputBox f;
        f.show();
        Teclear(f.Text1, "algo");
        f.close();
        EXPECT_EQ(TextoCompartido, "anterior") << "the close box leaves it";
    }
}

TEST(InputFechaPrompt, ClosesOnlyWithAValidDate) {
    // Declared before the forms, so it is destroyed after them; its list of shown messages is
    // checked below.
    platform::ScriptedDialogService dialogos;
    TextoCompartido = "anterior";
    frmInputFecha f;
    EXPECT_EQ(f.Label1->text(), "Label1");
    f.show();
    testsupport::Capturar(&f, "frmInputFecha");
    f.medFecha->setFocus();
    // Typing starts at the cursor, so it goes to the beginning first. The four digits give a day
    // and a month but no year.
    f.medFecha->setCursorPosition(0);
    Teclear(f.medFecha, "3102");
    for (int tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        teclado::Pulsar(f.medFecha, tecla);
        EXPECT_TRUE(f.isVisible());
    }
    // close() is refused as well, which accounts for the third message.
    f.close();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(dialogos.shown().size(), 3u) << "Enter, Esc and the close box";
    for (const auto &mostrado : dialogos.shown()) {
        EXPECT_EQ(mostrado.text, "La fecha es incorrecta");
        EXPECT_EQ(mostrado.style, 48);
        EXPECT_EQ(mostrado.title, "");
    }
    EXPECT_EQ(TextoCompartido, "") << "Esc cleared the answer even though the window stayed";

    // Complete in form but impossible as a day; 29/02/2024 below is accepted because 2024 is a
    // leap year.
    f.medFecha->setText("31/02/2024");
    teclado::Pulsar(f.medFecha, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible()) << "no such day";
    f.medFecha->setText("29/02/2024");
    teclado::Pulsar(f.medFecha, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(TextoCompartido, "29/02/2024");

    frmInputFecha g;
    g.show();
    g.medFecha->setText("01/05/2025");
    // With a valid date Esc may close the window, but the date is discarded and the answer is
    // empty.
    teclado::Pulsar(g.medFecha, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(TextoCompartido, "");
}

TEST(ConfirmaNoConfirma, TheButtonPressedOrCancelar) {
    // The answer is the index of the button clicked, so a new form is used for each of the four.
    for (int i = 0; i < 4; ++i) {
        frmConfirmaNoConfirma f;
        f.Lblleyenda->setText("$ 1.234,56 sobre el pago");
        f.cmdBotones[0]->setText("Aplicar");
        f.cmdBotones[1]->setText("No aplicar");
        f.cmdBotones[3]->setText("Modificar");
        f.show();
        if (i == 0) testsupport::Capturar(&f, "frmConfirmaNoConfirma");
        f.cmdBotones[i]->click();
        EXPECT_EQ(f.Respuesta(), i);
        EXPECT_FALSE(f.isVisible());
    }
    frmConfirmaNoConfirma f;
    f.show();
    EXPECT_FALSE(f.cmdBotones[0]->isVisible()) << "a button without a caption is not offered";
    EXPECT_TRUE(f.cmdBotones[2]->isVisible());
    EXPECT_EQ(f.cmdBotones[2]->text(), "Cancelar");
    // The close box gives 2, the same answer as the "Cancelar" button at that index.
    f.close();
    EXPECT_EQ(f.Respuesta(), 2);
}

}  // namespace
