// Start-up on the demo installation, after the regional step: from Main() to the main window
// shown with every connection open.
#include "app/mMainTramvale.h"
#include "controls/frmMess.h"
#include "demo/DemoData.h"
#include "mainwindow/frmMain.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/files/UserConfigFolder.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/EstadoSesion.h"
#include "session/basRegional.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// The installation is created once and reused by every pass, so the timing covers start-up over
// existing data and not the creation of that data.
void BM_ArranqueSobreDemo(benchmark::State &state) {
    QTemporaryDir carpeta;
    demo::crearInstalacion(carpeta.path());
    // Both folders are redirected before the first Main(), into the temporary directory that
    // carpeta removes when the benchmark ends.
    qputenv("TRAMVALE_HOME", (carpeta.path() + "/programa").toLocal8Bit());
    platform::UserConfigFolder::setForTests(carpeta.path() + "/config");
    QString sinTexto;
    basRegional::ConfigurarRegional(sinTexto);
    platform::ScriptedDialogService dialogos;
    for (auto _ : state) {
        mMainTramvale::Main();
        // The teardown stays off the clock. It must still run on each pass, or the next Main()
        // would start over an existing window and session.
        state.PauseTiming();
        frmMain::Destruir();
        frmMess::Instancia().hide();
        mMainTramvale::ReiniciarSesion();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArranqueSobreDemo)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char **argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ProgramEnd::setThrowOnEnd(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
