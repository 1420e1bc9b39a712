#include "ImpresionFixture.h"

#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "support/ImpresorasPdf.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

using namespace impresiontest;

namespace {

constexpr int kPuntosPorPulgada = 72;  // a pixel is 20 twips

// Whether a rectangle of the page, given in twips, holds any dark pixel.
bool hayTinta(const QImage &pagina, int x, int y, int ancho, int alto) {
    for (int py = y / 20; py < (y + alto) / 20; ++py)
        for (int px = x / 20; px < (x + ancho) / 20; ++px)
            if (qGray(pagina.pixel(px, py)) < 128) return true;
    return false;
}

using Pdf = ImpresionTest;

TEST_F(Pdf, AVoucherPrintedToPdfShowsItsFieldsWhereTheLayoutPutsThem) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado: no se puede mirar la página";
    testsupport::ImpresorasPdf servicio(programa.path());
    ParametrosImpresion p;
    p.automatico = true;
    p.impresora = QStringLiteral("PDF");
    p.letra = QStringLiteral("A");
    p.nroInterno = nroInterno(QStringLiteral("A"), 123);
    p.cantidadCopias = QStringLiteral("1");
    p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    CorridaImpresion(gruposDePrueba()).Ejecutar(p);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    ASSERT_EQ(servicio.archivos().size(), 1);
    const QString pdf = servicio.archivos()[0];
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess proceso;
    proceso.start(pdftoppm, {QStringLiteral("-r"), QString::number(kPuntosPorPulgada), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), pdf, programa.file(QStringLiteral("factura"))});
    ASSERT_TRUE(proceso.waitForFinished(30000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    const QImage pagina(programa.file(QStringLiteral("factura.png")));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(pagina.width(), 595) << "an A4 page";

    const struct {
        const char *campo;
        int x, y, ancho, alto;  // twips
    } campos[] = {
        {"LETRA_ETIQUETA, centred on 5700", 5500, 700, 400, 400},
        {"NUMERO_FACTURA", 9100, 900, 1200, 250},
        {"CONDICIONVENTA", 900, 3600, 4000, 200},
        {"TOTALIMP, ending at 10700", 8600, 15200, 2100, 250},
    };
    for (const auto &c : campos) EXPECT_TRUE(hayTinta(pagina, c.x, c.y, c.ancho, c.alto)) << c.campo;
    const struct {
        const char *donde;
        int x, y, ancho, alto;
    } vacios[] = {
        {"the items' place, no item group printing", 900, 4600, 10000, 9000},
        {"right of the total", 10800, 15100, 1000, 400},
        {"left of the letter", 4000, 600, 1400, 500},
    };
    for (const auto &v : vacios) EXPECT_FALSE(hayTinta(pagina, v.x, v.y, v.ancho, v.alto)) << v.donde;
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(p.nroInterno))
            .toString(),
        "S");
}

// The demo vouchers with every field group: the item lines, the words, the VAT breakdown and, on
// the electronic invoice, the CAE barcode drawn as bars. With TRAMVALE_PAGINAS_PDF naming a folder
// the pages are left there as pictures to look at.
TEST_F(Pdf, LosComprobantesDeDemostracionMuestranTodosSusGrupos) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado: no se puede mirar la página";
    const struct {
        const char *letra;
        int numero, sucursal;
        bool electronica;
    } casos[] = {{"A", 123, 2, false}, {"B", 45, 3, false}, {"X", 10, 2, false}, {"E", 7, 3, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.letra);
        const QString nombre = QStringLiteral("comprobante_%1_%2").arg(QLatin1String(c.letra)).arg(c.numero);
        QString pdf;
        sesion.SucursalActual = c.sucursal;
        sesion.ArmarFiltroEmpresaSucursal();
        {
            testsupport::ImpresorasPdf servicio(programa.path());
            ParametrosImpresion p;
            p.automatico = true;
            p.impresora = QStringLiteral("PDF");
            p.letra = QLatin1String(c.letra);
            p.nroInterno = nroInterno(QLatin1String(c.letra), c.numero);
            p.electronica = c.electronica;
            p.cantidadCopias = QStringLiteral("1");
            p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = %1 ").arg(c.sucursal);
            CorridaImpresion().Ejecutar(p);
            pdf = servicio.archivos().value(0);
        }
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
        QProcess proceso;
        proceso.start(pdftoppm,
                      {QStringLiteral("-r"), QString::number(kPuntosPorPulgada), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, programa.file(nombre)});
        ASSERT_TRUE(proceso.waitForFinished(30000));
        ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
        const QImage pagina(programa.file(nombre + QStringLiteral(".png")));
        ASSERT_FALSE(pagina.isNull());
        const QString carpeta = qEnvironmentVariable("TRAMVALE_PAGINAS_PDF");
        if (!carpeta.isEmpty()) pagina.save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));

        const bool mitad = QLatin1String(c.letra) == QLatin1String("X");  // two copies, each on half a page
        const auto y = [&](int twips) { return mitad ? twips / 2 : twips; };
        EXPECT_TRUE(hayTinta(pagina, 900, y(4600) + 240, 9800, 240)) << "the item headings";
        EXPECT_TRUE(hayTinta(pagina, 900, y(4600) + 480, 9800, 240)) << "the first item line";
        EXPECT_TRUE(hayTinta(pagina, 900, y(13700), 3000, 200)) << "the amount in words";
        EXPECT_TRUE(hayTinta(pagina, 900, y(14800), 3000, 200)) << "the VAT breakdown's heading";
        EXPECT_EQ(hayTinta(pagina, 900, y(16000), 3000, 300), c.electronica) << "the CAE barcode";
    }
}

}  // namespace
