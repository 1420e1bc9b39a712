/*
 * Times the runtime's currency, number and date conversions one call at a time. Amounts, texts and
 * dates are prepared before each loop, so the conversion itself is what gets measured, and every
 * result goes to DoNotOptimize because the compiler could otherwise drop the unused work. The
 * benchmarks share no state, so they can run alone or in any order.
 */
#include <benchmark/benchmark.h>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"

// The generation run formats and reads back every amount with the general mask.
static void FormatAmountWithGeneralMask(benchmark::State &state) {
    const QString mask = QStringLiteral("##########,##0.00");
    // Format receives the variant made from a Currency here, while the next benchmark hands it a
    // plain double under the same mask.
    const QVariant amount = platform::Currency::parse(QStringLiteral("1234567,8915")).toVariant();
    for (auto _ : state) benchmark::DoNotOptimize(platform::Format(amount, mask));
}
BENCHMARK(FormatAmountWithGeneralMask);

static void FormatDoubleWithGeneralMask(benchmark::State &state) {
    const QString mask = QStringLiteral("##########,##0.00");
    for (auto _ : state) benchmark::DoNotOptimize(platform::Format(1234567.8915, mask));
}
BENCHMARK(FormatDoubleWithGeneralMask);

static void ParseCurrencyText(benchmark::State &state) {
    const QString text = QStringLiteral("1.234.567,89");
    for (auto _ : state) benchmark::DoNotOptimize(platform::Currency::parse(text));
}
BENCHMARK(ParseCurrencyText);

static void RoundThroughTheMask(benchmark::State &state) {
    const QString mask = QStringLiteral("##########,##0.00");
    const platform::Currency amount = platform::Currency::parse(QStringLiteral("0,375"));
    // 0,375 has one decimal more than the mask keeps, so each pass has to round before the text is
    // parsed back.
    for (auto _ : state) benchmark::DoNotOptimize(platform::Currency::parse(platform::Format(amount, mask)));
}
BENCHMARK(RoundThroughTheMask);

static void FormatDate(benchmark::State &state) {
    const QVariant moment = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    for (auto _ : state) benchmark::DoNotOptimize(platform::Format(moment, QStringLiteral("dd/mm/yyyy")));
}
BENCHMARK(FormatDate);

BENCHMARK_MAIN();
