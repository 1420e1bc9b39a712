/*
 * Checks two ways of reading a currency's rate from CotizacionMoneda, by day and by moment, on
 * both a Jet and a MySql database. Both answer 1 when no rate applies, but a stored 0 is returned
 * by the day look-up and becomes 1 in the look-up by moment. Further tests fix the clock for dates
 * without a time, compare answers inside and outside a run, and drop the table to see how each
 * look-up reports a failure.
 */
#include "ConsultasFixture.h"

#include "common/LecturasFijasCorrida.h"
#include "common/basVornCommonCotizacion.h"
#include "support/SqlCapture.h"

using namespace consultastest;
using platform::Currency;

namespace {

// The day comes before the month, the year is fixed at 2024, and the time is midnight unless
// given.
QDateTime momento(int dia, int mes, int hora = 0, int minuto = 0) {
    return QDateTime(QDate(2024, mes, dia), QTime(hora, minuto));
}

class Cotizaciones : public ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts would go on without a prepared database.
        if (IsSkipped()) return;
        // Currency 2 has two rates on 5 March, 11 at 9:00 and 12 at 15:00, which tells the first
        // of a day from the last. Currency 3 ends with a rate of 0, and currency 4 uses all four
        // decimals.
        ejecutar(
            {"INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-01 00:00:00', "
             "10)",
             "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-05 09:00:00', "
             "11)",
             "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-05 15:00:00', "
             "12)",
             "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (3, '2024-03-01 00:00:00', "
             "7)",
             "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (3, '2024-03-04 08:00:00', "
             "0)",
             "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (4, '2024-03-01 00:00:00', "
             "1.2345)"});
    }
};

TEST_P(Cotizaciones, QuoteOfTheDayIsTheFirstOfTheDayElseTheLastBefore) {
    struct Caso {
        int moneda;
        QDateTime dia;
        Currency esperada;
    };
    // For currency 2, 5 March gives its first rate, 11. 4 March has none and falls back to 10 from
    // 1 March, 10 March takes the last one before it, 12, and 28 February comes before them all
    // and gives 1. The raw value 12345 stands for 1.2345.
    const Caso casos[] = {
        {2, momento(5, 3), Currency(11)},
        {2, momento(4, 3), Currency(10)},
        {2, momento(28, 2), Currency(1)},
        {2, momento(10, 3), Currency(12)},
        {2, momento(1, 3), Currency(10)},
        {9, momento(5, 3), Currency(1)},
        {3, momento(4, 3), Currency(0)},
        {3, momento(6, 3), Currency(0)},
        {4, momento(2, 3), Currency::fromRaw(12345)},
    };
    for (const Caso &caso : casos) {
        std::int32_t moneda = caso.moneda;
        QDateTime dia = caso.dia;
        EXPECT_EQ(basVornCommon::CotizacionDelDia(moneda, dia), caso.esperada)
            << caso.moneda << " " << caso.dia.toString().toStdString();
    }
}

TEST_P(Cotizaciones, QuoteAtAMomentIsTheLatestAtOrBeforeIt) {
    struct Caso {
        int moneda;
        QDateTime momento;
        Currency esperada;
    };
    // The bound is inclusive: 8:59 still gives 10 and 9:00 gives 11. Half a second before 15:00
    // must still give 11, so the moment may not be rounded up to the next second.
    const Caso casos[] = {
        {2, momento(5, 3, 10), Currency(11)},
        {2, momento(5, 3, 16), Currency(12)},
        {2, momento(5, 3, 9), Currency(11)},
        {2, momento(5, 3, 8, 59), Currency(10)},
        {2, momento(28, 2, 23), Currency(1)},
        {9, momento(5, 3, 12), Currency(1)},
        {3, momento(4, 3, 9), Currency(1)},
        {3, momento(4, 3, 7), Currency(7)},
        // Within the second of a rate: before it, at it, after it.
        {2, QDateTime(QDate(2024, 3, 5), QTime(14, 59, 59, 500)), Currency(11)},
        {2, QDateTime(QDate(2024, 3, 5), QTime(15, 0, 0)), Currency(12)},
        {2, QDateTime(QDate(2024, 3, 5), QTime(15, 0, 0, 400)), Currency(12)},
        {3, QDateTime(QDate(2024, 3, 4), QTime(7, 59, 59, 999)), Currency(7)},
        {4, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 1)), Currency(1)},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(basVornCommon::CotizacionAlMomento(caso.moneda, caso.momento), caso.esperada)
            << caso.moneda << " " << caso.momento.toString().toStdString();
}

TEST_P(Cotizaciones, APlainDayCountsFromTheTimeOfTheCall) {
    // Only the hour is taken from the clock, whose date is 20 March. 5 March asked for at 16
    // counts as 16:00 and gives 12, at 12 it gives 11, and at 8 neither rate of that day applies
    // yet, so 10 remains.
    const std::pair<int, Currency> casos[] = {{16, Currency(12)}, {12, Currency(11)}, {8, Currency(10)}};
    for (const auto &[hora, esperada] : casos) {
        platform::Clock::setFixed(momento(20, 3, hora));
        EXPECT_EQ(basVornCommon::CotizacionAlMomento(2, momento(5, 3)), esperada) << hora;
    }
}

TEST_P(Cotizaciones, InARunEachRateIsReadOnceAndAnswersAsOutsideIt) {
    const QDateTime momentos[] = {momento(5, 3, 10), momento(5, 3, 16),
                                  QDateTime(QDate(2024, 3, 5), QTime(14, 59, 59, 500)), momento(28, 2, 23)};
    // The answers outside a run are gathered before the capture starts, so their statements are
    // not counted.
    std::vector<Currency> fuera;
    for (const QDateTime &m : momentos) fuera.push_back(basVornCommon::CotizacionAlMomento(2, m));
    testsupport::SqlCapture captura(*conexion);
    // The run lasts as long as this object, here until the end of the test.
    LecturasFijasCorrida corrida;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (std::size_t i = 0; i < std::size(momentos); ++i)
            EXPECT_EQ(basVornCommon::CotizacionAlMomento(2, momentos[i]), fuera[i]) << vuelta << " " << i;
    QStringList leidas = captura.containing(QStringLiteral("FROM CotizacionMoneda"));
    EXPECT_GE(leidas.size(), std::size(momentos));
    // removeDuplicates returns how many entries it took out, so 0 means that the second round of
    // four questions repeated no statement of the first.
    EXPECT_EQ(leidas.removeDuplicates(), 0) << leidas.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, Cotizaciones, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

class CotizacionesSinTabla : public ConsultasTest {};

TEST_F(CotizacionesSinTabla, AFailureGivesZeroAtTheMomentAndReachesTheCallerForTheDay) {
    ejecutar(QStringLiteral("DROP TABLE CotizacionMoneda"));
    // An older error is left in place to show that the look-up by moment ends with the error state
    // clear, even though its own query fails. It then answers 0, not the 1 given when no rate
    // applies.
    platform::ErrorState::set(5, QStringLiteral("anterior"));
    EXPECT_EQ(basVornCommon::CotizacionAlMomento(2, momento(5, 3, 10)), Currency());
    EXPECT_FALSE(platform::ErrorState::isSet());
    std::int32_t moneda = 2;
    QDateTime dia = momento(5, 3);
    EXPECT_THROW(basVornCommon::CotizacionDelDia(moneda, dia), platform::VbError);
}

}  // namespace
