// The tools menu reaches the administration of the customers' additional fields.
#include "VentanaFixture.h"
#include "selectors/frmComodines.h"
#include "support/Captura.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using ventanatest::VentanaTest;

TEST_F(VentanaTest, TheToolsMenuOpensTheCustomersAdditionalFieldsOfTheCompany) {
    frmMain &v = cargar();
    sesion.EmpresaActual = 1;
    const int definidos =
        consultar("SELECT Count(*) FROM Comodines WHERE UCase(Tabla) = 'CLIENTES' AND Empresa = 1").toInt();
    auto *accion = v.findChild<QAction *>("mnuCamposAdicionales");
    ASSERT_NE(accion, nullptr);
    EXPECT_EQ(accion->text(), "Campos Adicionales de Clientes");
    QString tabla;
    // Starts below any possible count, so a callback that never ran fails the final comparison
    // instead of passing for a company with no fields.
    int visibles = -1;
    // Queued before the trigger because the dialog is modal: trigger() returns only once it has
    // closed, and the callback runs inside the dialog's event loop. An ASSERT in here leaves the
    // lambda only, not the test.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmComodines *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        tabla = w->Table();
        visibles = 0;
        for (QRadioButton *o : w->optComodin) visibles += o->isHidden() ? 0 : 1;
        testsupport::Capturar(w, "frmComodines_demo");
        w->cmdActions[3]->click();
    });
    accion->trigger();
    EXPECT_EQ(tabla, "CLIENTES");
    EXPECT_EQ(visibles, definidos);
    EXPECT_TRUE(dialogos.shown().empty());
}

}  // namespace
