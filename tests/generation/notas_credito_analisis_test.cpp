// The billing analysis on the one-row path, on SQLite and on the MySQL test server: every invoice
// a group writes is followed by a letter-X credit note at point of sale 9999 of the destination
// company, credited to the analysis customer.
#include "CorridaFixture.h"
#include "demo/DemoRows.h"
#include "support/FalloInyectado.h"

namespace {

using corridatest::CorridaTest;
namespace MsgAnswer = platform::MsgAnswer;

class NotasCredito : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        v.chkAnalisis = true;
        v.IdClienteAnalisis = 3;
        v.cboDestinoEmp = {4, -1};
        v.cboDestinoSuc = {5, -1};
        // Earlier credit notes: the series of the destination continues, another company's does not count.
        nota(9801, 4, 5, 7);
        nota(9802, 1, 2, 50);
    }
    void nota(int nroInterno, int empresa, int sucursal, int numero) {
        demo::insertar(*conexion, "Facturas",
                       {{"NroInterno", nroInterno},
                        {"Empresa", empresa},
                        {"Sucursal", sucursal},
                        {"Tipo", 3},
                        {"Letra", "X"},
                        {"Boca", 9999},
                        {"Numero", numero}});
    }
    void correrAnalisis() {
        dialogos.answer(MsgAnswer::Yes);  // generate the invoices and credit notes
        dialogos.answer(MsgAnswer::No);   // no printing
        correr();
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    std::vector<int> notasNuevas() {
        std::vector<int> r;
        for (const QString &n :
             base("SELECT NroInterno FROM Facturas WHERE Boca = 9999 AND NroInterno NOT IN (9801, 9802) "
                  "ORDER BY Numero"))
            r.push_back(n.toInt());
        return r;
    }
    // Each line's price of the credit note beside the price of the invoice's line it copies.
    void preciosCopiados(int factura, int nota, bool conIva) {
        const QString sql =
            "SELECT PRECIO, Alic_IVA FROM Facturas_Articulos WHERE NroInterno = %1 ORDER BY Id";
        corridatest::preciosDeLineas(*conexion, sql.arg(factura), sql.arg(nota), conIva);
    }
    QString monto(int factura) {
        return base("SELECT MontoComprobante FROM Facturas WHERE NroInterno = " + QString::number(factura))
            .value(0);
    }
};

TEST_P(NotasCredito, AnInvoiceCutInTwoGetsTwoNumberedCreditNotesInTheDestinationWithTheirCredits) {
    v.ibxItemsPorCom[0] = "2";  // the order's three lines give two invoices
    correrAnalisis();
    const auto &facturas = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(facturas.size(), 3u) << mostrados().join('\n').toStdString();
    const std::vector<int> notas = notasNuevas();
    ASSERT_EQ(notas.size(), 2u) << mostrados().join('\n').toStdString();
    EXPECT_EQ(base("SELECT Tipo, Letra, Boca, Numero, Empresa, Sucursal FROM Facturas WHERE Boca = 9999 AND "
                   "NroInterno NOT IN (9801, 9802) ORDER BY Numero"),
              QStringList({"3|X|9999|8|4|5", "3|X|9999|9|4|5"}));
    for (int i = 0; i < 2; ++i) {
        preciosCopiados(facturas[i + 1], notas[i], true);
        EXPECT_EQ(
            base("SELECT IdCliente, Debe, Haber, Empresa, Sucursal, Cuota FROM CtaCte WHERE Operacion = "
                 "'CC' AND IdFactura = " +
                 QString::number(notas[i])),
            QStringList{"3|0|" + monto(facturas[i + 1]) + "|1|2|0"});
    }
    EXPECT_NE(monto(facturas[1]), "0");
    EXPECT_EQ(base("SELECT COUNT(*) FROM CtaCte WHERE Operacion = 'CC'"), QStringList{"2"});
    EXPECT_TRUE(mostrados().contains("64|NC Generadas|\r\nN/C X 9999-00000008\r\nN/C X 9999-00000009"))
        << mostrados().join('\n').toStdString();
    EXPECT_EQ(sesion.EmpresaActual, 7);
}

TEST_P(NotasCredito, ALetterBInvoiceKeepsItsPricesAndNoAnalysisCustomerIsCreditedAsMinusOne) {
    v.ibxDestinoLetra[0] = "B";
    v.IdClienteAnalisis = -1;
    correrAnalisis();
    const auto &facturas = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(facturas.size(), 2u) << mostrados().join('\n').toStdString();
    const std::vector<int> notas = notasNuevas();
    ASSERT_EQ(notas.size(), 1u);
    preciosCopiados(facturas[1], notas[0], false);
    EXPECT_EQ(base("SELECT IdCliente, IdFactura FROM CtaCte WHERE Operacion = 'CC'"),
              QStringList{"-1|" + QString::number(notas[0])});
}

TEST_P(NotasCredito, AFailedCopyFailsTheWholeGroup) {
    v.ibxItemsPorCom[0] = "2";
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "Facturas", "fallo_inyectado",
                             "NEW.Boca = 9999 AND NEW.Numero = 9");
    correrAnalisis();
    // The second credit note fails: the group's invoices, the first note and its credit go too.
    ASSERT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 1u) << mostrados().join('\n').toStdString();
    EXPECT_TRUE(notasNuevas().empty());
    EXPECT_EQ(base("SELECT COUNT(*) FROM CtaCte WHERE Operacion = 'CC'"), QStringList{"0"});
    const QStringList vistos = mostrados();
    EXPECT_TRUE(std::any_of(vistos.begin(), vistos.end(), [](const QString &m) {
        return m.startsWith("48||" + CorridaGeneracion::MensajeGrupoNoGenerado) && m.contains("rechazado");
    })) << vistos.join('\n').toStdString();
    EXPECT_EQ(vistos.last(), "36|Ejecutable|" + CorridaGeneracion::PreguntaImprimirConFallidos(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Bases, NotasCredito,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
