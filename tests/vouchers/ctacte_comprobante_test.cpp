/*
 * Checks how a voucher on credit turns into movements of the CtaCte table and how the balance
 * still owed is read back from them. A test fills a ComprobanteCtaCte, grabar writes it inside a
 * transaction that is committed or undone by the step's own answer, and the test then queries the
 * rows left and the dialogs shown. Other tests cover the split of an amount into instalments, the
 * interest of a plan, and Pendiente over movements inserted by hand. The tests that need a
 * database run once for each of two kinds of base.
 */
#include "accounts/CuentasFixture.h"

#include "platform/runtime/ErrorState.h"
#include "support/DialogosConTrabajoRetenido.h"
#include "support/FalloInyectado.h"
#include "vouchers/CtaCteComprobante.h"

namespace {

using cuentastest::Base;
using platform::Currency;

// Takes the decimal comma, as in "33,3333", so a test can state an amount to the four decimals
// that the instalments are split to.
Currency monto(const char *texto) {
    return platform::CCur(QString::fromUtf8(texto));
}

class CtaCteComprobanteTest : public cuentastest::CuentasTest {
protected:
    // A skip raised in the base SetUp returns only from that function, so it is asked for again
    // before the session is touched. Module 16 is what lets an unfinanced voucher post one
    // movement with its own due date; the test that turns it off expects no movement.
    void SetUp() override {
        CuentasTest::SetUp();
        if (IsSkipped()) return;
        sesion.ModulosActivos.set(16, true);
    }
    // A sale invoice on credit of 1210 dated 10/03/2024, due 10/04/2024, as the writer hands it over.
    vouchers::ComprobanteCtaCte comprobante(std::int32_t tipo, std::int32_t condicion = 2) {
        // No plan or interest is set here, so the voucher counts as unfinanced until a test fills
        // IdFinanciacion. Condition 2 is the one that posts; conditions 0 and 1 are expected to
        // leave the account alone.
        vouchers::ComprobanteCtaCte c;
        c.Tipo = tipo;
        c.CondicionVenta = condicion;
        c.IdCliente = 5;
        c.NroInterno = 120;
        c.Fecha = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
        c.Vencimiento = QDateTime(QDate(2024, 4, 10), QTime(0, 0));
        c.Total = monto("1210");
        return c;
    }
    // The days travel as text because they go into the SQL without quotes: "30" becomes a number
    // and "NULL" a null DIAS. Instalments are numbered from 1 in the order given, so {"30", "60"}
    // makes instalment 1 at 30 days and instalment 2 at 60.
    void plan(int id, std::initializer_list<const char *> dias) {
        ejecutar(
            QStringLiteral("INSERT INTO Creditos (IdFinanciacion, Nombre, Interes) VALUES (%1, 'Plan', 10)")
                .arg(id));
        int cuota = 0;
        for (const char *d : dias)
            ejecutar(
                QStringLiteral("INSERT INTO CreditosCuotas (IdFinanciacion, Cuota, DIAS) VALUES (%1, %2, %3)")
                    .arg(id)
                    .arg(++cuota)
                    .arg(QString::fromLatin1(d)));
    }
    // Stands in for the voucher writer, which owns the transaction while GrabarCtaCte only answers
    // yes or no. A false answer undoes the whole unit, including instalments inserted before the
    // one that failed; a true one commits, even if nothing was posted.
    bool grabar(const vouchers::ComprobanteCtaCte &c) {
        // Kept as a named local so that it lives until the function returns, past the commit or
        // the undo; a temporary would be gone before the step even ran.
        const testsupport::DialogosEnLaUnidadDelLlamador enLaUnidad(
            "the voucher writer's transaction, whose scope tells the step's failure once it has ended");
        empezarComprobante();
        const bool ok = vouchers::GrabarCtaCte(c, *conexion);
        if (ok)
            confirmarComprobante();
        else
            deshacerComprobante();
        return ok;
    }
    QString ruta() { return dir.file(QStringLiteral("SS.mdb")); }
};

TEST_P(CtaCteComprobanteTest, AVoucherOnCreditPostsTheOperationOfItsTypeOnItsSide) {
    struct Caso {
        std::int32_t tipo;
        const char *operacion;
        const char *debe;
        const char *haber;
    };
    // Types 1, 2 and 6 raise the debit side and types 3, 0 and 7 the credit side; the opposite
    // column must hold 0, not null or a negative amount.
    const Caso casos[] = {
        {1, "DC", "1210", "0"}, {2, "DC", "1210", "0"}, {3, "CC", "0", "1210"},
        {0, "DP", "0", "1210"}, {7, "DP", "0", "1210"}, {6, "CP", "1210", "0"},
    };
    for (const Caso &caso : casos) {
        // The queries below have no WHERE, so the table is emptied for each case and the count of
        // 1 is asserted first; otherwise they could read the posting of an earlier type.
        ejecutar("DELETE FROM CtaCte");
        ASSERT_TRUE(grabar(comprobante(caso.tipo))) << caso.tipo;
        ASSERT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), 1) << caso.tipo;
        EXPECT_EQ(texto("SELECT Operacion FROM CtaCte"), caso.operacion) << caso.tipo;
        EXPECT_EQ(importe("SELECT Debe FROM CtaCte"), monto(caso.debe)) << caso.tipo;
        EXPECT_EQ(importe("SELECT Haber FROM CtaCte"), monto(caso.haber)) << caso.tipo;
    }
    // The columns of the last posting, as every one of them is written.
    EXPECT_EQ(consultar("SELECT Fecha FROM CtaCte").toDate(), QDate(2024, 3, 10));
    // A single movement carries the due date in both columns. The instalments of a financed
    // voucher differ: their FechaDeuda is the date of the voucher.
    EXPECT_EQ(consultar("SELECT FechaDeuda FROM CtaCte").toDate(), QDate(2024, 4, 10));
    EXPECT_EQ(consultar("SELECT FechaVencimiento FROM CtaCte").toDate(), QDate(2024, 4, 10));
    EXPECT_EQ(contar("SELECT Cuota FROM CtaCte"), 1);
    EXPECT_EQ(contar("SELECT IdFactura FROM CtaCte"), 120);
    EXPECT_EQ(contar("SELECT IdCliente FROM CtaCte"), 5);
    EXPECT_EQ(contar("SELECT Empresa FROM CtaCte"), 1);
    EXPECT_EQ(contar("SELECT Sucursal FROM CtaCte"), 1);
    EXPECT_EQ(importe("SELECT InteresMonto FROM CtaCte"), Currency());
    EXPECT_EQ(texto("SELECT Anulado FROM CtaCte"), "N");
}

TEST_P(CtaCteComprobanteTest, CashSalesOtherConditionsAndTypesWithoutOperationPostNothing) {
    // The first two pairs vary the condition of a type that does post, the other three keep
    // condition 2 and vary the type. Having nothing to post is a success, so grabar must still
    // answer true.
    const std::pair<std::int32_t, std::int32_t> casos[] = {{1, 0}, {1, 1}, {11, 2}, {5, 2}, {10, 2}};
    for (const auto &[tipo, condicion] : casos) EXPECT_TRUE(grabar(comprobante(tipo, condicion))) << tipo;
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), 0);
}

TEST_P(CtaCteComprobanteTest, AFinancedVoucherDividesItsTotalAmongTheInstalmentsOfItsPlan) {
    plan(3, {"30", "60", "NULL"});
    auto c = comprobante(1);
    c.IdFinanciacion = 3;
    c.Total = monto("100");
    c.InteresMonto = monto("10");

    ASSERT_TRUE(grabar(c));

    ASSERT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE Operacion = 'DC'"), 3);
    struct Esperado {
        int cuota;
        const char *debe;
        const char *interes;
        QDate vence;
    };
    // 100 / 3 gives 33,3333 twice and the last instalment takes what is left, 33,3334; the
    // interest of 10 is split the same way. Due dates count from the voucher's 10/03: 30 days
    // reach 09/04 and 60 reach 09/05, while null days leave the voucher's own date. The voucher's
    // Vencimiento of 10/04 plays no part.
    const Esperado esperados[] = {{1, "33,3333", "3,3333", QDate(2024, 4, 9)},
                                  {2, "33,3333", "3,3333", QDate(2024, 5, 9)},
                                  {3, "33,3334", "3,3334", QDate(2024, 3, 10)}};
    for (const Esperado &e : esperados) {
        const QString donde = QStringLiteral(" FROM CtaCte WHERE Cuota = %1").arg(e.cuota);
        EXPECT_EQ(importe("SELECT Debe" + donde), monto(e.debe)) << e.cuota;
        EXPECT_EQ(importe("SELECT InteresMonto" + donde), monto(e.interes)) << e.cuota;
        EXPECT_EQ(consultar("SELECT FechaVencimiento" + donde).toDate(), e.vence) << e.cuota;
        EXPECT_EQ(consultar("SELECT FechaDeuda" + donde).toDate(), QDate(2024, 3, 10)) << e.cuota;
    }
    // Guards the total itself: three rounded parts of 33,3333 would add up to 99,9999 and leave
    // the customer's account off by a fraction.
    EXPECT_EQ(importe("SELECT SUM(Debe) FROM CtaCte"), monto("100"));
}

TEST_P(CtaCteComprobanteTest, AFinancedCreditNotePostsItsOwnOperationOnItsOwnSide) {
    plan(3, {"30", "60"});
    auto c = comprobante(3);
    c.IdFinanciacion = 3;

    ASSERT_TRUE(grabar(c));

    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte WHERE Operacion = 'CC'"), 2);
    EXPECT_EQ(importe("SELECT SUM(Haber) FROM CtaCte"), monto("1210"));
    EXPECT_EQ(importe("SELECT SUM(Debe) FROM CtaCte"), Currency());
}

TEST_P(CtaCteComprobanteTest, WithoutSingleDueDatesEvenAnUnfinancedVoucherFollowsItsPlan) {
    sesion.ModulosActivos.set(16, false);
    auto c = comprobante(1);  // plan 0 has no instalments
    EXPECT_TRUE(grabar(c));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), 0);
}

TEST_P(CtaCteComprobanteTest, ACancelledInstalmentIsToldWithItsNumberAndEndsTheStep) {
    plan(3, {"30", "60", "90"});
    // The condition lets instalment 1 in and stops instalment 2, so the count of 0 below also
    // proves that the row already written was undone.
    testsupport::hacerFallar(*conexion, ruta(), "INSERT", "CtaCte", "fallo_inyectado", "NEW.Cuota = 2");
    auto c = comprobante(1);
    c.IdFinanciacion = 3;

    EXPECT_FALSE(grabar(c));

    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), 0);
    // The current account asks nothing inside the voucher's transaction: only the step tells.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().back().text,
              "Error al grabar el Vencimiento con la Cuota 2 en la Cuenta Corriente.");
    EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
}

TEST_P(CtaCteComprobanteTest, ACancelledSingleMovementIsToldAndEndsTheStep) {
    testsupport::hacerFallar(*conexion, ruta(), "INSERT", "CtaCte");

    EXPECT_FALSE(grabar(comprobante(1)));

    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().back().text, "Error al grabar el Vencimiento en la Cuenta Corriente.");
}

TEST_P(CtaCteComprobanteTest, AnErrorLeftPendingByAnEarlierStepEndsTheStepWithoutPosting) {
    // Condition 0 would otherwise post nothing and answer true, so its false shows that the
    // pending error is looked at before the sale condition. The error is set inside the loop so
    // that each voucher starts with it pending.
    for (std::int32_t condicion : {2, 0}) {
        platform::ErrorState::set(3021, QStringLiteral("renglón no grabado"));
        EXPECT_FALSE(grabar(comprobante(1, condicion))) << condicion;
    }
    // Cleared before the count, so the query does not run with the error of the loop still
    // pending.
    platform::ErrorState::clear();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), 0);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST(DividirEnCuotas, ThePartsAddUpToTheAmountWithTheRemainderOnTheLast) {
    struct Caso {
        const char *monto;
        int n;
        std::vector<const char *> partes;
    };
    // 0,01 in 3 gives 0,0033 twice and 0,0034 last. For -100 the parts are cut towards zero,
    // -33,3333, and the last is -33,3334; rounding down would swap the pattern. Zero instalments
    // give an empty list instead of a division by zero.
    const Caso casos[] = {
        {"100", 3, {"33,3333", "33,3333", "33,3334"}}, {"1210", 1, {"1210"}},
        {"0,01", 3, {"0,0033", "0,0033", "0,0034"}},   {"-100", 3, {"-33,3333", "-33,3333", "-33,3334"}},
        {"90", 4, {"22,5", "22,5", "22,5", "22,5"}},   {"100", 0, {}},
    };
    for (const Caso &caso : casos) {
        std::vector<Currency> esperado;
        for (const char *p : caso.partes) esperado.push_back(monto(p));
        EXPECT_EQ(vouchers::DividirEnCuotas(monto(caso.monto), caso.n), esperado)
            << caso.monto << "/" << caso.n;
    }
}

TEST_P(CtaCteComprobanteTest, TheInterestOfAPlanOrTheDefault) {
    // Three ways to ask: plan 1 has its own interest, plan 2 exists with a null one, and plan 9
    // has no row. The last two both fall back to the default passed in.
    ejecutar({"INSERT INTO Creditos (IdFinanciacion, Interes) VALUES (1, 12.5)",
              "INSERT INTO Creditos (IdFinanciacion, Interes) VALUES (2, NULL)"});
    EXPECT_EQ(vouchers::GetCreditoInteres(1, monto("3")), monto("12,5"));
    EXPECT_EQ(vouchers::GetCreditoInteres(2, monto("3")), monto("3"));
    EXPECT_EQ(vouchers::GetCreditoInteres(9, monto("3")), monto("3"));
}

class PendienteTest : public CtaCteComprobanteTest {
protected:
    // An amount as the tests write it ("80,555") in SQL form.
    static QString sql(const char *importe) { return QString::fromLatin1(importe).replace(',', '.'); }
    void movimiento(int id, int cliente, const char *op, int factura, int factura2, int cobro, int cuota,
                    const char *debe, const char *haber, const char *anulado = "N") {
        // The marker %10 is read as number ten, not as %1 followed by a zero. Each single arg
        // fills the lowest marker left, so the calls must keep the order of the columns. The
        // amounts go through sql() because a decimal comma would split one value into two.
        ejecutar(QStringLiteral(
                     "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, IdFactura, IdFactura2, "
                     "IdCobroPago, IdCobroPago2, Cuota, Debe, Haber, Anulado) VALUES (%1, %2, '%3', %4, "
                     "%5, %6, 0, %7, %8, %9, '%10')")
                     .arg(id)
                     .arg(cliente)
                     .arg(QLatin1String(op))
                     .arg(factura)
                     .arg(factura2)
                     .arg(cobro)
                     .arg(cuota)
                     .arg(sql(debe), sql(haber), QLatin1String(anulado)));
    }
};

TEST_P(PendienteTest, TheBalanceOfAVoucherOrReceiptFromItsMovements) {
    movimiento(1, 5, "DC", 120, 0, 0, 1, "1000", "0");
    movimiento(2, 5, "CO", 0, 120, 40, 0, "0", "300");     // a receipt paying invoice 120
    movimiento(3, 5, "DC", 120, 0, 0, 1, "50", "0", "S");  // annulled
    movimiento(4, 6, "DC", 120, 0, 0, 1, "999", "0");      // another customer
    movimiento(5, 5, "DP", 130, 0, 0, 1, "0", "500");
    movimiento(6, 5, "DC", 140, 0, 0, 1, "100", "0");
    movimiento(7, 5, "DC", 140, 0, 0, 2, "100", "0");
    movimiento(8, 5, "DC", 140, 0, 0, 0, "7", "0");
    movimiento(9, 5, "CO", 0, 0, 41, 0, "0", "80,555");
    struct Caso {
        const char *operacion;
        int comprobante;
        int cuota;
        bool absoluto;
        const char *saldo;
    };
    // Invoice 120 owes 1000 - 300 = 700, the receipt being found by IdFactura2. For 140,
    // instalment 2 gives 100 plus the 7 of the row with Cuota 0, 107, and -1 takes all
    // instalments, 207. DP counts its credit side as positive, 500, while receipt 41 comes out
    // negative, 80,555 rounded to cents, unless the absolute value is asked for.
    const Caso casos[] = {
        {"DC", 120, -1, false, "700"}, {"DC", 121, -1, false, "0"},   {"DP", 130, -1, false, "500"},
        {"DC", 140, 2, false, "107"},  {"DC", 140, -1, false, "207"}, {"CO", 41, -1, false, "-80,56"},
        {"CO", 41, -1, true, "80,56"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(vouchers::Pendiente(5, QLatin1String(c.operacion), c.comprobante,
                                      static_cast<std::int16_t>(c.cuota), false, c.absoluto),
                  monto(c.saldo))
            << c.operacion << " " << c.comprobante << " " << c.cuota;
}

TEST_P(PendienteTest, ACreditNoteAnswersThePartOfItsAmountNotYetApplied) {
    ejecutar(
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, IdCliente, MontoComprobante) "
        "VALUES (150, 1, 1, 3, 'B', 5, 400)");
    // Both movements sit on the credit side, so adding them up would give 550; the one that names
    // an invoice in IdFactura2 has to be taken off instead, 400 - 150 = 250.
    movimiento(1, 5, "CC", 150, 0, 0, 1, "0", "400");
    movimiento(2, 5, "CC", 150, 120, 0, 1, "0", "150");  // applied to invoice 120

    EXPECT_EQ(vouchers::Pendiente(5, "CC", 150, -1, true, false), monto("250"));
}

TEST_P(PendienteTest, AnOperationWithoutAVoucherKeyReachesTheCaller) {
    // An unknown operation must not pass for a settled voucher: a balance of 0 is already the
    // answer for a voucher without movements, such as 121 above.
    EXPECT_THROW(vouchers::Pendiente(5, "XX", 1, -1, false, false), platform::VbError);
}

INSTANTIATE_TEST_SUITE_P(Bases, CtaCteComprobanteTest, ::testing::Values(Base::Jet, Base::MySql),
                         cuentastest::nombreBase);
// PendienteTest does not inherit the instantiation of its base class; without this one its tests
// would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Bases, PendienteTest, ::testing::Values(Base::Jet, Base::MySql),
                         cuentastest::nombreBase);

}  // namespace
