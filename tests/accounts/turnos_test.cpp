/*
 * Checks clsTurnos against one cashier's day: SetUp stores the opening and closing through the
 * class itself and the cash-book, card, cheque and deposit rows by SQL. The tests then ask for the
 * difference between those records and a declared amount, look events up again, and see how a bad
 * card code and a refused insert come back. Rows of other days and of another cashier lie beside
 * the counted ones, so a filter that let one through would change an expected figure.
 */
#include "CuentasFixture.h"

#include "accounts/clsTurnos.h"
#include "support/FalloInyectado.h"

#include <functional>

using namespace cuentastest;
using platform::Currency;

namespace {

QDateTime dia(int d) {
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

// Cashier 7 on the 10th: an opening declaring 1000 in currency 1 and 50 in currency 2, a closing,
// cash-book rows of 500 in and 200 out in currency 1 and 10 in currency 2, two card slips (cards 1
// and 2), a cheque and a deposit; around them rows of the day before and after and of cashier 8.
class Turnos : public CuentasTest {
protected:
    void SetUp() override {
        CuentasTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one must stop
        // by itself before it uses the database.
        if (IsSkipped()) return;
        // AgregarTurno writes the trimmed capital back into its argument, so apertura is " a " for
        // the first opening and "A" for the second.
        QString apertura = QStringLiteral(" a "), cierre = QStringLiteral("c"), obs;
        const std::int32_t abrio = turnos().AgregarTurno(7, apertura, dia(10), 1, obs);
        ASSERT_GT(abrio, 0);
        EXPECT_TRUE(turnos().AgregarTurnoDetalle(abrio, 0, "1", Currency(1000)));
        EXPECT_TRUE(turnos().AgregarTurnoDetalle(abrio, 0, "2", Currency(50)));
        // Must stay out of the cash comparison, which counts the rows stored with 0: with these 70
        // the day would come to 1370 and the first case to 120 instead of 50.
        EXPECT_TRUE(turnos().AgregarTurnoDetalle(abrio, 3, "1", Currency(70)));
        const std::int32_t antes = turnos().AgregarTurno(7, apertura, dia(9), 1, obs);
        EXPECT_TRUE(turnos().AgregarTurnoDetalle(antes, 0, "1", Currency(999)));
        const std::int32_t cerro = turnos().AgregarTurno(7, cierre, dia(10), 1, obs);
        // The comparisons get the declared amount as an argument, so this stored 1250 must not be
        // added to the opening's 1000.
        EXPECT_TRUE(turnos().AgregarTurnoDetalle(cerro, 0, "1", Currency(1250)));
        // CodCaja, Fecha, Ingresos, Egresos, Moneda, UserALTA
        const char *const caja[] = {
            "1, '2024-03-10 00:00:00', 500, 0, 1, 7", "2, '2024-03-10 00:00:00', 0, 200, 1, 7",
            "3, '2024-03-10 00:00:00', 10, 0, 2, 7",  "4, '2024-03-10 00:00:00', 77, 0, 1, 8",
            "5, '2024-03-11 00:00:00', 33, 0, 1, 7",  "6, '2024-03-09 00:00:00', 44, 0, 1, 7"};
        for (const char *c : caja)
            ejecutar(QStringLiteral(
                         "INSERT INTO Caja (CodCaja, Fecha, Ingresos, Egresos, Moneda, UserALTA, Empresa, "
                         "Sucursal) VALUES (") +
                     QLatin1String(c) + QStringLiteral(", 1, 1)"));
        // TarjCodigo, Importe, FechaAlta, UserAlta
        for (const char *t : {"1, 100, '2024-03-10 23:59:00', 7", "2, 40, '2024-03-10 09:00:00', 7",
                              "1, 500, '2024-03-11 00:00:00', 7", "1, 66, '2024-03-10 10:00:00', 8"})
            ejecutar(QStringLiteral(
                         "INSERT INTO RegistroTarjetasCredito (TarjCodigo, Importe, FechaAlta, UserAlta) "
                         "VALUES (") +
                     QLatin1String(t) + QStringLiteral(")"));
        // The cheque of 23:59:59 counts for the 10th and the one of the next midnight for the
        // 11th: a day runs from its midnight up to, but not including, the next.
        ejecutar(
            {"INSERT INTO RegistroCheques (ChNroInterno, Importe, FechaALTA, UserALTA) VALUES (1, 300, "
             "'2024-03-10 23:59:59', 7)",
             "INSERT INTO RegistroCheques (ChNroInterno, Importe, FechaALTA, UserALTA) VALUES (2, 1, "
             "'2024-03-11 00:00:00', 7)",
             "INSERT INTO RegistroDepositos (IdCobroPago, Importe, FechaAlta, UserAlta) VALUES (0, 200, "
             "'2024-03-10 12:00:00', 7)"});
    }

    // Made at first use, which SetUp reaches after the base has run; later calls in the same test
    // get the same object, with whatever it read when it was made.
    clsTurnos &turnos() {
        if (!m_turnos) m_turnos = std::make_unique<clsTurnos>();
        return *m_turnos;
    }
    std::unique_ptr<clsTurnos> m_turnos;
};

// A negative result means more was declared than recorded: currency 2 gives 50 + 10 - 100 = -40.
// The raw 12499960 is 1249.9960, which leaves 50.004 of the 1300 and rounds to 50. All cards give
// 100 + 40 - 100 = 40, without the 500 of the next midnight and the 66 of cashier 8.
TEST_P(Turnos, EachComparisonIsWhatTheSystemRecordedThatDayLessWhatWasDeclared) {
    const struct {
        const char *caso;
        std::function<Currency()> diferencia;
        Currency esperada;
    } casos[] = {
        {"cash: 1000 opened + 300 moved - 1250",
         [&] { return turnos().DiferenciaMonedaExtranjera(7, dia(10), Currency(1250), 1); }, Currency(50)},
        {"current currency, 1 without the option",
         [&] { return turnos().DiferenciaMonedaCorriente(7, dia(10), Currency(1250)); }, Currency(50)},
        {"currency 2", [&] { return turnos().DiferenciaMonedaExtranjera(7, dia(10), Currency(100), 2); },
         Currency(-40)},
        {"rounded to the general decimals",
         [&] { return turnos().DiferenciaMonedaExtranjera(7, dia(10), Currency::fromRaw(12499960), 1); },
         Currency(50)},
        {"no opening nor movement",
         [&] { return turnos().DiferenciaMonedaExtranjera(9, dia(10), Currency(80), 1); }, Currency(-80)},
        {"every card", [&] { return turnos().DiferenciaTarjetas(7, dia(10), Currency(100), ""); },
         Currency(40)},
        {"card 1", [&] { return turnos().DiferenciaTarjetas(7, dia(10), Currency(100), "1"); }, Currency()},
        {"card 2 with blanks", [&] { return turnos().DiferenciaTarjetas(7, dia(10), Currency(0), " 2 "); },
         Currency(40)},
        {"cheques, one at 23:59:59", [&] { return turnos().DiferenciaCheques(7, dia(10), Currency(250)); },
         Currency(50)},
        {"deposits", [&] { return turnos().DiferenciaDepositos(7, dia(10), Currency(250)); }, Currency(-50)},
        {"the next day's rows alone", [&] { return turnos().DiferenciaCheques(7, dia(11), Currency()); },
         Currency(1)},
    };
    for (const auto &c : casos) EXPECT_EQ(c.diferencia(), c.esperada) << c.caso;
}

TEST_P(Turnos, TheCurrentCurrencyIsTheOptionsWhenTheObjectIsMade) {
    // SetUp already made this object while no option was stored, so it works in currency 1: 1000 +
    // 500 - 200 = 1300.
    const Currency enMoneda1 = turnos().DiferenciaMonedaCorriente(7, dia(10), Currency());
    ejecutar("INSERT INTO Opciones (Empresa, Sucursal, MonedaCorriente) VALUES (1, 1, '2')");
    // A new object, made after the insert, takes currency 2 instead: 50 + 10 = 60.
    EXPECT_EQ(clsTurnos().DiferenciaMonedaCorriente(7, dia(10), Currency()), Currency(60));
    EXPECT_EQ(turnos().DiferenciaMonedaCorriente(7, dia(10), Currency()), enMoneda1) << "kept for its life";
    EXPECT_EQ(enMoneda1, Currency(1300));
}

TEST_P(Turnos, ACardCodeThatIsNotAWholeNumberReachesTheCaller) {
    for (const char *codigo : {"VISA", "1,5", "1' OR '1'='1"}) {
        try {
            turnos().DiferenciaTarjetas(7, dia(10), Currency(), codigo);
            // Reached only if the code was accepted; the failure does not end the test, so the
            // remaining codes are still tried.
            ADD_FAILURE() << codigo;
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), 13) << codigo;
        }
    }
}

TEST_P(Turnos, EventsAreStoredTrimmedInCapitalsAndFoundByKindAndDay) {
    QString tipo = QStringLiteral("  x "), obs = QString(130, QLatin1Char('o'));
    const std::int32_t nuevo = turnos().AgregarTurno(7, tipo, dia(12), 3, obs);
    EXPECT_GT(nuevo, 0);
    EXPECT_EQ(tipo, "X");
    EXPECT_EQ(obs.size(), 100);
    EXPECT_EQ(texto(QStringLiteral("SELECT Tipo FROM Turnos WHERE NroInterno = %1").arg(nuevo)), "X");
    const struct {
        std::int32_t usuario;
        int dia;
        const char *tipo;
        bool esperado;
    } casos[] = {{7, 10, "A", true},  {7, 10, "C", true},  {7, 12, "X", true},
                 {7, 11, "A", false}, {8, 10, "A", false}, {7, 10, "' OR ''='", false}};
    // The 10th finds what SetUp stored as " a " and "c". Cashier 8 has cash and card rows that day
    // but no event, and a kind made of quotes must match nothing.
    for (const auto &c : casos)
        EXPECT_EQ(turnos().UsuarioAbrioCerroTurno(c.usuario, dia(c.dia), c.tipo), c.esperado)
            << c.usuario << " " << c.dia << " " << c.tipo;
}

TEST_P(Turnos, ARefusedDeclarationIsShownAndAnsweredNo) {
    // Set only now because SetUp itself has to insert into this table.
    testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "Turnos_Detalles");
    EXPECT_FALSE(turnos().AgregarTurnoDetalle(1, 0, "1", Currency(5)));
    // Ends the test when no dialog was shown, since the next line reads the first one.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.contains("rechazado")) << dialogos.shown()[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, Turnos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
