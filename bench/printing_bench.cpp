// The layout lookups a voucher's print makes: every key of the catalogue, once per copy on the
// sheet, each a query on ComprobantesItems; over the demo installation, with a recording printer.
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/printer/ImpresoraGrabadora.h"
#include "printing/CorridaImpresion.h"
#include "printing/DisenoComprobante.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"
#include "support/ImpresorasPdf.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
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

// The columns of a table but the ones given, joined by commas.
QString columnas(const QString &tabla, const QStringList &fuera, platform::db::Connection &c) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), c);
    QStringList nombres;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (!fuera.contains(rs.field(i).name(), Qt::CaseInsensitive)) nombres << rs.field(i).name();
    return nombres.join(QStringLiteral(", "));
}

// A hundred copies of the demo's invoice A 0001-00000123, numbered 1001 to 1100.
void cienFacturas(platform::db::Connection &c) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT NroInterno FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND Numero = 123"),
            c);
    const int original = rs.field(0).value().toInt();
    const QString cabecera = columnas(QStringLiteral("Facturas"), {"NroInterno", "Numero"}, c);
    const QString lineas = columnas(QStringLiteral("Facturas_Articulos"), {"ID", "NroInterno"}, c);
    for (int i = 1; i <= 100; ++i) {
        const QString nro = QString::number(5000 + i);
        c.execute(
            QStringLiteral("INSERT INTO Facturas (NroInterno, Numero, %1) SELECT %2, %3, %1 FROM Facturas "
                           "WHERE NroInterno = %4")
                .arg(cabecera, nro, QString::number(1000 + i))
                .arg(original));
        c.execute(QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, %1) SELECT %2, %1 FROM "
                                 "Facturas_Articulos WHERE NroInterno = %3")
                      .arg(lineas, nro)
                      .arg(original));
    }
}

// A hundred invoices of letter A printed in one run to a PDF file, every field group on the demo's
// layout; the file's size is the counter "bytes".
void BM_CienFacturasAPdf(benchmark::State &state) {
    Demo &d = demoUnaVez();
    static const bool creadas = (cienFacturas(*d.conexion), true);
    (void)creadas;
    ParametrosImpresion p;
    p.impresora = QStringLiteral("PDF");
    p.letra = QStringLiteral("A");
    p.sucursal = QStringLiteral("0001");
    p.desdeNumero = QStringLiteral("00001001");
    p.hastaNumero = QStringLiteral("00001100");
    p.cantidadCopias = QStringLiteral("1");
    p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    for (auto _ : state) {
        state.PauseTiming();
        d.conexion->execute(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Numero > 1000"));
        QTemporaryDir carpeta;
        testsupport::ImpresorasPdf servicio(carpeta.path());
        state.ResumeTiming();
        CorridaImpresion().Ejecutar(p);
        state.PauseTiming();
        state.counters["bytes"] = static_cast<double>(QFileInfo(servicio.archivos().value(0)).size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CienFacturasAPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // texts are measured with the fonts' metrics
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
