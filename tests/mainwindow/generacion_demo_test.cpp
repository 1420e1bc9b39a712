// "C&rear Comprobantes" on the demo runs the generation: an order chosen by number becomes an
// invoice of the first destination row, on SQLite and on the MySQL test server.
#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "data/SchemaInstaller.h"
#include "generation/CorridaGeneracion.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

namespace MsgAnswer = platform::MsgAnswer;

class GeneracionDemo : public ventanatest::VentanaAmbasBases {};

TEST_P(GeneracionDemo, AnOrderByNumberBecomesAnInvoice) {
    sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
    schema::createTemporalTemplate(sesion.RutaBaseTemporal);
    frmMain &v = cargar();
    pedidoAFacturaA(v);
    dialogos.clear();
    dialogos.answer(MsgAnswer::No);  // no printing
    v.cmdComenzar2->click();
    const auto &generados = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(generados.size(), 2u) << dialogos.texts().join('\n').toStdString();
    const int pedido = nroInterno("Presupuestos", 13, 1, 2, 101);
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT Anterior FROM Facturas WHERE NroInterno = %1").arg(generados[1]))
            .toString(),
        QStringLiteral("P%1").arg(pedido));
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT Siguiente FROM Presupuestos WHERE NroInterno = %1").arg(pedido))
            .toString(),
        QStringLiteral("F%1").arg(generados[1]));
    EXPECT_EQ(v.ibxNroComprobante->Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Bases, GeneracionDemo,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
