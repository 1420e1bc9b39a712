/*
 * Prints vouchers to real PDF files and looks at the result as a reader would: the page is turned
 * into an image and rectangles given in twips are tested for ink, while the second test also
 * searches the text taken from the file. Each test sets the session and the parameters, runs
 * CorridaImpresion while an ImpresorasPdf is alive, and takes the file's path from it. The tests
 * are skipped when the poppler tools they need are not installed.
 */
#include "ImpresionFixture.h"

#include "platform/db/SqlQuote.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "support/ImpresorasPdf.h"
#include "support/PaginaPdf.h"

#include <QImage>
#include <QStandardPaths>

using namespace impresiontest;

namespace {

using testsupport::PaginaPdf;
constexpr auto hayTinta = PaginaPdf::hayTinta;

using Pdf = ImpresionTest;

TEST_F(Pdf, AVoucherPrintedToPdfShowsItsFieldsWhereTheLayoutPutsThem) {
    if (!PaginaPdf::disponible())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado: no se puede mirar la página";
    // Has to exist before the run, which finds the printer named "PDF" through it, and it lists
    // the files made.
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
    // Stops the test here if there is no file, since the next line takes the first one by index.
    ASSERT_EQ(servicio.archivos().size(), 1);
    const QString pdf = servicio.archivos()[0];
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(testsupport::ImpresorasPdf::fuentes(pdf),
              (QStringList{"LiberationMono", "LiberationMono-Bold"}))
        << "the layout's Courier New";

    const QImage pagina = PaginaPdf::leer(pdf);
    ASSERT_FALSE(pagina.isNull());
    // A4 is 11906 twips wide and a point is 20 twips, so 595 pixels mean one pixel per point: a
    // rectangle 400 twips wide covers about 20 pixels.
    EXPECT_EQ(pagina.width(), 595) << "an A4 page";

    // Each rectangle is derived from the field's alignment: the letter centred on 5750 lies in
    // 5550 to 5950, and the total, 1500 wide, starts at 8600 to end at 10100.
    const struct {
        const char *campo;
        int x, y, ancho, alto;  // twips
    } campos[] = {
        {"LETRA_ETIQUETA, centred on 5750", 5550, 700, 400, 400},
        {"NUMERO_FACTURA", 7624, 1050, 1200, 250},
        {"CONDICIONVENTA", 700, 3680, 4000, 200},
        {"TOTALIMP, ending at 10100", 8600, 14350, 1500, 250},
    };
    for (const auto &c : campos) EXPECT_TRUE(hayTinta(pagina, c.x, c.y, c.ancho, c.alto)) << c.campo;
    // Ink in the right places does not rule out stray ink, so these gaps between the fields must
    // stay blank. The one under the total starts at 14800, past the total's own end at 14600.
    const struct {
        const char *donde;
        int x, y, ancho, alto;
    } vacios[] = {
        {"the items' place, no item group printing", 900, 4600, 10000, 9000},
        {"below the total", 700, 14800, 10000, 1500},
        {"left of the letter", 4000, 600, 1400, 500},
    };
    for (const auto &v : vacios) EXPECT_FALSE(hayTinta(pagina, v.x, v.y, v.ancho, v.alto)) << v.donde;
    // A PDF counts as a print like one on paper: the voucher is marked.
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(p.nroInterno))
            .toString(),
        "S");
}

// The demo vouchers with every field group: the item lines, the words, the VAT breakdown and, on
// the electronic invoice, the CAE barcode drawn as bars and its reason of 121 characters; a
// delivery note and a letter-B invoice name their kind, and the B invoice shows the VAT its prices
// contain under a heading of its own, without a VAT line. With TRAMVALE_PAGINAS_PDF naming a folder
// the pages are left there as pictures to look at.
TEST_F(Pdf, LosComprobantesDeDemostracionMuestranTodosSusGrupos) {
    if (!PaginaPdf::disponible() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado: no se puede mirar la página";
    const QString motivo = QStringLiteral(
        "Comprobante autorizado con observaciones: el domicilio fiscal declarado no coincide con el que "
        "consta en el padrón de IVA");
    // Guards the sample text: the checks of a first and a second line further down rely on a
    // reason this long.
    ASSERT_EQ(motivo.size(), 121);
    ejecutar(QStringLiteral("INSERT INTO motivos_factura_electronica (Codigo, Descripcion) VALUES ('R7', %1)")
                 .arg(platform::db::SqlQuote::text(motivo)));
    // The order of the rows matters. "remito" takes the same voucher as "X", already printed by
    // then, so its SQL turns it into type 11 and clears the printed mark; placed earlier, it would
    // leave "X" without an invoice to print.
    const struct {
        const char *nombre, *letra;
        int numero, sucursal;
        bool electronica;
        const char *cambios;  // SQL on the voucher, %1 its NroInterno
        QStringList textos;   // what the page reads, blanks and line ends as one blank
        QStringList ausentes;
    } casos[] = {
        {"A", "A", 123, 2, false, "", {"FACTURA A", "IVA: ", "Desglose de IVA"}, {"IVA contenido"}},
        {"B",
         "B",
         45,
         3,
         false,
         "",
         {"FACTURA B", "IVA contenido en los precios", "IVA 21,00"},
         {"IVA: 0,00", "Neto:"}},
        {"X", "X", 10, 2, false, "", {"FACTURA X", "DOCUMENTO NO VÁLIDO COMO FACTURA"}, {"IVA"}},
        {"E",
         "E",
         7,
         3,
         true,
         "UPDATE Facturas SET cod_rece = 'R7' WHERE NroInterno = %1",
         {"FACTURA E", QStringLiteral("Motivo: ") + motivo},
         {}},
        {"remito",
         "X",
         10,
         2,
         false,
         "UPDATE Facturas SET Tipo = 11, YaSeImprimio = 'N' WHERE NroInterno = %1",
         {"REMITO X"},
         {"FACTURA X"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = QStringLiteral("comprobante_%1").arg(QLatin1String(c.nombre));
        QString pdf;
        sesion.SucursalActual = c.sucursal;
        sesion.ArmarFiltroEmpresaSucursal();
        // Looked up after the branch is set and before the row's SQL changes the voucher, whose
        // internal number is then used for both the change and the print.
        const int nro = nroInterno(QLatin1String(c.letra), c.numero);
        ASSERT_GT(nro, 0);
        if (*c.cambios) ejecutar(QString::fromLatin1(c.cambios).arg(nro));
        {
            testsupport::ImpresorasPdf servicio(programa.path());
            ParametrosImpresion p;
            p.automatico = true;
            p.impresora = QStringLiteral("PDF");
            p.letra = QLatin1String(c.letra);
            p.nroInterno = nro;
            p.electronica = c.electronica;
            p.cantidadCopias = QStringLiteral("1");
            p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = %1 ").arg(c.sucursal);
            CorridaImpresion().Ejecutar(p);
            // The path is copied out before servicio is destroyed. With no file made, value(0)
            // gives an empty string instead of failing on the index, and the null page below
            // reports it.
            pdf = servicio.archivos().value(0);
        }
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
        const QImage pagina = PaginaPdf::leer(pdf);
        ASSERT_FALSE(pagina.isNull());
        const QString carpeta = qEnvironmentVariable("TRAMVALE_PAGINAS_PDF");
        // QImage does not create folders, so the one named must already exist.
        if (!carpeta.isEmpty()) pagina.save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));

        // A reason broken over two lines reads as one string once line ends become blanks, so it
        // can be searched whole.
        const QString texto = testsupport::ImpresorasPdf::texto(pdf).simplified();
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        for (const QString &t : c.ausentes)
            EXPECT_FALSE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();

        const bool interno = QLatin1String(c.letra) == QLatin1String("X");  // two copies, each on half a page
        for (int copia = 0; copia < (interno ? 2 : 1); ++copia) {
            // The sheet is 16838 twips high, so the second copy starts at 8419 and its checks are
            // those of the first moved down by that much.
            const int y0 = copia * 16838 / 2;
            // The headings of a half-page copy are at 2490, those of a full page at 4490; for the
            // second copy, 8419 + 2490 = 10909. The first item line is 240 below.
            const int titulos = y0 + (interno ? 2250 : 4250) + 240;
            EXPECT_TRUE(hayTinta(pagina, 700, y0 + 600, 4000, 400)) << "the issuer's name, copy " << copia;
            EXPECT_TRUE(hayTinta(pagina, 6700, y0 + 600, 2000, 300)) << "the kind of voucher, copy " << copia;
            EXPECT_TRUE(hayTinta(pagina, 9900, y0 + 600, 1000, 250))
                << "ORIGINAL or DUPLICADO, copy " << copia;
            EXPECT_TRUE(hayTinta(pagina, 700, titulos, 9800, 240)) << "the item headings";
            EXPECT_TRUE(hayTinta(pagina, 700, titulos + 240, 9800, 240)) << "the first item line";
            EXPECT_TRUE(hayTinta(pagina, 700, y0 + (interno ? 6800 : 12750), 3000, 200))
                << "the amount in words";
        }
        if (!interno) {
            EXPECT_TRUE(hayTinta(pagina, 6700, 1900, 3000, 700)) << "CUIT, gross income, start";
            // Compares ink with the letter, so it checks both ways: A and E must show the line and
            // B must not.
            EXPECT_EQ(hayTinta(pagina, 7900, 13480, 2200, 100), QLatin1String(c.letra) != QLatin1String("B"))
                << "the VAT line beside the totals";
        }
        // On an X sheet this place falls inside the second copy and has to be blank.
        EXPECT_EQ(hayTinta(pagina, 700, 13300, 3000, 200), !interno) << "the VAT breakdown's heading";
        if (!interno) {
            // The same places must be blank on A and B, which are printed with electronica off.
            EXPECT_EQ(hayTinta(pagina, 700, 15550, 4000, 400), c.electronica) << "the CAE barcode";
            // The reason in two lines above the CAE, the second below the first.
            EXPECT_EQ(hayTinta(pagina, 700, 14700, 4000, 180), c.electronica) << "the reason's first line";
            EXPECT_EQ(hayTinta(pagina, 700, 14980, 2000, 180), c.electronica) << "the reason's second line";
        }
        // Nothing within 6 mm of the sheet's edges.
        constexpr int kBorde = 340;
        // 340 twips are 340 / 1440 of an inch, just under 6 mm. The bottom strip therefore starts
        // at 16498 and the right one at 11566.
        EXPECT_FALSE(hayTinta(pagina, 0, 0, 11906, kBorde)) << "top edge";
        EXPECT_FALSE(hayTinta(pagina, 0, 16838 - kBorde, 11906, kBorde)) << "bottom edge";
        EXPECT_FALSE(hayTinta(pagina, 0, 0, kBorde, 16838)) << "left edge";
        EXPECT_FALSE(hayTinta(pagina, 11906 - kBorde, 0, kBorde, 16838)) << "right edge";
    }
}

}  // namespace
