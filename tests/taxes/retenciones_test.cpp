/*
 * Exercises the withholding classes for IIBB and Ganancias, running each test on both a Jet and a
 * MySQL database. A test seeds rows through the fixture, calls the class, then compares the answer
 * with rows read back and with the dialogs recorded in dialogos. The Ganancias tests mostly start
 * from a helper that loads a supplier's regime and then fixes the code, and compute an amount
 * before recording it. Failures are provoked by making an INSERT fail or by renaming a table away,
 * so that rollback, retries and messages can be observed.
 */
#include "RetencionesFixture.h"

#include "platform/dialogs/DialogService.h"
#include "session/mMainTramvaleIni.h"
#include "support/FalloInyectado.h"
#include "support/SqliteDirecto.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

#include <QTimer>

using namespace impuestostest;
using consultastest::Base;

namespace {

class RetencionesIIBB : public RetencionesTest {};

// The two seeded rows carry higher numbers, 40 and 41, but one belongs to another company and the
// other to another branch, so numbering must still start at 1.
TEST_P(RetencionesIIBB, NumbersCountPerCompanyAndBranchAndAmountsKeepTheirCents) {
    ejecutar(
        {"INSERT INTO Retenciones_IIBB (Empresa, Sucursal, NroRetencion, IdCobroPago, Monto, IdProv) VALUES "
         "(2, 1, 40, 1, 10, 1)",
         "INSERT INTO Retenciones_IIBB (Empresa, Sucursal, NroRetencion, IdCobroPago, Monto, IdProv) VALUES "
         "(1, 2, 41, 2, 10, 1)"});
    clsRetencionIIBB r;
    EXPECT_EQ(r.GrabarRetencion(QVariant(500), 1234.5, 1), 1);
    EXPECT_EQ(r.GrabarRetencion(QVariant(501), 10, 2), 2);
    EXPECT_EQ(platform::CCur(consultar("SELECT Monto FROM Retenciones_IIBB WHERE IdCobroPago = 500")),
              cur("1234,5"));
    // A payment without a withholding answers -1, which cannot be mistaken for a number.
    EXPECT_EQ(r.ObtenerNroRetencioDelPago(501), 2);
    EXPECT_EQ(r.ObtenerNroRetencioDelPago(999), -1);
    EXPECT_EQ(r.CantidadRetencionesDuplicadas(), 0);
    // Recording the same payment twice is allowed and takes the next number. The duplicate count
    // then goes from 0 to 2: both rows of payment 501 count, not just the surplus one.
    EXPECT_EQ(r.GrabarRetencion(QVariant(501), 10, 2), 3);
    EXPECT_EQ(r.CantidadRetencionesDuplicadas(), 2);
    EXPECT_TRUE(r.Eliminar_Retencion(501));
    EXPECT_TRUE(r.Eliminar_Retencion(999)) << "no rows is no failure";
    EXPECT_EQ(r.CantidadRetencionesDuplicadas(), 0);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(RetencionesIIBB, AWriteThatFailsAnswersZeroOrFalseAndIsShown) {
    const QString archivo = dir.file(QStringLiteral("SS.mdb"));
    // Only INSERT on this table is made to fail, so the SELECT below can still prove that nothing
    // was stored.
    testsupport::hacerFallar(*conexion, archivo, QStringLiteral("INSERT"),
                             QStringLiteral("Retenciones_IIBB"));
    clsRetencionIIBB r;
    EXPECT_EQ(r.GrabarRetencion(QVariant(500), 10, 1), 0);
    EXPECT_EQ(consultar("SELECT Count(*) FROM Retenciones_IIBB").toInt(), 0);
    EXPECT_EQ(dialogos.shown().size(), 1u);
    testsupport::dejarDeFallar(*conexion, archivo);
    // The failed attempt used up no number: the first successful save still gets 1.
    EXPECT_EQ(r.GrabarRetencion(QVariant(500), 10, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Bases, RetencionesIIBB, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

class Ganancias : public RetencionesTest {
protected:
    // Builds a withholding for supplier 50 dated 25/11/2026, which makes November the month whose
    // payments accumulate. The code is set after CargarVariablesRetencion because loading can
    // replace it with the one from the supplier's link; set earlier, "R2" could be lost.
    clsRetencionGanancias proveedor(const char *codigo = "R1") {
        clsRetencionGanancias g;
        g.setFecha(QDateTime(QDate(2026, 11, 25), QTime(0, 0)));
        g.setIdProveedor(50);
        g.CargarVariablesRetencion();
        g.setCodigoRetencion(QString::fromUtf8(codigo));
        return g;
    }
    // A table out of the statements' reach, on the server or in the file (the Jet dialect has no rename).
    void renombrar(const char *de, const char *a) {
        const QString sql =
            QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QString::fromUtf8(de), QString::fromUtf8(a));
        if (GetParam() == Base::MySql)
            ejecutar(sql);
        else
            testsupport::ejecutarEnArchivo(dir.file(QStringLiteral("SS.mdb")), sql);
    }
    Currency calcular(clsRetencionGanancias &g, const char *pagoActual) {
        Currency actual = cur(pagoActual);
        return g.Calcular_Retencion(actual);
    }
};

// The link decides two things separately. NULL, 0 and negative values turn withholding off; 99
// turns it on yet leaves the code alone; 7 turns it on and brings code R1.
TEST_P(Ganancias, SupplierRegimeIsLoadedFromItsLink) {
    struct Caso {
        const char *id;
        bool usa;
        const char *codigo;
    };
    for (const Caso c : {Caso{"NULL", false, "previo"}, Caso{"0", false, "previo"},
                         Caso{"-3", false, "previo"}, Caso{"99", true, "previo"}, Caso{"7", true, "R1"}}) {
        SCOPED_TRACE(c.id);
        ejecutar(QStringLiteral("UPDATE Clientes SET IdRetencionGanancia = %1 WHERE IdCliente = 50")
                     .arg(QString::fromUtf8(c.id)));
        clsRetencionGanancias g;
        g.setIdProveedor(50);
        // A code set beforehand shows whether loading overwrote it or left it untouched.
        g.setCodigoRetencion(QStringLiteral("previo"));
        g.CargarVariablesRetencion();
        EXPECT_EQ(g.UsaRetenciones(), c.usa);
        EXPECT_EQ(g.CodigoRetencion(), QString::fromUtf8(c.codigo));
    }
    clsRetencionGanancias nadie;
    nadie.setIdProveedor(12345);
    nadie.CargarVariablesRetencion();
    EXPECT_FALSE(nadie.UsaRetenciones());
    EXPECT_EQ(dialogos.shown().size(), 1u) << "a supplier that does not exist is shown";
}

TEST_P(Ganancias, MonthsBaseTakesOnlyTheSuppliersLivePaymentOrdersNetOfVat) {
    mMainTramvale::EscribirIniServidor(QStringLiteral("IVAGananciasPagosACuenta"), QStringLiteral("21"));
    // The invoice takes its number, total and perceptions, then its lines as amount with VAT
    // included and VAT rate.
    factura(900, "1000", "0", {{"800", "21"}, {"200", "10.5"}});
    // Invoice 0 in a payment's detail means money paid on account. Payments 3 to 6 each break one
    // condition; were one of them counted, the base would grow by 5000 / 1,21 = 4132,23 and the
    // withholding by about 82,64.
    pago(1, "03/11/2026", {{0, "121"}});              // on account: 100 net of the option's VAT
    pago(2, "10/11/2026", {{900, "1000"}});           // an invoice at two rates
    pago(3, "10/11/2026", {{0, "5000"}}, 8);          // a receipt, not a payment order
    pago(4, "10/11/2026", {{0, "5000"}}, 9, "S");     // annulled
    pago(5, "10/10/2026", {{0, "5000"}});             // another month
    pago(6, "10/11/2026", {{0, "5000"}}, 9, "N", 2);  // another company
    clsRetencionGanancias g = proveedor();
    // Worked by hand. The month's base: 121 / 1,21 = 100 on account; the invoice's 1000 splits
    // 80 % at 21 % and 20 % at 10,5 %: 800 / 1,21 = 661,1570 and 200 / 1,105 = 180,9955; in all
    // 942,1525. With the payment of 2000, less the minimum of 1000: 1942,1525 taxable, 2 % of it
    // 38,84305, two decimals: 38,84.
    EXPECT_EQ(calcular(g, "2000"), cur("38,84"));
    EXPECT_EQ(calcular(g, "10"), Currency()) << "942,1525 + 10 does not pass the minimum of 1000";
    // Without the option the payment on account counts whole: 963,1525 + 1000 = 1963,1525 taxable,
    // 2 % 39,26305: 39,26.
    mMainTramvale::EscribirIniServidor(QStringLiteral("IVAGananciasPagosACuenta"), QStringLiteral("0"));
    EXPECT_EQ(calcular(g, "2000"), cur("39,26"));
}

// No other payments exist in the month, so the taxable amount depends on this payment alone.
// Paying 2000 leaves 1000, still in the first bracket: 50. Paying 2000,04 leaves 1000,04, so 50 +
// 0,04 × 9,5 % = 50,0038, and 3000 gives 50 + 95 = 145. Paying 7000 leaves 6000 and answers 0: the
// last rate is not carried upwards without limit.
TEST_P(Ganancias, ScaleBracketsIncludeTheirBoundsAndKeepFourDecimals) {
    struct Caso {
        const char *pago;
        const char *retencion;
    };
    // Taxable = payment - 1000; first bracket [0, 1000] at 5 %, then 50 + 9,5 % above 1000.
    for (const Caso c : {Caso{"1000", "0"}, Caso{"2000", "50"}, Caso{"2000,04", "50,0038"},
                         Caso{"3000", "145"}, Caso{"7000", "0"}}) {
        SCOPED_TRACE(c.pago);
        clsRetencionGanancias g = proveedor("R2");
        EXPECT_EQ(calcular(g, c.pago), cur(c.retencion));
    }
}

// The invoice of 1100 includes 100 of perceptions. Paying 550 is half of it, so 50 comes off and
// 500 remains. Paying 2000 exceeds the total, but the share stops at the whole invoice: only 100
// comes off, giving 1900.
TEST_P(Ganancias, PerceptionsOfAPartPaymentCountInItsProportion) {
    struct Caso {
        const char *pagado;
        const char *neto;  // what the paid amount counts net of perceptions
    };
    factura(900, "1100", "100", {{"1000", "0"}});
    for (const Caso c : {Caso{"550", "500"}, Caso{"1100", "1000"}, Caso{"2000", "1900"}}) {
        SCOPED_TRACE(c.pagado);
        clsRetencionGanancias g = proveedor();
        std::int32_t nro = 900;
        // The amount is passed by reference and comes back changed to the net figure, the same as
        // the returned value, so each case needs a fresh variable.
        Currency monto = cur(c.pagado);
        EXPECT_EQ(g.ObtenerMontoParcialSinIVAdeFactura(nro, monto), cur(c.neto));
        EXPECT_EQ(monto, cur(c.neto));
    }
    // Lines that add up to 0 offer nothing to divide by when working out each rate's share, so the
    // answer must be 0.
    factura(901, "0", "0", {{"0", "21"}});
    clsRetencionGanancias g = proveedor();
    std::int32_t nro = 901;
    Currency monto = cur("100");
    EXPECT_EQ(g.ObtenerMontoParcialSinIVAdeFactura(nro, monto), Currency())
        << "lines adding up to 0 give no share";
}

TEST_P(Ganancias, RecordingAgainForAPaymentAnnulsOnlyItsEarlierWithholding) {
    pago(10, "05/11/2026", {{0, "3000"}});
    clsRetencionGanancias g = proveedor();
    // 2 % of (3000 + 1000 - 1000): 60, withheld on payment 10.
    ASSERT_EQ(calcular(g, "1000"), cur("60"));
    const std::int32_t primera = g.GrabarRetencion(cur("60"), 10);
    ASSERT_GT(primera, 0);
    EXPECT_EQ(g.IdRetencionGenerada(), primera);
    // The payment being entered (0) owes what the month adds, less the 60 already withheld.
    EXPECT_EQ(calcular(g, "1000"), Currency()) << "60 - 60 is below the minimum withholding";
    // The month's total is 3000 + 2000 - 1000 = 4000; 2 % is 80, and the 60 already withheld on
    // payment 10 leaves 20.
    EXPECT_EQ(calcular(g, "2000"), cur("20"));
    // Payment 0 stands for the one still being entered. Recording for it again annuls the earlier
    // row with payment 0, while the row of payment 10 must stay live.
    const std::int32_t segunda = g.GrabarRetencion(cur("20"), 0);
    const std::int32_t tercera = g.GrabarRetencion(cur("25"), 0);  // the payment recomputed
    ASSERT_GT(tercera, segunda);
    platform::db::Recordset rs;
    // Ordering by the generated id lists the rows as they were recorded: number, payment and
    // annulled flag.
    rs.open("SELECT NumRet, IdCobroPago, Anulado FROM RETEN_ARCHIVO ORDER BY IdRetencionGenerada", *conexion);
    QStringList filas;
    for (; !rs.EOF_(); rs.moveNext())
        filas << rs.field(0).value().toString() + "/" + rs.field(1).value().toString() + "/" +
                     rs.field(2).value().toString();
    EXPECT_EQ(filas, (QStringList{"1/10/N", "2/0/S", "3/0/N"}));
    // Once the payment has its real number, the withholding recorded under 0 is tied to it; from
    // then on it is found and deleted through payment 11.
    g.GuardarID_del_CobroPago(tercera, 11);
    EXPECT_TRUE(g.TieneRetencionesElPago(11));
    EXPECT_FALSE(g.TieneRetencionesElPago(12));
    EXPECT_TRUE(g.Eliminar_Retencion(11));
    EXPECT_FALSE(g.TieneRetencionesElPago(11));
}

// Company 2 already has number 77, yet company 1 starts at 1. The second save is for the same
// payment 3, so it has an earlier row to annul before its insert fails; both steps must be undone
// together.
TEST_P(Ganancias, FirstNumberOfACompanyIsOneAndAFailedSaveLeavesTheFieldAlone) {
    ejecutar(
        {"INSERT INTO RETEN_ARCHIVO (NumRet, Prov, Importe, Anulado, Empresa, Sucursal) VALUES (77, 50, 1, "
         "'N', 2, 1)"});
    clsRetencionGanancias g = proveedor();
    const std::int32_t id = g.GrabarRetencion(cur("5"), 3);
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT NumRet FROM RETEN_ARCHIVO WHERE IdRetencionGenerada = %1").arg(id))
            .toInt(),
        1);
    testsupport::hacerFallar(*conexion, dir.file(QStringLiteral("SS.mdb")), QStringLiteral("INSERT"),
                             QStringLiteral("RETEN_ARCHIVO"));
    EXPECT_EQ(g.GrabarRetencion(cur("5"), 3), 0);
    // The object keeps the id of the last successful save, not the 0 that the failed one returned.
    EXPECT_EQ(g.IdRetencionGenerada(), id);
    EXPECT_EQ(consultar("SELECT Anulado FROM RETEN_ARCHIVO WHERE NumRet = 1 AND Empresa = 1").toString(), "N")
        << "the annulment went back with the failed insert";
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

TEST_P(Ganancias, CountThatKeepsFailingAsksAfterFiveSecondsOfRetries) {
    RelojDePrueba reloj(true);
    QObject dueno;
    bool servido = false;
    // A zero timer runs only when events are processed, so the flag tells whether the wait let the
    // event loop turn.
    QTimer::singleShot(0, &dueno, [&servido] { servido = true; });
    // This row makes the count succeed with true after the retry, distinct from the false that a
    // failure answers.
    ejecutar(
        {"INSERT INTO RETEN_ARCHIVO (NumRet, Prov, IdCobroPago, Importe, Anulado, Empresa, Sucursal) VALUES "
         "(1, "
         "50, 11, 1, 'N', 1, 1)"});
    renombrar("RETEN_ARCHIVO", "RETEN_APARTE");
    clsRetencionGanancias g;
    // The answer is queued before the call, because the question appears while the call is still
    // running.
    dialogos.answer(platform::MsgAnswer::Cancel);
    EXPECT_FALSE(g.TieneRetencionesElPago(11));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith("Tiene Retenciones - "));
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::RetryCancel | platform::MsgStyle::Question);
    EXPECT_EQ(reloj.pausas, 60) << "100 ms apart until six whole seconds passed";
    EXPECT_TRUE(servido) << "the windows answer while it waits";
    dialogos.clear();
    // The table gets its name back while the question is on screen, so the attempt that follows
    // Retry finds it.
    dialogos.onShown([&](const auto &) { renombrar("RETEN_APARTE", "RETEN_ARCHIVO"); });
    dialogos.answer(platform::MsgAnswer::Retry);
    EXPECT_TRUE(g.TieneRetencionesElPago(11));
}

// Inside a transaction the caller holds the count is retried its five seconds, serving no input
// meanwhile, and then nobody is asked: the failure goes back to that caller.
TEST_P(Ganancias, CountThatKeepsFailingInsideATransactionAsksNobody) {
    RelojDePrueba reloj(true);
    // The rename comes before the transaction opens, because MySQL commits an open transaction
    // implicitly on ALTER TABLE, and the test would no longer be inside one.
    renombrar("RETEN_ARCHIVO", "RETEN_APARTE");
    clsRetencionGanancias g;
    conexion->beginTrans();
    QObject dueno;
    bool servido = false;
    QTimer::singleShot(0, &dueno, [&servido] { servido = true; });
    EXPECT_FALSE(g.TieneRetencionesElPago(11));
    EXPECT_FALSE(servido);
    conexion->rollbackTrans();
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(reloj.pausas, 60);
    // The false answer alone would look like a payment without withholdings; the error state left
    // set is what tells the caller that the count failed.
    EXPECT_TRUE(platform::ErrorState::isSet());
}

INSTANTIATE_TEST_SUITE_P(Bases, Ganancias, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
