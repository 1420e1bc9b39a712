#include "support/DialogosConTrabajoRetenido.h"

#include "platform/dialogs/HeldWorkDialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// What was asked for while work was held before an opt-out began: still the test's fault.
QStringList g_antes;

class Vigilante : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        g_antes.clear();
        platform::takeDialogsShownWhileWorkHeld();
    }
    // Runs before the printer's end of the test: the failure is the test's own.
    void OnTestEnd(const ::testing::TestInfo &) override {
        for (const QString &texto : g_antes + platform::takeDialogsShownWhileWorkHeld())
            ADD_FAILURE() << "dialog asked for while a transaction or a named lock was held: "
                          << texto.toStdString();
        g_antes.clear();
    }
};

}  // namespace

void VigilarDialogosConTrabajoRetenido() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Vigilante);
}

DialogosEnLaUnidadDelLlamador::DialogosEnLaUnidadDelLlamador(const char *motivo) {
    ::testing::Test::RecordProperty("dialogos_en_la_unidad_del_llamador", motivo);
    g_antes += platform::takeDialogsShownWhileWorkHeld();
}

DialogosEnLaUnidadDelLlamador::~DialogosEnLaUnidadDelLlamador() {
    platform::takeDialogsShownWhileWorkHeld();
}

QStringList DialogosEnLaUnidadDelLlamador::pedidos() {
    m_pedidos += platform::takeDialogsShownWhileWorkHeld();
    return m_pedidos;
}

}  // namespace testsupport
