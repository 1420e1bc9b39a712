/*
 * Checks two numeric shortcuts in consultas against the slower route through text that they stand
 * in for. Each value is read both ways, and resultado turns the outcome into a pair of value and
 * error number, so a raised error is compared just like a result. The rounding test also changes
 * the decimals and masks held in the shared session, which it resets at the end. A few fixed
 * results guard against both routes being wrong together.
 */
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

using platform::Currency;

// The value a reading gives, or the number of the error it raises.
template <typename T>
std::pair<std::optional<T>, long> resultado(const std::function<T()> &leer) {
    // Success gives the value and 0, a VbError gives no value and its number. Two readings that
    // both fail are therefore equal only if they raise the same error. Other exception types are
    // not caught and fail the test.
    try {
        return {leer(), 0};
    } catch (const platform::VbError &e) {
        return {std::nullopt, e.number()};
    }
}

// Chosen around the edges of both targets. 2147483647 is the last 32-bit whole number, and
// 2147483647.5 lies just past it. Currency holds four decimals in 64 bits, up to
// 922337203685477.5807, so 922337203685478 is out of range. 1234.56785 and -0.00015 have a five in
// the fifth decimal, where binary fractions and decimal text can part.
const QVariant valores[] = {
    QVariant(),
    QVariant(0),
    QVariant(-17),
    QVariant(qlonglong(2147483647)),
    QVariant(qlonglong(2147483648LL)),
    QVariant(qlonglong(-922337203685477LL)),
    QVariant(qlonglong(922337203685478LL)),
    QVariant(qulonglong(18446744073709551615ULL)),
    QVariant(0.0),
    QVariant(-0.0),
    QVariant(2.5),
    QVariant(-3.5),
    QVariant(0.1 + 0.2),
    QVariant(1234.56785),
    QVariant(-0.00015),
    QVariant(0.00149999999),
    QVariant(0.0000449),
    QVariant(9999999999.99995),
    QVariant(1234567890.12345),
    QVariant(1e-7),
    QVariant(123456789012345.678),
    QVariant(1.0 / 3.0),
    QVariant(2147483647.5),
    QVariant(float(0.1f)),
    QVariant(17.0),
    QVariant(-250.0),
    QVariant(9999999999.0),
    QVariant(-9999999999.0),
    QVariant(1e10),
    QVariant(4503599627370496.0),
    Currency::fromRaw(12345).toVariant(),
    Currency::fromRaw(-5).toVariant(),
    Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toVariant(),
    QVariant(true),
    QVariant(QStringLiteral("1.521,28")),
    QVariant(QStringLiteral("12'5")),
    QVariant(QStringLiteral("abc")),
};

}  // namespace

// Numbers skip the text NullDefault makes of them: the money or whole number, or the error, is the
// one read through the text.
TEST(LecturasNumericas, MonedaYEnteroLeenLoQueLeeElTexto) {
    for (const QVariant &v : valores) {
        // The default is varied for every value, not only the null one, to show that it changes
        // both routes in the same way.
        for (const QString &porDefecto : {QStringLiteral("0"), QStringLiteral("-1"), QString()}) {
            const auto moneda = resultado<Currency>([&] { return consultas::monedaDe(v, porDefecto); });
            const auto monedaPorTexto = resultado<Currency>(
                [&] { return platform::CCur(basFuncionesCompartidas::NullDefault(v, porDefecto)); });
            // The type name is printed because values of different types, such as the whole 0 and
            // 0.0, can look the same as text.
            EXPECT_EQ(moneda, monedaPorTexto) << v.toString().toStdString() << " " << v.typeName();
            const auto entero = resultado<long>([&] { return consultas::enteroDe(v, porDefecto); });
            const auto enteroPorTexto = resultado<long>(
                [&] { return long(platform::CLng(basFuncionesCompartidas::NullDefault(v, porDefecto))); });
            EXPECT_EQ(entero, enteroPorTexto) << v.toString().toStdString() << " " << v.typeName();
        }
    }
}

// The general rounding gives what the mask shows and CCur reads back, for every count of decimals
// and for a mask of another form; out of range it raises as they do.
TEST(LecturasNumericas, RedondeoGeneralEsElDeLaMascara) {
    // Raw values count ten-thousandths, so 4999 and 5000 lie on either side of one half at zero
    // decimals, and 50 is 0.0050, a tie at two. The largest value ends in .5807, so its nearest
    // whole number is out of range; 4000 less ends in .1807 and can still round down. The smallest
    // value has the same pair.
    const std::int64_t crudos[] = {0,
                                   1,
                                   -1,
                                   4999,
                                   5000,
                                   -5000,
                                   15000,
                                   -25000,
                                   12345678,
                                   -12345650,
                                   99995,
                                   -99995,
                                   49,
                                   50,
                                   -50,
                                   5,
                                   -5,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::max() - 4000,
                                   std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::min() + 4000};
    for (short decimales = 0; decimales <= 4; ++decimales) {
        // Has to run before the readings, since the text route takes its mask from the session.
        // Only the third argument varies.
        basVornCommon::EstablecerDecimales(2, 2, decimales, 2);
        for (const std::int64_t crudo : crudos) {
            const Currency valor = Currency::fromRaw(crudo);
            const auto redondeo = resultado<Currency>([&] { return consultas::redondeoGeneral(valor); });
            const auto porTexto = resultado<Currency>([&] {
                return platform::CCur(platform::Format(valor, mMainTramvale::Sesion().FormatoGeneral));
            });
            EXPECT_EQ(redondeo, porTexto) << decimales << " " << crudo;
        }
    }
    // These masks are written straight into the session, without EstablecerDecimales. Whatever
    // CCur makes of the formatted text, a value or an error, the rounding has to give too.
    for (const QString &mascara : {QStringLiteral("#,##0.0"), QStringLiteral("0.00%"), QString()}) {
        mMainTramvale::Sesion().FormatoGeneral = mascara;
        for (const std::int64_t crudo : {std::int64_t(12345678), std::int64_t(-5), std::int64_t(50)}) {
            const Currency valor = Currency::fromRaw(crudo);
            EXPECT_EQ(resultado<Currency>([&] { return consultas::redondeoGeneral(valor); }),
                      resultado<Currency>([&] { return platform::CCur(platform::Format(valor, mascara)); }))
                << mascara.toStdString() << " " << crudo;
        }
    }
    // A known case, so that both readings cannot agree on a wrong rounding.
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    EXPECT_EQ(consultas::redondeoGeneral(Currency::fromRaw(-12345)).raw(), -12300);
    EXPECT_EQ(consultas::redondeoGeneral(Currency::fromRaw(-12350)).raw(), -12400);
    // 0.0250 goes to 0.03, so a tie moves away from zero. Rounding ties to the even digit would
    // give 0.02, while -1.2350 above would come out as -1.24 under either rule.
    EXPECT_EQ(consultas::redondeoGeneral(Currency::fromRaw(250)).raw(), 300);
    // The session outlives this test, so the last mask would otherwise reach the tests that run
    // after it.
    mMainTramvale::ReiniciarSesion();
}
