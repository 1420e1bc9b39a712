/*
 * Checks the totals and balances that the cash book, the bank book and the customer account
 * compute from rows with known amounts, and the rows that their write methods leave behind. Two
 * fixtures insert the data: Totales for cash and bank, SaldosCuentaCorriente for the customer
 * account. Read-only checks are mostly tables of named cases run by comprobar; the tests that
 * write call a method and then read the columns back with plain SQL. The expected sums depend on
 * the inserted rows, so adding or changing one in a SetUp shifts several figures at once.
 */
#include "CuentasFixture.h"

#include "accounts/clsBanco.h"
#include "accounts/clsCaja.h"
#include "accounts/clsCtaCte.h"

#include <functional>
#include <tuple>

using namespace cuentastest;
using platform::Currency;

namespace {

// Midnight of a day of 2024, in March unless a month is given. Range limits built with it carry no
// time of their own, which matters where rows are stamped later in the day.
QDateTime dia(int d, int m = 3) {
    return QDateTime(QDate(2024, m, d), QTime(0, 0));
}

// A cash book of March in company 1, branch 1, current currency 1: income of 100 (means 0, account
// "Cobranzas", seller 3's invoice), an expense of 50 in currency 0 (account "Pagos"), 10 in
// currency 2 at 350 (means 1), 7 of means 0 in account "Cobranzas web"; 1000 in April, and a row of
// another company. The bank accounts share the cash accounts' numbers.
class Totales : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        if (IsSkipped()) return;
        ejecutar({"INSERT INTO CajaCuentas (IdCuenta, Descripcion) VALUES (1, 'Cobranzas')",
                  "INSERT INTO CajaCuentas (IdCuenta, Descripcion) VALUES (2, 'Pagos')",
                  "INSERT INTO CajaCuentas (IdCuenta, Descripcion) VALUES (3, 'Cobranzas web')",
                  "INSERT INTO MovimientosBancoCuentas (IdCuenta, Descripcion) VALUES (1, 'Banco Nacion')",
                  "INSERT INTO MovimientosBancoCuentas (IdCuenta, Descripcion) VALUES (2, 'Caja de ahorro')",
                  "INSERT INTO MovimientosBancoCuentas (IdCuenta, Descripcion) VALUES (3, 'Banco Galicia')",
                  "INSERT INTO Opciones (Empresa, Sucursal, MonedaCorriente) VALUES (1, 1, '1')"});
        // The values follow the column list of the INSERT below: code, company, branch, date,
        // account, means, income, expense, currency, rate, invoice. Invoice 120 is what ties rows
        // 1 and 5 to seller 3; -1 stands for no invoice.
        const char *const filas[] = {"1, 1, 1, '2024-03-05', 1, 0, 100, 0, 1, 1, 120",
                                     "2, 1, 1, '2024-03-10', 2, 0, 0, 50, 0, 1, -1",
                                     "3, 1, 1, '2024-03-10', 1, 1, 10, 0, 2, 350, -1",
                                     "4, 1, 1, '2024-03-20', 3, 0, 7, 0, 1, 1, -1",
                                     "5, 1, 1, '2024-04-01', 1, 0, 1000, 0, 1, 1, 120",
                                     "6, 2, 1, '2024-03-10', 1, 0, 999, 0, 1, 1, -1"};
        for (const char *fila : filas)
            ejecutar(
                QStringLiteral("INSERT INTO Caja (CodCaja, Empresa, Sucursal, Fecha, IdCuenta, IdMedioPago, "
                               "Ingresos, Egresos, Moneda, CotizacionMoneda, IdFactura) VALUES (") +
                QLatin1String(fila) + QStringLiteral(")"));
    }

    // The total is a function, not a value, so it is computed when comprobar reaches the case. The
    // lambdas capture by reference, which is sound because they run before the call returns and
    // the locals they use are still alive.
    struct Caso {
        const char *nombre;
        std::function<Currency()> total;
        Currency esperado;
    };
    // A mismatch is reported with the name of its case and the loop goes on, so one run shows the
    // failing totals together.
    void comprobar(std::initializer_list<Caso> casos) {
        for (const Caso &c : casos) EXPECT_EQ(c.total(), c.esperado) << c.nombre;
    }

    clsCaja caja;
    clsBanco banco;
};

// The balances have no date limit, while the other totals here take a range. Cash balance: 100 -
// 50 + 10 * 350 + 7 + 1000 = 4557, with April included and the other company's 999 left out. Means
// 0 in March: 100 - 50 + 7 = 57. The prefix "Cobranzas" also matches "Cobranzas web", hence 100 +
// 7 = 107. As seller, both 0 and -1 mean no filter. The names with an apostrophe match no account
// and must give zero, not a broken query.
TEST_P(Totales, CashTotalsCountTheirRowsOnly) {
    // The bank cases also run over the rows of Caja, since no bank movement is inserted here; the
    // account names come from the bank's table. "Banco" matches accounts 1 and 3, so 100 + 7 =
    // 107. The bank balance adds the foreign 10 without its rate: 100 - 50 + 10 + 7 + 1000 = 1067.
    comprobar({
        {"saldo: other currencies at their rate", [&] { return caja.DevolverSaldo(); }, Currency(4557)},
        {"medio 0 in March", [&] { return caja.TotalMedio(0, "", dia(1), dia(31), 0); }, Currency(57)},
        {"both ends of the range count", [&] { return caja.TotalMedio(0, "", dia(5), dia(20), -1); },
         Currency(57)},
        {"one day", [&] { return caja.TotalMedio(0, "", dia(10), dia(10), 0); }, Currency(-50)},
        {"account prefix", [&] { return caja.TotalMedio(0, "Cobranzas", dia(1), dia(31), 0); },
         Currency(107)},
        {"seller 3", [&] { return caja.TotalMedio(0, "", dia(1), dia(31), 3); }, Currency(100)},
        {"seller 3 and prefix", [&] { return caja.TotalMedio(0, "Cobr", dia(1), dia(31), 3); },
         Currency(100)},
        {"a prefix with an apostrophe",
         [&] { return caja.TotalMedio(0, "d'Amico", dia(1), dia(31), 0); },
         {}},
        {"expense, every account", [&] { return caja.EgresosMedio(0, -1, dia(1), dia(31)); }, Currency(50)},
        {"expense, account 1", [&] { return caja.EgresosMedio(0, 1, dia(1), dia(31)); }, {}},
        {"income, account 1", [&] { return caja.IngresosMedio(0, 1, dia(1), dia(31)); }, Currency(100)},
        {"income, every account", [&] { return caja.IngresosMedio(0, -1, dia(1), dia(31)); }, Currency(107)},
        {"currency 1", [&] { return caja.TotalMoneda("", 1, dia(1), dia(31)); }, Currency(107)},
        {"currency 1, prefix", [&] { return caja.TotalMoneda("Cobranzas w", 1, dia(1), dia(31)); },
         Currency(7)},
        {"currency 2", [&] { return caja.TotalMoneda("", 2, dia(1), dia(31)); }, Currency(10)},
        {"bank: every currency as stored", [&] { return banco.DevolverSaldo(); }, Currency(1067)},
        {"bank: medio 0", [&] { return banco.TotalMedio(0, "", dia(1), dia(31)); }, Currency(57)},
        {"bank: accounts named Banco", [&] { return banco.TotalMedio(0, "Banco", dia(1), dia(31)); },
         Currency(107)},
        {"bank: a prefix with an apostrophe",
         [&] { return banco.TotalMedio(0, "O'Higgins", dia(1), dia(31)); },
         {}},
        {"bank: expense", [&] { return banco.EgresosMedio(0, -1, dia(1), dia(31)); }, Currency(50)},
        {"bank: income of account 3", [&] { return banco.IngresosMedio(0, 3, dia(1), dia(31)); },
         Currency(7)},
    });
    ejecutar("DELETE FROM Caja");
    // A sum over no rows is NULL in SQL, and these totals must turn it into zero. The bank balance
    // falls to zero as well, because it is read from the same table.
    comprobar({{"empty: saldo", [&] { return caja.DevolverSaldo(); }, {}},
               {"empty: medio", [&] { return caja.TotalMedio(0, "Cobr", dia(1), dia(31), 3); }, {}},
               {"empty: moneda", [&] { return caja.TotalMoneda("", 1, dia(1), dia(31)); }, {}},
               {"empty: bank", [&] { return banco.DevolverSaldo(); }, {}}});
}

// A limit compared as "not after the 31st at midnight" would lose the row of 23:59, and one that
// let in the next midnight would add 1000. The only right answer in these cases is therefore 77.
TEST_P(Totales, TheLastDayOfARangeCountsWhole) {
    // 77 stamped at 23:59 of the 31st in each book, 1000 at midnight of the day after.
    ejecutar("DELETE FROM Caja");
    // The three tables take the same leading values, key, moment and amount, so one text serves
    // the three inserts, whose column lists must begin in that order.
    for (const auto &[clave, momento, importe] :
         {std::tuple{1, "2024-03-31 23:59:00", 77}, std::tuple{2, "2024-04-01 00:00:00", 1000}}) {
        const QString fila =
            QStringLiteral("%1, '%2', %3").arg(clave).arg(QLatin1String(momento)).arg(importe);
        ejecutar(
            "INSERT INTO Caja (CodCaja, Fecha, Ingresos, Empresa, Sucursal, IdCuenta, IdMedioPago, "
            "Moneda, CotizacionMoneda, IdFactura, Egresos) VALUES (" +
            fila + ", 1, 1, 1, 0, 1, 1, 120, 0)");
        ejecutar(
            "INSERT INTO MovimientosBanco (IdMovBanco, Fecha, Debe, Empresa, Sucursal, IdCuentaBancaria, "
            "Haber) VALUES (" +
            fila + ", 1, 1, 1, 0)");
        ejecutar(
            "INSERT INTO CtaCte (IdCtaCte, Fecha, Debe, IdCliente, Operacion, Empresa, Sucursal, Haber, "
            "Anulado) VALUES (" +
            fila + ", 5, 'DC', 1, 1, 0, 'N')");
    }
    clsCtaCte ctaCte;
    // A limit that carries a time still stands for its whole day: the row of 23:59 counts although
    // it is later than noon.
    const QDateTime alMediodia(QDate(2024, 3, 31), QTime(12, 0));
    comprobar({
        {"cash: means", [&] { return caja.TotalMedio(0, "", dia(1), dia(31), 0); }, Currency(77)},
        {"cash: means of a seller and an account",
         [&] { return caja.TotalMedio(0, "Cobranzas", dia(31), dia(31), 3); }, Currency(77)},
        {"cash: income", [&] { return caja.IngresosMedio(0, 1, dia(1), dia(31)); }, Currency(77)},
        {"cash: currency", [&] { return caja.TotalMoneda("", 1, dia(1), dia(31)); }, Currency(77)},
        {"cash: currency of an account", [&] { return caja.TotalMoneda("Cobr", 1, dia(1), dia(31)); },
         Currency(77)},
        {"bank: means", [&] { return banco.TotalMedio(0, "", dia(1), dia(31)); }, Currency(77)},
        {"bank: means of an account", [&] { return banco.TotalMedio(0, "Banco", dia(1), dia(31)); },
         Currency(77)},
        {"bank: balance up to the day", [&] { return banco.ObtenerSaldoHastaFecha(dia(31), 1); },
         Currency(77)},
        {"bank: up to a day given with its time",
         [&] { return banco.ObtenerSaldoHastaFecha(alMediodia, -1); }, Currency(77)},
        {"customer: up to the day", [&] { return ctaCte.ObtenerSaldoClientesHastaFecha(dia(31), 5); },
         Currency(77)},
        {"customer: the day alone",
         [&] { return ctaCte.ObtenerSaldoClientesEntreFechas(dia(31), dia(31), -1); }, Currency(77)},
    });
}

TEST_P(Totales, WithoutACurrentCurrencyOnlyCurrencyZeroCountsAtFaceValue) {
    // With no options row there is no current currency to compare with, so a row of currency 1
    // goes through its rate. That rate is 1, and the total stays at 4557.
    ejecutar("DELETE FROM Opciones");
    // 50 of expense at face value; 100, 7 and 1000 at rate 1; 10 at 350.
    EXPECT_EQ(caja.DevolverSaldo(), Currency(-50 + 100 + 7 + 1000 + 3500));
    // A missing rate counts as 1: the row of 10 adds 10 instead of 3500 and does not turn the sum
    // into NULL.
    ejecutar("UPDATE Caja SET CotizacionMoneda = NULL WHERE CodCaja = 3");
    EXPECT_EQ(caja.DevolverSaldo(), Currency(-50 + 100 + 7 + 1000 + 10));
}

// Follows two movements through insert, balance, change, reconciliation and deletion. The order
// matters: the balances are taken before the second movement is changed, and the deletions come
// last because the earlier checks read both rows.
TEST_P(Totales, TheBankBookWritesChangesAndReconcilesItsMovements) {
    // Longer than the 100 characters that are kept, with an apostrophe near the start so that it
    // survives the cut and tests the quoting.
    const QString larga = QStringLiteral("Transferencia de O'Brien ").leftJustified(150, QLatin1Char('x'));
    // The dates are text with the day first, so "5/3/2024" is 5 March, with or without leading
    // zeros. The 4 is the code of a cash row, stored in CodCaja and used again when the movement
    // is deleted. The amount, 1234,567, has a third decimal to show the rounding.
    const std::int32_t primero = banco.NuevoMovimiento(
        "5/3/2024", 4, "0'11", 1, 2, larga, "6/3/2024",
        Currency(1234) + platform::CCur(QStringLiteral("0,567")), Currency(), 0, "TR'", "N'1");
    ASSERT_GT(primero, 0);
    const std::int32_t segundo = banco.NuevoMovimiento("05/03/2024", -1, "011", 2, 2, "Extraccion",
                                                       "05/03/2024", Currency(), Currency(100), 0, "EX", "");
    EXPECT_GT(segundo, primero);
    const QString fila = QStringLiteral(" FROM MovimientosBanco WHERE IdMovBanco = %1").arg(primero);
    EXPECT_EQ(texto("SELECT Descripcion" + fila), larga.left(100));
    // Three short texts, each with an apostrophe, are compared as one string.
    EXPECT_EQ(
        texto("SELECT CodBanco" + fila) + texto("SELECT Tipo" + fila) + texto("SELECT NroCheque" + fila),
        "0'11TR'N'1");
    EXPECT_EQ(consultar("SELECT Fecha" + fila).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(consultar("SELECT FechaDebCred" + fila).toDate(), QDate(2024, 3, 6));
    // User 7 created the row and also counts as its last modifier, and the cash code is 4: 18 in
    // total.
    EXPECT_EQ(contar("SELECT UserALTA + UserMOD + CodCaja" + fila), 7 + 7 + 4);
    EXPECT_EQ(contar("SELECT Empresa * 10 + Sucursal" + fila), 11);
    // Stamped now; a MySQL data source keeps today's date alone.
    const QDateTime sello = GetParam() == Base::MySql ? QDateTime(QDate(2024, 3, 10), QTime(0, 0))
                                                      : QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5));
    EXPECT_EQ(platform::CDate(consultar("SELECT FechaALTA" + fila)), sello);
    EXPECT_EQ(platform::CDate(consultar("SELECT FechaMOD" + fila)), sello);

    // Two more rows test the limits of the balance: 500 on the 20th, after the first cut-off, and
    // 800 in company 2, which must not count at any date.
    ejecutar(
        "INSERT INTO MovimientosBanco (IdMovBanco, Empresa, Sucursal, Fecha, IdCuentaBancaria, Debe, Haber) "
        "VALUES (500, 1, 1, '2024-03-20', 1, 500, 0)");
    ejecutar(
        "INSERT INTO MovimientosBanco (IdMovBanco, Empresa, Sucursal, Fecha, IdCuentaBancaria, Debe, Haber) "
        "VALUES (501, 2, 1, '2024-03-01', 1, 800, 0)");
    // The debit comes back as 1234,57. Up to the 10th, less the 100 taken from account 2, that
    // gives 1134,57; account 1 alone keeps 1234,57, and the 20th adds 500 for 1734,57. Nothing of
    // this company is dated by the 4th, so the last case is zero. An account of -1 means no
    // account filter.
    comprobar({{"up to the 10th", [&] { return banco.ObtenerSaldoHastaFecha(dia(10), -1); },
                platform::CCur(QStringLiteral("1134,57"))},
               {"account 1", [&] { return banco.ObtenerSaldoHastaFecha(dia(10), 1); },
                platform::CCur(QStringLiteral("1234,57"))},
               {"the day itself", [&] { return banco.ObtenerSaldoHastaFecha(dia(20), 1); },
                platform::CCur(QStringLiteral("1734,57"))},
               {"before any", [&] { return banco.ObtenerSaldoHastaFecha(dia(4), -1); }, {}}});

    // Another user makes the change, so the checks below can tell the modifier, now 8, from the
    // creator, still 7.
    sesion.IdUsuarioActual = 8;
    ASSERT_TRUE(banco.ModificarMovimiento(segundo, "07/03/2024", 9, "Extracción de D'Amato", "08/03/2024",
                                          Currency(), Currency(120), 1));
    const QString otra = QStringLiteral(" FROM MovimientosBanco WHERE IdMovBanco = %1").arg(segundo);
    EXPECT_EQ(texto("SELECT Descripcion" + otra), "Extracción de D'Amato");
    EXPECT_EQ(importe("SELECT Haber" + otra), Currency(120));
    // 912 packs three columns: operation 9, reconciled 1 and account 2. The account is not an
    // argument of the change and keeps its value.
    EXPECT_EQ(contar("SELECT CodOperacion * 100 + Conciliado * 10 + IdCuentaBancaria" + otra), 912);
    EXPECT_EQ(contar("SELECT UserMOD" + otra), 8);
    EXPECT_EQ(contar("SELECT UserALTA" + otra), 7);
    EXPECT_EQ(consultar("SELECT Fecha" + otra).toDate(), QDate(2024, 3, 7));

    ASSERT_TRUE(banco.Conciliar(primero, true));
    EXPECT_EQ(contar("SELECT Conciliado" + fila), 1);
    ASSERT_TRUE(banco.Conciliar(primero, false));
    EXPECT_EQ(contar("SELECT Conciliado" + fila), 0);
    // A code with no row still reports success: the result says that the statement ran, not that a
    // movement was found.
    EXPECT_TRUE(banco.Conciliar(9999, true));

    // A cash row of the movement goes with it; a code of 0 or -1 leaves the cash book alone.
    ASSERT_TRUE(banco.EliminarMovimiento(primero, 4));
    ASSERT_TRUE(banco.EliminarMovimiento(segundo, -1));
    // The two left are the rows inserted by hand, 500 and 501.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MovimientosBanco"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Caja WHERE CodCaja = 4"), 0);
    // Six cash rows at the start less number 4, so the deletion with -1 took none.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Caja"), 5);
}

// Holds a small customer account whose rows differ in annulment mark, operation, branch and date,
// so that each balance method can be told apart by which rows it lets in.
class SaldosCuentaCorriente : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        if (IsSkipped()) return;
        // Customer 5: a day before the 10th in every annulment mark, one on the day; customer 6's
        // supplier-side and receipt rows; one of another branch.
        const char *const filas[] = {"1, 5, 'DC', '2024-03-09', 1, 1, 100, 0, 'N', NULL",
                                     "2, 5, 'DC', '2024-03-09', 1, 1, 50, 0, 'S', NULL",
                                     "3, 5, 'CC', '2024-03-09', 1, 1, 0, 20, '', NULL",
                                     "4, 5, 'CO', '2024-03-09', 1, 1, 0, 10, NULL, NULL",
                                     "5, 5, 'DC', '2024-03-10', 1, 1, 1000, 0, 'N', 'S'",
                                     "6, 6, 'DP', '2024-03-01', 1, 1, 400, 0, 'N', NULL",
                                     "7, 6, 'PA', '2024-03-01', 1, 1, 0, 30, 'N', NULL",
                                     "8, 6, 'DC', '2024-03-01', 1, 1, 10.1234, 0, 'N', NULL",
                                     "9, 6, 'DC', '2024-03-01', 1, 2, 77, 0, 'N', NULL"};
        for (const char *fila : filas)
            ejecutar(QStringLiteral(
                         "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, Sucursal, "
                         "Debe, Haber, Anulado, SaldoInicial) VALUES (") +
                     QLatin1String(fila) + QStringLiteral(")"));
    }
    clsCtaCte ctaCte;
};

// The mark can be 'N', empty or NULL for a live movement, and only 'S' excludes it. A bare
// comparison with 'S' in SQL would also drop the NULL row, and with it the credit of 10.
TEST_P(SaldosCuentaCorriente, BalancesCountEveryMovementNotMarkedAnnulled) {
    // SaldoAnterior stops before the given day: the 1000 of the 10th is missing here and appears
    // when the 11th is asked for.
    EXPECT_EQ(ctaCte.SaldoAnterior(5, dia(10)), Currency(100 - 20 - 10));
    EXPECT_EQ(ctaCte.SaldoAnterior(5, dia(11)), Currency(1070));
    // A customer without movements has a balance of zero.
    EXPECT_EQ(ctaCte.SaldoAnterior(7, dia(11)), Currency());
    // SaldoAnterior takes supplier-side rows and other branches too and does not round: 400 - 30 +
    // 10,1234 + 77.
    EXPECT_EQ(ctaCte.SaldoAnterior(6, dia(11)),
              Currency(370) + platform::CCur(QStringLiteral("10,1234")) + Currency(77));
    // Unlike SaldoAnterior, this limit includes its day: 70 + 1000 = 1070 on the 10th, but 70 on
    // the 9th.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia(10), 5), Currency(1070));
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia(9), 5), Currency(70));
    // Only customer operations, rounded to two decimals, of the current branch.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia(10), 6), platform::CCur(QStringLiteral("10,12")));
    // With -1 the customers are added together: 1070 of customer 5 and 10,12 of customer 6.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesHastaFecha(dia(10), -1), platform::CCur(QStringLiteral("1080,12")));
    // Both ends belong to the range, so one day can be asked for by itself.
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesEntreFechas(dia(10), dia(10), -1), Currency(1000));
    EXPECT_EQ(ctaCte.ObtenerSaldoClientesEntreFechas(dia(1), dia(9), 5), Currency(70));
}

TEST_P(SaldosCuentaCorriente, ACopyCarriesTheMovementButNotItsOpeningBalanceMark) {
    // Fills the columns that the inserts left NULL, so that the comparison below has values to
    // find. Moneda is set for the opposite reason: to show that the copy leaves it out.
    ejecutar(
        "UPDATE CtaCte SET Obs = 'Entrega', IdFactura = 120, Cuota = 2, FechaDeuda = '2024-03-09', Moneda = "
        "2");
    const struct {
        std::int32_t origen;
        const char *anulado;
    } casos[] = {{5, "N"}, {2, "S"}, {3, " "}, {4, " "}};
    // The mark is copied along with the rest, so the copy of an annulled movement is annulled too.
    // An empty or NULL mark becomes a single space in the copy.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.origen);
        const std::int32_t copia = ctaCte.DuplicarMovimiento(c.origen);
        // Codes 1 to 9 belong to the inserted rows, so a higher one proves that a new row was
        // made.
        ASSERT_GT(copia, 9);
        const QString de = QStringLiteral(" FROM CtaCte WHERE IdCtaCte = %1");
        EXPECT_EQ(texto("SELECT Anulado" + de.arg(copia)), c.anulado);
        for (const char *columna : {"IdCliente", "Operacion", "Fecha", "Empresa", "Sucursal", "FechaDeuda",
                                    "FechaVencimiento", "Cuota", "IdFactura", "Debe", "Haber", "Obs"})
            EXPECT_EQ(
                consultar(QStringLiteral("SELECT %1").arg(QLatin1String(columna)) + de.arg(copia)).toString(),
                consultar(QStringLiteral("SELECT %1").arg(QLatin1String(columna)) + de.arg(c.origen))
                    .toString())
                << columna;
        // Row 5 is the one marked 'S' as opening balance; a copy with that mark would be a second
        // opening balance for the customer.
        EXPECT_TRUE(consultar("SELECT SaldoInicial" + de.arg(copia)).isNull());
        EXPECT_TRUE(consultar("SELECT Moneda" + de.arg(copia)).isNull());
    }
    const long long filas = contar("SELECT COUNT(*) FROM CtaCte");
    // With no movement to copy the method returns 0 and adds no row.
    EXPECT_EQ(ctaCte.DuplicarMovimiento(404), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CtaCte"), filas);
}

TEST_P(SaldosCuentaCorriente, TheSafekeepingRowKeepsTheDebitOrElseTheCredit) {
    const struct {
        const char *debe, *haber;
        // The choice is made after rounding to two decimals: 0,004 becomes 0, so the credit of 50
        // is kept. When both amounts are given the debit wins, 30 over 50. A half cent goes up:
        // 12,345 becomes 12,35.
        const char *debeRedondeado, *importe;
    } casos[] = {{"0", "50", "0", "50"},
                 {"30", "50", "30", "30"},
                 {"0,004", "50", "0", "50"},
                 {"12,345", "0", "12,35", "12,35"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.debe);
        // The queries below have no WHERE, so the table must hold just the row of this pass.
        ejecutar("DELETE FROM FinanciacionRegistro");
        Currency debe = platform::CCur(QString::fromUtf8(c.debe)),
                 haber = platform::CCur(QString::fromUtf8(c.haber));
        // These are variables because the method can change what it receives. A company of -1 is
        // replaced by the session's, 1, while a branch given as 4 is respected.
        std::int32_t empresa = -1, sucursal = 4;
        ASSERT_TRUE(ctaCte.AgregarMovimientoDeResguardo(5, "DC", "15/03/2024", "no es fecha", 3, 120, debe,
                                                        haber, empresa, sucursal));
        // The caller's debit is rounded in place, not just the stored amount.
        EXPECT_EQ(debe, platform::CCur(QString::fromUtf8(c.debeRedondeado)));
        EXPECT_EQ(empresa, 1);
        EXPECT_EQ(sucursal, 4);
        EXPECT_EQ(importe("SELECT Importe FROM FinanciacionRegistro"),
                  platform::CCur(QString::fromUtf8(c.importe)));
        EXPECT_EQ(consultar("SELECT FechaDeuda FROM FinanciacionRegistro").toDate(), QDate(2024, 3, 15));
        // Text that is no date is stored as NULL and does not make the insert fail.
        EXPECT_TRUE(consultar("SELECT FechaVencimiento FROM FinanciacionRegistro").isNull());
        // 5304 packs customer 5, instalment 3 and branch 4 into one number.
        EXPECT_EQ(contar("SELECT IdCliente * 1000 + Cuota * 100 + Sucursal FROM FinanciacionRegistro"), 5304);
    }
}

// The tests run once on each kind of database, because dates, NULL and quoting can behave
// differently between them.
INSTANTIATE_TEST_SUITE_P(Bases, Totales, ::testing::Values(Base::Jet, Base::MySql), nombreBase);
INSTANTIATE_TEST_SUITE_P(Bases, SaldosCuentaCorriente, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
