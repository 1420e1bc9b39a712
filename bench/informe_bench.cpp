// A report of 10,000 records to PDF: reading the table, the selection, grouping and sums, the
// pages and the file; and the pages alone.
#include "MainConVentanas.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/report/CrystalReport.h"
#include "platform/report/ExportarInforme.h"
#include "platform/report/FuenteDatos.h"
#include "platform/report/Informe.h"
#include "platform/report/ResultadoInforme.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The field names must match the columns of the table Informe that Datos creates. Records are
// grouped by Cliente, and the sum sits in the group footer, so it is printed per customer.
const char *kDiseno = R"({
  "titulo": "Movimientos", "tabla": "Informe", "grupos": ["Informe.Cliente"],
  "secciones": [
    { "nombre": "PageHeaderSection1", "alto": 600, "fondo": "#e0e0e0",
      "objetos": [ { "tipo": "texto", "valor": "Movimientos", "fuente": { "tamano": 14, "negrita": true } } ] },
    { "nombre": "GroupHeaderSection1", "alto": 300, "objetos": [ { "tipo": "campo", "valor": "Informe.Cliente" } ] },
    { "nombre": "DetailSection1", "alto": 250, "objetos": [
        { "tipo": "campo", "valor": "Informe.Fecha", "x": 200 },
        { "tipo": "campo", "valor": "Informe.Detalle", "x": 1600 },
        { "tipo": "campo", "valor": "Informe.Importe", "formato": "###,##0.00", "x": 6000, "ancho": 2000,
          "alineacion": "derecha" } ] },
    { "nombre": "GroupFooterSection1", "alto": 300,
      "objetos": [ { "tipo": "suma", "valor": "Informe.Importe", "formato": "###,##0.00", "x": 6000 } ] },
    { "nombre": "PageFooterSection1", "alto": 300, "objetos": [ { "tipo": "especial", "valor": "pagina" } ] }
  ]
})";

// The member order matters: rpt and mdb are built from dir, so dir comes first, and it is
// destroyed last, when it removes the directory with both files.
struct Datos {
    QTemporaryDir dir;
    QString rpt = dir.filePath(QStringLiteral("Movimientos.Rpt"));
    QString mdb = dir.filePath(QStringLiteral("Temporal.mdb"));
    Datos() {
        QFile f(rpt);
        f.open(QIODevice::WriteOnly);
        f.write(kDiseno);
        platform::db::Connection c;
        schema::createJetDatabase(c, mdb);
        c.execute(QStringLiteral(
            "CREATE TABLE Informe (Cliente LONG, Fecha DATETIME, Detalle TEXT(50), Importe CURRENCY)"));
        // One transaction around the 10,000 inserts spares a commit for each.
        c.beginTrans();
        // The values follow from i. For i = 100: customer 26, date 5/17/2026 (month first), detail
        // ending in 00000100 and amount 1100.25. Customers run from 0 to 36, which gives 37
        // groups, and days stop at 28 so that they are valid in every month.
        for (int i = 0; i < 10000; ++i)
            c.execute(QStringLiteral("INSERT INTO Informe VALUES (%1, #%2/%3/2026#, 'Factura A-0001-%4', %5)")
                          .arg(i % 37)
                          .arg(i % 12 + 1)
                          .arg(i % 28 + 1)
                          .arg(i, 8, 10, QLatin1Char('0'))
                          .arg(double(1000 + i % 977) + 0.25, 0, 'f', 2));
        c.commitTrans();
    }
};

// Built at the first call and shared by the benchmarks until the program ends, so the files are
// written once and must not be altered by a benchmark.
Datos &datos() {
    static Datos d;
    return d;
}

void DiezMilRegistrosAPdf(benchmark::State &state) {
    platform::report::CrystalReport cr;
    cr.ReportFileName = datos().rpt;
    cr.DataFiles[0] = datos().mdb;
    // Amounts start at 1000.25, so the formula keeps every record: its evaluation is measured
    // without shrinking the report.
    cr.SelectionFormula = QStringLiteral("{Informe.Importe} > 0");
    cr.Destination = 2;
    cr.PrintFileName = datos().dir.filePath(QStringLiteral("salida.pdf"));
    for (auto _ : state) cr.PrintReport();
}
BENCHMARK(DiezMilRegistrosAPdf)->Unit(benchmark::kMillisecond);

// Times the layout alone: the rows are made in memory, without the Jet file, and handed over
// before the loop.
void DiezMilRegistrosPaginas(benchmark::State &state) {
    auto informe = platform::report::Informe::Abrir(datos().rpt);
    platform::report::DatosInforme d;
    d.campos = {QStringLiteral("Cliente"), QStringLiteral("Fecha"), QStringLiteral("Detalle"),
                QStringLiteral("Importe")};
    // Each row lists its values in the order of campos. Customers, dates and group count match the
    // table's; the amounts lack its 0.25 and the details are shorter.
    for (int i = 0; i < 10000; ++i)
        d.filas.push_back({i % 37, QDate(2026, i % 12 + 1, i % 28 + 1), QStringLiteral("Factura %1").arg(i),
                           1000.0 + i % 977});
    informe->setDatos(std::move(d));
    for (auto _ : state) benchmark::DoNotOptimize(platform::report::Renderizar(*informe));
}
BENCHMARK(DiezMilRegistrosPaginas)->Unit(benchmark::kMillisecond);

// Times the table read alone, with no selection, grouping or layout.
void DiezMilRegistrosLeerTabla(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::report::LeerTabla(datos().mdb, QStringLiteral("Informe")));
}
BENCHMARK(DiezMilRegistrosLeerTabla)->Unit(benchmark::kMillisecond);

// Reading and layout happen once before the loop, so only turning the finished pages into PDF
// bytes is timed.
void DiezMilRegistrosSoloPdf(benchmark::State &state) {
    auto informe = platform::report::Informe::Abrir(datos().rpt);
    informe->setDatos(platform::report::LeerTabla(datos().mdb, QStringLiteral("Informe")));
    const auto resultado = platform::report::Renderizar(*informe);
    for (auto _ : state) benchmark::DoNotOptimize(platform::report::BytesPdf(resultado));
}
BENCHMARK(DiezMilRegistrosSoloPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_CON_VENTANAS();
