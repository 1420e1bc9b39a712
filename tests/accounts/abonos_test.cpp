/*
 * Checks on both databases that EliminarAbonos only announces itself as under development, by
 * comparing a picture of the tables before and after.
 */
#include "CuentasFixture.h"

#include "accounts/clsAbonos.h"
#include "support/TablasBase.h"

using namespace cuentastest;

namespace {

class Abonos : public CuentasTest {};

TEST_P(Abonos, RemovingPlansIsNotOfferedYetAndChangesNothing) {
    const auto antes = testsupport::tablasDeLaBase(*conexion);
    // An ordinary pair, zeros, and a negative plan with an unknown customer all get the same
    // answer.
    for (const auto &[plan, cliente] : {std::pair{1, 5}, {0, 0}, {-1, 999}}) {
        // Emptied on each pass, so exactly one message is expected per call.
        dialogos.clear();
        EXPECT_FALSE(clsAbonos().EliminarAbonos(plan, cliente));
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, "Opcion en desarrollo");
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Information);
        EXPECT_EQ(dialogos.shown()[0].title, "");
    }
    EXPECT_EQ(testsupport::tablasDeLaBase(*conexion), antes);
}

INSTANTIATE_TEST_SUITE_P(Bases, Abonos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
