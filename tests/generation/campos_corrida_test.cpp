// The run's amounts read from a field: the same amount, or the same error, as the text round trip
// the run always made (CStr of the value, then CCur of that text), whatever the value's type.
#include "data/basFuncionesCompartidasValores.h"
#include "generation/CamposCorrida.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <limits>
#include <random>

namespace {

using platform::Currency;

// The amount, or the error number raised, of one reading.
struct Lectura {
    // Stays 0 when the reading failed, so it means something only while error is 0.
    std::int64_t raw = 0;
    long error = 0;
    // Compares both fields: a failed reading never equals a read zero, and two failures match only
    // with the same error number.
    bool operator==(const Lectura &) const = default;
};

// Turns a reading into a value that can be compared, whether it returns or raises. Only VbError is
// caught; another exception leaves the helper and fails the test.
template <typename F>
Lectura Leer(F leer) {
    try {
        return {leer().raw(), 0};
    } catch (const platform::VbError &e) {
        // Cleared so that the error of this reading is not still set when the next one starts.
        platform::ErrorState::clear();
        return {0, e.number()};
    }
}

// The reference side: NullDefault puts the default in place of a Null, and CCur converts what it
// returns. Both run inside the lambda, so an error from either is captured.
Lectura PorTexto(const QVariant &valor, const char *porDefecto) {
    return Leer([&] {
        return platform::CCur(basFuncionesCompartidas::NullDefault(valor, QString::fromLatin1(porDefecto)));
    });
}

Lectura Directa(const QVariant &valor, const char *porDefecto) {
    return Leer([&] { return CamposCorrida::Monto(valor, porDefecto); });
}

// Checks one value through both routes, without stating the expected amount.
void Comparar(const QVariant &valor, const char *porDefecto = "0") {
    const Lectura esperada = PorTexto(valor, porDefecto), leida = Directa(valor, porDefecto);
    // EXPECT, not ASSERT, so one mismatch does not hide the values after it. Each side prints as
    // raw/error.
    EXPECT_EQ(leida, esperada) << valor.typeName() << " " << valor.toString().toStdString() << " → "
                               << leida.raw << "/" << leida.error << " en vez de " << esperada.raw << "/"
                               << esperada.error;
}

TEST(CamposCorridaMonto, ReadsEveryKindOfValueAsItsTextWouldGive) {
    // By that rule 12.34565 gives 12.3456 and 12.34575 gives 12.3458. Around the top of Currency,
    // no double holds 922337203685477.5807: the nearest is 922337203685477.625, already beyond the
    // limit.
    const double dobles[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.5,
                             12.3456,
                             12.34565,  // halves at the fifth decimal go to even
                             12.34575,
                             -12.34565,
                             0.00005,
                             0.00015,
                             0.0001,
                             0.001,
                             0.000999,
                             1e-7,
                             -1e-7,
                             1234567.89,
                             0.1 + 0.2,
                             9999999999.9999,
                             1e10,
                             12345678901.23456,
                             123456789012.3456,
                             922337203685477.5807,
                             922337203685478.0,
                             -922337203685478.0,
                             1e16,
                             2e16,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()};
    for (const double d : dobles) Comparar(QVariant(d));

    // 922337203685477 is the largest whole amount whose ten-thousandths fit in 64 bits;
    // 922337203685478 no longer fits.
    const qlonglong enteros[] = {0,
                                 1,
                                 -1,
                                 21,
                                 922337203685477LL,
                                 922337203685478LL,
                                 -922337203685477LL,
                                 -922337203685478LL,
                                 std::numeric_limits<qlonglong>::max(),
                                 std::numeric_limits<qlonglong>::min()};
    for (const qlonglong n : enteros) {
        Comparar(QVariant(n));
        // The same number again as an int variant, only where int can hold it, since narrowing
        // would compare another number.
        if (n >= INT_MIN && n <= INT_MAX) Comparar(QVariant(int(n)));
    }
    // Above the signed range: passed through a qlonglong it would turn into -1 instead of
    // overflowing.
    Comparar(QVariant(std::numeric_limits<qulonglong>::max()));
    Comparar(QVariant(qulonglong(5)));

    for (const std::int64_t raw :
         {std::int64_t(0), std::int64_t(-123456), std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()})
        Comparar(Currency::fromRaw(raw).toVariant());

    // Some of these may not convert; then both routes must raise the same number.
    for (const char *texto : {"12,5", " -1.521,28 ", "12-", "abc", "", "1'5", "1E+03", "0,00005"})
        Comparar(QVariant(QString::fromUtf8(texto)));
    Comparar(QVariant(true));
    Comparar(QVariant(false));
    Comparar(QVariant(QDateTime(QDate(2026, 12, 14), QTime(12, 0))));
}

// Covers an invalid variant and typed nulls. A null double converts to 0.0 if only its type is
// looked at, which the defaults "1" and "2,5" would reveal.
TEST(CamposCorridaMonto, NullTakesTheDefault) {
    for (const char *porDefecto : {"0", "1", "", "2,5", "x"}) {
        Comparar(QVariant(), porDefecto);
        Comparar(QVariant(QMetaType::fromType<double>()), porDefecto);
        Comparar(QVariant(QMetaType::fromType<QString>()), porDefecto);
    }
    // Fixed results, because Comparar would also pass if both routes were wrong alike.
    EXPECT_EQ(CamposCorrida::Monto(QVariant(), "1"), Currency(1));
    EXPECT_TRUE(CamposCorrida::Monto(QVariant(), "0").isZero());
}

// Doubles as a REAL column gives them: amounts with up to four decimals and the noise of binary
// fractions, over the whole range where the run keeps them as doubles.
TEST(CamposCorridaMonto, RandomAmountsMatchTheirText) {
    std::mt19937_64 azar(42);
    // At most 14 digits, so the conversion to double is exact and no amount reaches Currency's
    // limit.
    std::uniform_int_distribution<std::int64_t> diezmilesimos(-99999999999999, 99999999999999);
    std::uniform_int_distribution<int> cifras(0, 14);
    for (int i = 0; i < 20000; ++i) {
        // 12345678 over 10^4 gives 1234.5678, which needs no rounding; over 10^6 it gives
        // 12.345678, which does.
        const double base = double(diezmilesimos(azar)) / std::pow(10.0, cifras(azar));
        Comparar(QVariant(base));
        Comparar(QVariant(base * 1.0000000001));
        // The neighbouring double towards zero, a change in the last bit only; zero stays zero.
        Comparar(QVariant(std::nextafter(base, 0.0)));
    }
}

}  // namespace
