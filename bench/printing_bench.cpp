// The layout lookups a voucher's print makes: every key of the catalogue, once per copy on the
// sheet, each a query on ComprobantesItems; over the demo installation, with a recording printer.
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "platform/db/Connection.h"
#include "platform/printer/ImpresoraGrabadora.h"
#include "printing/DisenoComprobante.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

struct Demo {
    QTemporaryDir dir;
    std::shared_ptr<platform::db::Connection> conexion = std::make_shared<platform::db::Connection>();
    Demo() {
        schema::createJetDatabase(*conexion, dir.filePath(QStringLiteral("SS.mdb")));
        schema::createFamilyDatabase(*conexion);
        demo::cargarDatosFamilia(*conexion);
        auto &s = mMainTramvale::Sesion();
        s.ConexionPrincipal = conexion;
        s.TipoBase = QStringLiteral("ACCESS");
        s.EmpresaActual = 1;
        s.SucursalActual = 2;
        s.ArmarFiltroEmpresaSucursal();
    }
};

Demo &demoUnaVez() {
    static Demo d;
    return d;
}

// Every key of the catalogue printed the positioned way; the layout gains its missing keys in the
// first round, so the rounds measured find every row.
void BM_TodasLasClavesDeUnaCopia(benchmark::State &state) {
    demoUnaVez();
    platform::printer::ImpresoraGrabadora impresora;
    clsImpresion motor(impresora);
    motor.NroDiseno = 26;
    motor.NroDisenoXY = 26;
    motor.FiltroEmpresaDiseno = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    const auto imprimirTodas = [&] {
        for (const auto &campo : DisenoComprobante::CamposComprobante())
            motor.ImprimirCampo(campo.clave, QStringLiteral("12.345,67"), 1);
        impresora.endDoc();
    };
    imprimirTodas();
    for (auto _ : state) imprimirTodas();
    state.SetItemsProcessed(state.iterations() * DisenoComprobante::CamposComprobante().size());
}
BENCHMARK(BM_TodasLasClavesDeUnaCopia)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // texts are measured with the fonts' metrics
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
