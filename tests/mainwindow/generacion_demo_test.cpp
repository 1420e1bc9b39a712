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
    v.ibxAgruparLenCod->SetText("0");
    if (!v.chkUnComprobante->isChecked()) v.chkUnComprobante->click();
    origen(v, 1, 2, 13);
    v.ibxNroComprobante->SetText("101");
    v.ibxNroComprobante->AlSalir();
    v.ElegirItem(v.cboTipoDestino[0], v.cboTipoDestino[0]->findData(1));
    v.ElegirItem(v.cboDestinoEmp[0], v.cboDestinoEmp[0]->findData(1));
    v.ElegirItem(v.cboDestinoSuc[0], v.cboDestinoSuc[0]->findData(2));
    v.ibxDestinoLetra[0]->SetText("A");
    v.ibxDestinoBoca[0]->SetText("1");
    v.ibxItemsPorCom[0]->SetText("20");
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
