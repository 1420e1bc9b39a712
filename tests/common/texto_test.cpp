/*
 * Exercises text and keyboard helpers against real Qt widgets and a replaceable clock. The
 * table-driven tests compare returned values, and those working on a QLineEdit also read back the
 * selection, text and caret the call left behind. The waiting test swaps the process-wide source
 * of platform::Clock and has to put it back before it ends.
 */
#include "common/basFuncionesCompartidas.h"
#include "common/fnGeneralesImportes.h"
#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

using namespace basFuncionesCompartidas;

TEST(ReemplazarCaracteresInvalidos, ReplacesEachOfTheFourCharacters) {
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"a<b>|'c", "_", "a_b___c"},   {"O'Brien", "_", "O_Brien"},
        {"sin nada", "_", "sin nada"}, {"'x'", "", "x"},
        {"<>", "--", "----"},          {"", "_", ""},
    };
    for (const auto &[texto, reemplazo, resultado] : cases)
        EXPECT_EQ(ReemplazarCaracteresInvalidos(texto, reemplazo), resultado) << texto;
}

TEST(EmptyDefault, OnlyTheEmptyTextTakesTheDefault) {
    EXPECT_EQ(fnGenerales::EmptyDefault("", "N"), "N");
    // A blank counts as content: only a text of length zero, null QString included, gives way to
    // the default.
    EXPECT_EQ(fnGenerales::EmptyDefault(" ", "N"), " ");
    EXPECT_EQ(fnGenerales::EmptyDefault("S", "N"), "S");
    EXPECT_EQ(fnGenerales::EmptyDefault(QString(), ""), "");
}

TEST(SeleccionTexto, SelectsTheWholeTextAndDeselectsToTheStart) {
    QLineEdit caja("1.234,50");
    QLineEdit mascara;
    mascara.setInputMask("99/99/9999");
    mascara.setText("01022024");
    for (QLineEdit *c : {&caja, &mascara}) {
        c == &caja ? SeleccionarTexto(c) : SeleccionarTextoMascara(c);
        EXPECT_EQ(c->selectionStart(), 0);
        // The masked box keeps its separators in text(), so its whole selection reads 01/02/2024
        // and not the eight digits that were set.
        EXPECT_EQ(c->selectedText(), c->text());
        c == &caja ? DeseleccionarTexto(c) : DeseleccionarTextoMascara(c);
        EXPECT_FALSE(c->hasSelectedText());
        EXPECT_EQ(c->cursorPosition(), 0);
    }
}

struct TeclaCase {
    const char *texto;
    int caret;
    char tecla;
    int aceptada;
    const char *textoDespues;
    int caretDespues;
};

TEST(FiltrarTeclaNumerica, AcceptsDigitsOneCommaPlusAndMovesTheMinusToTheEnd) {
    const TeclaCase cases[] = {
        {"12", 1, '-', 0, "12-", 3},    {"12-", 3, '-', 0, "12-", 3},   {"1,5", 3, '.', 0, "1,5", 3},
        {"15", 2, '.', ',', "15", 2},   {"15", 2, ',', ',', "15", 2},   {"1,5", 3, ',', 0, "1,5", 3},
        {"12-", 2, '7', 0, "12-", 2},   {"12-", 1, '7', '7', "12-", 1}, {"12", 2, '7', '7', "12", 2},
        {"10+", 3, '+', '+', "10+", 3}, {"12", 2, 'a', 0, "12", 2},     {"12", 2, ' ', 0, "12", 2},
        {"12", 2, 13, 0, "12", 2},      {"12", 2, 8, 8, "12", 2},
    };
    for (const TeclaCase &c : cases) {
        QLineEdit caja(c.texto);
        caja.setCursorPosition(c.caret);
        // An accepted key comes back as its code and the text stays untouched; 0 means the key is
        // swallowed. A minus on "12" with the caret at 1 returns 0 because the filter has already
        // made it "12-" with the caret at 3. A point is returned as a comma, and refused once the
        // text holds one.
        EXPECT_EQ(FiltrarTeclaNumerica(&caja, c.tecla), c.aceptada) << c.texto << " + " << c.tecla;
        EXPECT_EQ(caja.text(), c.textoDespues) << c.texto << " + " << c.tecla;
        EXPECT_EQ(caja.cursorPosition(), c.caretDespues) << c.texto << " + " << c.tecla;
    }
}

TEST(Esperar, LastsTheSecondsAskedEvenAcrossMidnight) {
    // A clock that moves a quarter of a second each time it is read, starting just before midnight.
    QDateTime momento(QDate(2024, 3, 5), QTime(23, 59, 59, 500));
    int lecturas = 0;
    platform::Clock::setSource([&] {
        ++lecturas;
        const QDateTime actual = momento;
        momento = momento.addMSecs(250);
        return actual;
    });
    // The reads run from 23:59:59.500 to 00:00:00.500 of the next day, so a wait that compared
    // times of day alone would see the clock jump back.
    Esperar(1.0f);
    // The source captures locals of this test by reference, so it must be removed before they go
    // out of scope.
    platform::Clock::reset();
    // One read for the start, then reads at +250, +500, +750 and +1000 ms.
    EXPECT_EQ(lecturas, 5);
}

TEST(EnviarTab, MovesTheFocusToTheNextControl) {
    QWidget ventana;
    auto *layout = new QVBoxLayout(&ventana);
    auto *primera = new QLineEdit;
    auto *segunda = new QLineEdit;
    layout->addWidget(primera);
    layout->addWidget(segunda);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    primera->setFocus();
    QCoreApplication::processEvents();
    // focusWidget() depends on the window being active, hence the show, activation and event
    // processing above. Without this starting point the last check would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), primera);
    fnGenerales::EnviarTab(primera);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), segunda);
}
