/*
 * Checks the period totals of clsCobroPago for means, cards and cheques against a small set of
 * rows placed on both sides of each limit. SetUp writes the rows once per test, and the tests then
 * run tables of named cases through comprobar, which tells a total of zero from no answer at all.
 * Amounts are chosen so that a wrongly counted row shows in the sum. The later tests take away
 * state rows or a whole table to see which totals depend on them and how the failure comes back.
 */
#include "CuentasFixture.h"

#include "accounts/clsCobroPago.h"

#include <functional>
#include <optional>

using namespace cuentastest;
using platform::Currency;

namespace {

// Midnight at the start of the day, so a total that compared dates up to this value alone would
// lose the rows written later on the last day.
QDateTime dia(int d) {
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

// Receipts, payment orders, card slips and cheques of March around the range 1 to 10, with rows late on
// the 10th that count, rows at midnight of the 11th and of another company that do not.
class CobroPagoTotales : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped()) return;
        // The deposited and portfolio totals find their state number through these rows, by the
        // text in Valor; the second test deletes them to show it.
        ejecutar({"INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('CHEQUES', 3, 'DEPOSITADO')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('CHEQUES', 0, 'CARTERA')"});
        // Receipt 1 late on the last day, payment 2 inside, receipt 3 the day after, receipt 4 of
        // company 2.
        const char *const cabeceras[] = {"1, 8, '2024-03-10 18:00:00', 1", "2, 9, '2024-03-05 00:00:00', 1",
                                         "3, 8, '2024-03-11 00:00:00', 1", "4, 8, '2024-03-10 23:59:59', 2"};
        for (const char *c : cabeceras)
            ejecutar(QStringLiteral(
                         "INSERT INTO CobrosPagos (IdCobroPago, Tipo, Fecha, Empresa, Sucursal) VALUES (") +
                     QLatin1String(c) + QStringLiteral(", 1)"));
        // Means 9 is the one TotalVarios adds up. The 5 under means 0 belongs to receipt 1, inside
        // the range, and would turn 700 into 705 if the means were not filtered.
        const char *const medios[] = {"1, 1, 9, 1000", "2, 2, 9, 300", "3, 3, 9, 50", "4, 4, 9, 70",
                                      "5, 1, 0, 5"};
        for (const char *m : medios)
            ejecutar(
                QStringLiteral("INSERT INTO CobrosPagos_Medios (IdMedio, IdCobroPago, IdMedioPago, Importe) "
                               "VALUES (") +
                QLatin1String(m) + QStringLiteral(")"));
        // The slips carry a company of their own, which must not confuse the headers'.
        for (const char *t : {"1, 1000, 9", "2, 300, 9", "3, 50, 1", "4, 70, 1"})
            ejecutar(QStringLiteral(
                         "INSERT INTO RegistroTarjetasCredito (IdCobroPago, Importe, Empresa, Sucursal) "
                         "VALUES (") +
                     QLatin1String(t) + QStringLiteral(", 1)"));
        // ChNroInterno, IdCobroPago, ChEstado, ChPropio, ChFechaIngreso, FechaMOD, Importe, Empresa
        const char *const cheques[] = {
            "1, 1, 3, 'N', '2024-03-10 18:00:00', '2024-03-10 18:00:00', 100, 1",    // deposited, receipt 1
            "2, 3, 3, 'N', '2024-03-11 00:00:00', '2024-03-11 00:00:00', 200, 1",    // receipt 3: out
            "3, 0, 0, 'N', '2024-03-10 21:00:00', '2024-03-10 21:00:00', 400, 1",    // portfolio
            "4, 0, 0, '', '2024-03-02 00:00:00', '2024-03-02 00:00:00', 800, 1",     // portfolio, no mark
            "5, 0, 0, 'N', '2024-03-11 00:00:00', '2024-03-11 00:00:00', 1600, 1",   // the day after
            "6, 0, 2, 'N', '2024-02-01 00:00:00', '2024-03-10 22:00:00', 10, 1",     // credited
            "7, 0, 4, 'N', '2024-02-01 00:00:00', '2024-03-10 12:00:00', 20, 1",     // endorsed
            "8, 0, 4, 'N', '2024-02-01 00:00:00', '2024-03-11 00:00:00', 40, 1",     // endorsed the day after
            "9, 0, 5, 'S', '2024-03-10 23:00:00', '2024-03-10 23:00:00', 3, 1",      // own
            "10, 0, 0, 'S', '2024-03-01 00:00:00', '2024-03-01 00:00:00', 6, 1",     // own, state 0
            "11, 0, 0, 'N', '2024-03-05 00:00:00', '2024-03-05 00:00:00', 5000, 2",  // company 2
            "12, 0, 2, 'N', '2024-02-01 00:00:00', '2024-02-29 23:59:59', 7000, 1",  // credited before
        };
        for (const char *c : cheques)
            ejecutar(
                QStringLiteral("INSERT INTO RegistroCheques (ChNroInterno, IdCobroPago, ChEstado, ChPropio, "
                               "ChFechaIngreso, FechaMOD, Importe, Empresa, Sucursal) VALUES (") +
                QLatin1String(c) + QStringLiteral(", 1)"));
    }

    // The optional keeps two outcomes apart: an empty value when a total cannot be worked out, and
    // Currency() when it was worked out and no row matched.
    struct Caso {
        const char *nombre;
        std::function<std::optional<Currency>()> total;
        std::optional<Currency> esperado;
    };
    void comprobar(std::initializer_list<Caso> casos) {
        for (const Caso &c : casos) {
            const std::optional<Currency> total = c.total();
            // Presence is compared first, and the amounts only when both sides have one, so an
            // empty optional is never read.
            EXPECT_EQ(total.has_value(), c.esperado.has_value()) << c.nombre;
            if (total && c.esperado) {
                EXPECT_EQ(*total, *c.esperado) << c.nombre;
            }
        }
    }

    clsCobroPago cp;
};

// Receipts less payments gives 1000 - 300 = 700, and both together 1300; the 50 of the 11th and
// the 70 of company 2 stay out. The portfolio without own cheques is 400 + 800 = 1200, while
// TotalCartera leaves out the 800 that has no mark. Own cheques are 3 + 6 = 9 whatever their
// state. Credited and endorsed cheques go by FechaMOD: those counted came in during February but
// changed state on the 10th.
TEST_P(CobroPagoTotales, EachTotalCountsWholeDaysWithTheLastDaysLateRows) {
    comprobar({
        {"deposited", [&] { return cp.TotalDepositado(dia(1), dia(10)); }, Currency(100)},
        {"received in the portfolio", [&] { return cp.TotalCartera(dia(1), dia(10)); }, Currency(400)},
        {"in the portfolio, not own", [&] { return cp.TotalChequesEnCartera(dia(1), dia(10)); },
         Currency(1200)},
        {"other means, receipts less payments", [&] { return cp.TotalVarios(dia(1), dia(10), true); },
         Currency(700)},
        {"other means, receipts and payments", [&] { return cp.TotalVarios(dia(1), dia(10), false); },
         Currency(1300)},
        {"cards, receipts less payments", [&] { return cp.TotalTarjetas(dia(1), dia(10), true); },
         Currency(700)},
        {"cards, receipts and payments", [&] { return cp.TotalTarjetas(dia(1), dia(10), false); },
         Currency(1300)},
        {"credited", [&] { return cp.TotalChequesAcreditados(dia(1), dia(10)); }, Currency(10)},
        {"endorsed", [&] { return cp.TotalChequesEndosados(dia(1), dia(10)); }, Currency(20)},
        {"endorsed, one day", [&] { return cp.TotalChequesEndosados(dia(10), dia(10)); }, Currency(20)},
        {"endorsed, the last day after midnight", [&] { return cp.TotalChequesEndosados(dia(9), dia(10)); },
         Currency(20)},
        {"own", [&] { return cp.TotalChequesPropios(dia(1), dia(10)); }, Currency(9)},
        {"the day after alone", [&] { return cp.TotalVarios(dia(11), dia(11), false); }, Currency(50)},
        {"a range of no rows", [&] { return cp.TotalChequesPropios(dia(20), dia(25)); }, Currency()},
    });
}

TEST_P(CobroPagoTotales, AMissingStateRowAnswersNothingAndTheOthersStillSum) {
    ejecutar("DELETE FROM xEstados WHERE Valor = 'DEPOSITADO'");
    comprobar({
        {"deposited", [&] { return cp.TotalDepositado(dia(1), dia(10)); }, std::nullopt},
        {"portfolio", [&] { return cp.TotalCartera(dia(1), dia(10)); }, Currency(400)},
    });
    // With no state rows left the portfolio totals have no number to look for. The credited total
    // still answers zero, so it does not depend on this table.
    ejecutar("DELETE FROM xEstados");
    ejecutar("DELETE FROM RegistroCheques WHERE ChEstado = 2");
    comprobar({
        {"portfolio", [&] { return cp.TotalCartera(dia(1), dia(10)); }, std::nullopt},
        {"in the portfolio", [&] { return cp.TotalChequesEnCartera(dia(1), dia(10)); }, std::nullopt},
        {"credited, none left", [&] { return cp.TotalChequesAcreditados(dia(1), dia(10)); }, Currency()},
    });
}

TEST_P(CobroPagoTotales, AMissingTableReachesTheCaller) {
    ejecutar("DROP TABLE RegistroTarjetasCredito");
    // The error is thrown to the caller and not turned into an empty optional, which is kept for
    // the missing state row.
    EXPECT_THROW(cp.TotalTarjetas(dia(1), dia(10), true), platform::VbError);
}

INSTANTIATE_TEST_SUITE_P(Bases, CobroPagoTotales, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
