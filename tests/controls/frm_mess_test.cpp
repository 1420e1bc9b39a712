/*
 * Sends key presses to the message window and reads back its labels, its visibility and its logo.
 * The first two tests build a window of their own, while the last two use the one from
 * Instancia(), whose label texts outlive a closing. The logo is set through a static call and
 * reaches windows already built as well as new ones.
 */
#include "controls/frmMess.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace {

void Pulsar(QWidget &ventana, Qt::Key tecla, const QString &texto = {}) {
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the result can be checked on the next line.
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(&ventana, &evento);
}

TEST(frmMess, EscDoesNothingUnlessAllowed) {
    frmMess ventana;
    ventana.Mostrar();
    ventana.Label2->setText("campo");
    Pulsar(ventana, Qt::Key_Escape);
    Pulsar(ventana, Qt::Key_A, "a");
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.Label2->text(), "campo");
}

TEST(frmMess, WithExitOnEscOtherKeysAskForEsc) {
    frmMess ventana;
    ventana.SetExitOnESC(true);
    ventana.Mostrar();
    Pulsar(ventana, Qt::Key_A, "a");
    EXPECT_EQ(ventana.Label2->text(), "Pulse ESC para continuar...");
    EXPECT_TRUE(ventana.isVisible());
    Pulsar(ventana, Qt::Key_Escape);
    EXPECT_FALSE(ventana.isVisible());
}

TEST(frmMess, MensajeWritesTheMessageLineAndCerrarCloses) {
    frmMess &ventana = frmMess::Instancia();
    EXPECT_EQ(&ventana, &frmMess::Instancia());
    ventana.Mostrar();
    ventana.Mensaje("Abriendo EXE...");
    EXPECT_EQ(ventana.Label1->text(), "Abriendo EXE...");
    ventana.Cerrar();
    EXPECT_FALSE(ventana.isVisible());
    // A later showing keeps the lines as the last caller left them.
    ventana.Mostrar();
    EXPECT_EQ(ventana.Label1->text(), "Abriendo EXE...");
    ventana.Cerrar();
}

TEST(frmMess, TheSharedWindowShowsALogoHandedOverAfterItOpened) {
    // A null pixmap first, so that the shared window starts without a logo.
    frmMess::SetLogo(QPixmap());
    frmMess &ventana = frmMess::Instancia();
    ventana.Mensaje("Abriendo EXE...");
    QPixmap logo(16, 16);
    logo.fill(Qt::blue);
    frmMess::SetLogo(logo);
    EXPECT_EQ(ventana.imgLogo->pixmap().toImage(), logo.toImage());
    EXPECT_EQ(frmMess().imgLogo->pixmap().toImage(), logo.toImage());
}

}  // namespace
