// A message of the ledgers told while the voucher writer's transaction is open, with no unit of the
// ledgers around it, is kept and told by what ends that transaction, committed or rolled back:
// never while the rows are held, and never dropped.
#include "CuentasFixture.h"

#include "data/SentenciasEnUnidad.h"
#include "platform/db/HeldWork.h"
#include "platform/dialogs/DialogService.h"

using namespace cuentastest;

namespace {

class AvisosRetenidos : public CuentasTest {};

TEST_P(AvisosRetenidos, AMessageInsideTheCallersTransactionIsToldWhenItEnds) {
    for (const bool confirmar : {true, false}) {
        SCOPED_TRACE(confirmar);
        dialogos.clear();
        empezarComprobante();
        SentenciasEnUnidad::Avisar(QStringLiteral("No se pudo grabar el movimiento"),
                                   platform::MsgStyle::Exclamation);
        EXPECT_TRUE(dialogos.shown().empty());
        if (confirmar)
            confirmarComprobante();
        else
            deshacerComprobante();
        EXPECT_FALSE(platform::db::HeldWork::any());
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("No se pudo grabar el movimiento")});
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, AvisosRetenidos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
