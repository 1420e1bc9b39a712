/*
 * Checks shared interface helpers: printing text over several lines, centring a window, moving the
 * focus by key, writing to the status bar and asking a yes/no question. The first three run on
 * stand-alone objects, while the BarraEstado tests work with the single main window and destroy it
 * afterwards. The status bar call may replace the text it is given, so those tests read back both
 * the argument and the panel.
 */
#include "common/ConsultasFixture.h"

#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/mMainTramvaleInterfaz.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Records what is printed where, in the printer's units.
struct ImpresoraGrabadora {
    // The printing helper accepts this type although it has no base class: it needs only the
    // position setters, currentY() and print().
    long x = 0, y = 0;
    QStringList impreso;
    void setCurrentX(long valor) { x = valor; }
    void setCurrentY(long valor) { y = valor; }
    long currentY() const { return y; }
    void print(const QString &texto) {
        impreso << QStringLiteral("%1,%2:%3").arg(x).arg(y).arg(texto);
        // Printing moves the position right by ten units a character, so text printed next lands
        // beside it without a new setCurrentX().
        x += 10 * texto.size();
    }
};

TEST(ImprimirTextoMultilinea, CarriageReturnStartsALineAndLineFeedIsSkipped) {
    ImpresoraGrabadora impresora;
    basFuncionesCompartidasADO::ImprimirTextoMultilinea(impresora, QStringLiteral("ab\r\nc\rd"), 100, 200,
                                                        50);
    // Each character is printed on its own. "a" at 100 moves x to 110 for "b"; each carriage
    // return then puts x back to 100 and adds 50 to y, giving 250 and 300.
    EXPECT_EQ(impresora.impreso, (QStringList{"100,200:a", "110,200:b", "100,250:c", "100,300:d"}));
}

TEST(CentrarFormulario, CentresInTheWorkAreaFromTheScreensCorner) {
    QWidget ventana;
    ventana.resize(300, 200);
    basFuncionesCompartidasADO::CentrarFormulario(&ventana);
    const QRect trabajo = ventana.screen()->availableGeometry();
    const QSize tamano = ventana.frameGeometry().size();
    // The expected place is half the free space less one pixel, measured with the frame included.
    // A work area 1000 wide and a frame 300 wide give 349.
    EXPECT_EQ(ventana.pos(), QPoint((trabajo.width() - tamano.width()) / 2 - 1,
                                    (trabajo.height() - tamano.height()) / 2 - 1));
}

TEST(TeclaNavegacion, EnterMovesForwardUpMovesBackOtherKeysStay) {
    QWidget ventana;
    auto *capa = new QVBoxLayout(&ventana);
    auto *primero = new QLineEdit;
    auto *segundo = new QLineEdit;
    auto *tercero = new QLineEdit;
    for (QLineEdit *caja : {primero, segundo, tercero}) capa->addWidget(caja);
    ventana.show();
    ventana.activateWindow();
    // Focus is granted only to an active window and through events, so they are served before the
    // check; a platform that gives no focus skips the test.
    segundo->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != segundo) GTEST_SKIP() << "la plataforma no da el foco";
    // The steps are a chain, each starting where the last one ended: second to third, back to
    // second, no move for 40, then back to first.
    const std::pair<int, QLineEdit *> pasos[] = {{13, tercero}, {38, segundo}, {40, segundo}, {38, primero}};
    for (const auto &[tecla, esperado] : pasos) {
        basFuncionesCompartidasADO::TeclaNavegacion(QApplication::focusWidget(), tecla);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), esperado) << tecla;
    }
}

// The main window is made for each test and destroyed after it.
class BarraEstado : public consultastest::ConsultasTest {
protected:
    // The window goes first, while what the base fixture set up still exists.
    void TearDown() override {
        frmMain::Destruir();
        ConsultasTest::TearDown();
    }
};

TEST_F(BarraEstado, ReadyOnTheFirstPanelShowsTheDatabase) {
    struct Caso {
        const char *dsn;
        int panel;
        const char *texto, *mostrado;
    };
    // The ready text gives way to the database's name only on panel 1, where the DSN "vorn" shows
    // "SQL". The same text on panel 2 is kept, as is "Buscando" on panel 1.
    const Caso casos[] = {{"", 1, "Listo.", "v2000"},      {"", 1, "", "v2000"},
                          {"vorn", 1, "Listo.", "SQL"},    {"", 2, "Listo.", "Listo."},
                          {"", 3, "Buscando", "Buscando"}, {"", 1, "Buscando", "Buscando"}};
    frmMain &ventana = frmMain::Instancia();
    for (const Caso &caso : casos) {
        sesion.NombreDSN = QString::fromUtf8(caso.dsn);
        QString texto = QString::fromUtf8(caso.texto);
        mMainTramvale::MostrarEnBarraEstado(caso.panel, texto);
        EXPECT_EQ(texto, QString::fromUtf8(caso.mostrado));
        EXPECT_EQ(ventana.PanelText(caso.panel), QString::fromUtf8(caso.mostrado)) << caso.panel;
    }
}

TEST_F(BarraEstado, WithoutTheMainWindowOrThePanelNothingIsWrittenNorRaised) {
    QString texto = QStringLiteral("Listo.");
    // The text is replaced even when there is no window, and the call must not create one.
    // Existe() is asked before Instancia(), which would make it.
    EXPECT_NO_THROW(mMainTramvale::MostrarEnBarraEstado(1, texto));
    EXPECT_FALSE(frmMain::Existe());
    EXPECT_EQ(texto, "v2000");
    frmMain &ventana = frmMain::Instancia();
    texto = QStringLiteral("x");
    // An error is left set on purpose: after the call on a panel that does not exist, the error
    // state must be clear.
    platform::ErrorState::set(9, QStringLiteral("Subíndice fuera del intervalo"));
    EXPECT_NO_THROW(mMainTramvale::MostrarEnBarraEstado(7, texto));
    EXPECT_FALSE(platform::ErrorState::isSet());
    for (int panel = 1; panel <= 3; ++panel) EXPECT_NE(ventana.PanelText(panel), "x");
}

// A run gives the first panel the same text at every voucher, with no events served between them.
TEST_F(BarraEstado, TheBarIsPaintedAtOnceWhenAPanelsTextChangesAndNotWhenItStays) {
    frmMain &ventana = frmMain::Instancia();
    ventana.show();
    QApplication::processEvents();
    auto *barra = ventana.findChild<QStatusBar *>();
    ASSERT_NE(barra, nullptr);
    // Counts the paint events that reach the bar. Returning false lets the bar still handle them.
    struct Pintadas : QObject {
        int veces = 0;
        bool eventFilter(QObject *, QEvent *evento) override {
            if (evento->type() == QEvent::Paint) ++veces;
            return false;
        }
    } pintadas;
    barra->installEventFilter(&pintadas);
    const auto mostrar = [](const char *texto) {
        QString t = QString::fromUtf8(texto);
        mMainTramvale::MostrarEnBarraEstado(2, t);
    };
    mostrar("Generando Comprobantes...");
    // No events are served between the call and this reading, so a count above zero means that the
    // call itself painted the bar.
    const int alCambiar = pintadas.veces;
    EXPECT_GT(alCambiar, 0);
    for (int comprobante = 0; comprobante < 3; ++comprobante) mostrar("Generando Comprobantes...");
    EXPECT_EQ(pintadas.veces, alCambiar);
    mostrar("Código: 7");
    EXPECT_GT(pintadas.veces, alCambiar);
    EXPECT_EQ(ventana.PanelText(2), "Código: 7");
    barra->removeEventFilter(&pintadas);
}

TEST_F(BarraEstado, ConfirmationIsAYesNoQuestion) {
    // The answers are queued and used in this order, one for each question.
    dialogos.answer(platform::MsgAnswer::Yes);
    dialogos.answer(platform::MsgAnswer::No);
    EXPECT_TRUE(mMainTramvale::Confirmar(QStringLiteral("¿Borra el campo?")));
    EXPECT_FALSE(mMainTramvale::Confirmar(QStringLiteral("¿Borra el campo?")));
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[0].style, 36);
    EXPECT_EQ(dialogos.shown()[0].title, "Confirmacion");
    EXPECT_EQ(dialogos.shown()[0].text, "¿Borra el campo?");
}

}  // namespace
