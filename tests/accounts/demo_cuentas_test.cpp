/*
 * Loads the demo data and checks that the customer account, the cash book and the bank book agree
 * with it before and after new operations. The fixture fills the database and sets the session to
 * the demo branch. One test then adds a debit and a cash movement to the opening balances, while
 * the other deletes a receipt and annuls a payment order and follows the effect through the three
 * books. The expected figures are the demo's own sums, so a change in its amounts has to be
 * carried over here.
 */
#include "CuentasFixture.h"

#include "accounts/clsBanco.h"
#include "accounts/clsCaja.h"
#include "accounts/clsCobroPago.h"
#include "accounts/clsCtaCte.h"
#include "demo/DemoData.h"

using namespace cuentastest;
using platform::Currency;

namespace {

// The demo installation as a person tries it: company 1, its first branch.
class DemoCuentas : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        // A skip in the base SetUp only ends that function, so this one must stop by itself before
        // it touches the database.
        if (IsSkipped()) return;
        ejecutar({"DELETE FROM Clientes", "DELETE FROM Facturas"});
        demo::cargarDatosFamilia(*conexion);
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 2;
        // Called after both ids are set, so that the filter is built for the demo's branch.
        sesion.ArmarFiltroEmpresaSucursal();
    }
};

TEST_P(DemoCuentas, OpeningBalancesAreReadAndNewMovementsFollowThem) {
    const QDateTime dia(QDate(2026, 11, 2), QTime(0, 0));
    clsCtaCte ctaCte;
    EXPECT_EQ(ctaCte.SaldoAnterior(1, dia), Currency(185400));
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia, -1), platform::CCur(QStringLiteral("250050,5")));

    // Read before the insert, because the new movement is expected to take the very next code.
    const long long ultimo = contar("SELECT MAX(IdCtaCte) FROM CtaCte");
    std::int32_t empresa = -1, sucursal = -1;
    QString anulada;
    ASSERT_TRUE(ctaCte.AgregarMovimiento(1, "DC", "02/11/2026", "02/12/2026", "02/12/2026", 1, 1, 0, 0, 0,
                                         Currency(1000), Currency(), QString(), *conexion, Currency(),
                                         empresa, sucursal, anulada, "N"));
    EXPECT_EQ(contar("SELECT IdCtaCte FROM CtaCte WHERE IdFactura = 1"), ultimo + 1);
    // 185400 + 1000: a movement dated on the limit day counts.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia, 1), Currency(186400));
    // The demo's invoice 123 on credit, of the 12th, is in the account too.
    const Currency factura = importe("SELECT MontoComprobante FROM Facturas WHERE Tipo = 1 AND Numero = 123");
    EXPECT_GT(factura, Currency());
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(QDateTime(QDate(2026, 11, 30), QTime(0, 0)), 1),
              Currency(186400) + factura);

    clsCaja caja;
    QString concepto = QStringLiteral("F/V A 0001-00000001 - Cliente : Almacén Don Tito S.R.L. (1001)");
    const long long ultimaCaja = contar("SELECT MAX(CodCaja) FROM Caja");
    EXPECT_EQ(caja.NuevoMovimiento("02/11/2026", 1, concepto, Currency(500), Currency(), "A", 1, 0, *conexion,
                                   Currency(), 1, -1, 0, -1, false),
              ultimaCaja + 1);
    // The opening cash, the cash and card of the receipts of the 3rd, and this movement.
    EXPECT_EQ(importe("SELECT SUM(Ingresos - Egresos) FROM Caja WHERE Empresa = 1 AND Sucursal = 2"),
              platform::CCur(QStringLiteral("170150,5")));
}

TEST_P(DemoCuentas, TheDemoReceiptsLeaveTheLedgersWithTheirMeans) {
    const QDateTime desde(QDate(2026, 11, 1), QTime(0, 0)), hasta(QDate(2026, 11, 30), QTime(0, 0));
    clsCtaCte ctaCte;
    clsCaja caja;
    clsBanco banco;
    const Currency cuenta = ctaCte.ObtenerSaldoClientesHastaFecha(hasta, 3);
    const Currency tarjetas = caja.IngresosMedio(3, -1, desde, hasta);
    const Currency enBanco = banco.ObtenerSaldoHastaFecha(hasta, -1);
    EXPECT_EQ(tarjetas, Currency(4600));
    // -245000: a deposit of 5000, less a cheque of 200000 and a transfer of 50000.
    EXPECT_EQ(enBanco, Currency(5000 - 200000 - 50000));
    const auto recibo = [&](const char *cliente) {
        return static_cast<std::int32_t>(
            contar(QStringLiteral("SELECT IdCobroPago FROM CobrosPagos WHERE IdCliente = ") +
                   QLatin1String(cliente)));
    };

    // The answer must be waiting before Eliminar runs, since the question comes up inside that
    // call.
    dialogos.answer(platform::MsgAnswer::Yes);  // its deposit goes too
    ASSERT_TRUE(clsCobroPago().Eliminar(recibo("3"), true, true));
    // The customer owes again what the receipt had settled: 4600 by card and 5000 by deposit.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(hasta, 3), cuenta + Currency(9600));
    EXPECT_EQ(caja.IngresosMedio(3, -1, desde, hasta), Currency());
    EXPECT_EQ(banco.ObtenerSaldoHastaFecha(hasta, -1), enBanco - Currency(5000));

    // The payment order annulled: its own cheque of 200.000 is no longer owed, nor debited in the
    // bank book; its transfer stays there.
    ASSERT_TRUE(clsCobroPago().Anular(recibo("6")));
    // Only the own cheque leaves the register; the two that remain are not marked as own.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques WHERE ChPropio = 'S'"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RegistroCheques"), 2);
    // Only the transfer is left: -245000 - 5000 + 200000 = -50000.
    EXPECT_EQ(banco.ObtenerSaldoHastaFecha(hasta, -1), enBanco - Currency(5000) + Currency(200000));
}

INSTANTIATE_TEST_SUITE_P(Bases, DemoCuentas, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
