/*
 * Supplies a macro that expands to a complete main, so a benchmark source invokes it once, at
 * global scope.
 */
#pragma once

// The main of a benchmark that opens windows: an offscreen application around the runs.
#include <benchmark/benchmark.h>

#include <QApplication>

// The platform is set before QApplication is constructed, since that is when Qt loads its platform
// plugin.
#define BENCHMARK_MAIN_CON_VENTANAS()                                     \
    int main(int argc, char **argv) {                                     \
        qputenv("QT_QPA_PLATFORM", "offscreen");                          \
        QApplication aplicacion(argc, argv);                              \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }
