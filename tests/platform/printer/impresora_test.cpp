/*
 * Checks the rules printers share: drawing opens a document, endDoc closes it, and terminar
 * delivers what was still waiting. A recording printer comes first, its log compared line by line;
 * then come the Qt printers, for one PDF file, a preview, a folder of PDF files and a server
 * queue. Positions and sizes are in twips, 1440 to the inch and 20 to the point. The last tests
 * cover the recorded printers service and the loading of pictures.
 */
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/printer/ImpresoraGrabadora.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "platform/printer/MedidaTexto.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using namespace platform::printer;

namespace {

Fuente courier(double tamano, bool negrita = false) {
    Fuente f;
    f.nombre = QStringLiteral("Courier New");
    f.tamano = tamano;
    f.negrita = negrita;
    return f;
}

// A failed ASSERT returns from this helper only; the test that called it goes on.
void escribir(const QString &ruta, const QByteArray &bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

Fuente barras24() {
    Fuente barras;
    barras.nombre = kFuente2de5;
    barras.tamano = 24;  // 480 twips: a narrow element is 16 twips
    return barras;
}

// A picture of that size, white: a new image's pixels are not set until it is filled.
QImage blanca(int ancho, int alto) {
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

// Counts the page objects in the raw bytes of the PDF. The character after "/Page" is part of the
// search, so the "/Type /Pages" node that groups them is not counted.
int paginasDelPdf(const QByteArray &pdf) {
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/");
}

}  // namespace

TEST(Impresora, PrintKeepsTheLineAndPrintLineGoesToTheStartOfTheNext) {
    ImpresoraGrabadora p;
    p.setFuente(courier(10));
    p.setCurrentX(900);
    p.setCurrentY(2700);
    p.print(QStringLiteral("Nº "));
    const double ancho = p.textWidth(QStringLiteral("Nº "));
    // print leaves the position at the end of its text, on the same line, so the next text
    // continues from there.
    EXPECT_DOUBLE_EQ(p.currentX(), 900 + ancho);
    EXPECT_DOUBLE_EQ(p.currentY(), 2700);
    p.printLine(QStringLiteral("0001"));
    // The next line starts at 0, not at the 900 where this one began.
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 2700 + p.textHeight());
    p.printLine(QString());  // an empty line draws nothing but still moves down
    EXPECT_DOUBLE_EQ(p.currentY(), 2700 + 2 * p.textHeight());
    ASSERT_EQ(p.endDoc(), Entrega::Impreso);
    ASSERT_EQ(p.documentos().size(), 1u);
    const auto &trazos = p.documentos()[0].paginas.at(0).trazos;
    // Three calls to print gave two strokes, as the empty line leaves none.
    ASSERT_EQ(trazos.size(), 2u);
    EXPECT_EQ(trazos[1].texto, "0001");
    EXPECT_DOUBLE_EQ(trazos[1].x, 900 + ancho);
}

TEST(Impresora, ADocumentStartsWithTheFirstThingDrawnAndEndingTwiceGivesNoSecondJob) {
    ImpresoraGrabadora p;
    EXPECT_EQ(p.endDoc(), Entrega::Nada) << "nothing printed: no job";
    p.setNombreTrabajo(QStringLiteral("F/V A-0001-00000123"));
    ASSERT_TRUE(p.setCopias(3));
    p.setFuente(courier(9, true));
    p.setCurrentX(100);
    p.setCurrentY(200);
    p.printLine(QStringLiteral("Total"));
    // The new page starts at 0,0 with the font still in force: the log below has "segunda" there
    // in the same bold Courier New.
    p.newPage();
    p.print(QStringLiteral("segunda"));
    p.setNombreTrabajo(QStringLiteral("otro"));  // named at the start, kept to the end
    EXPECT_EQ(p.endDoc(), Entrega::Impreso);
    // The first endDoc closed the document and nothing has been drawn since, so there is no job to
    // send.
    EXPECT_EQ(p.endDoc(), Entrega::Nada);
    EXPECT_EQ(p.lineas(), (QStringList{"documento \"F/V A-0001-00000123\" copias 3", "pagina 1",
                                       "texto 100,200 \"Courier New\" 9 negrita \"Total\"", "pagina 2",
                                       "texto 0,0 \"Courier New\" 9 negrita \"segunda\"", "fin"}));
}

TEST(Impresora, APrinterThatMakesNoCopiesRefusesTheCountAndKeepsOne) {
    ImpresoraGrabadora::Opciones o;
    o.aceptaCopias = false;
    ImpresoraGrabadora p(o);
    // The false return tells the caller that the printer will not make the copies; the count stays
    // at 1 rather than at the 3 asked for.
    EXPECT_FALSE(p.setCopias(3));
    EXPECT_EQ(p.copias(), 1);
    EXPECT_TRUE(p.setCopias(1)) << "one copy is every printer's own";
}

TEST(Impresora, PicturesTakeTheirOwnSizeByTheirResolutionOrTheRectangle) {
    Imagen logo{blanca(300, 150), QStringLiteral("logo.png")};
    // Qt keeps the resolution in dots per metre: 300 / 0.0254 rounds to 11811. At 300 dots per
    // inch, 300 x 150 pixels are 1 x 0.5 inches, the 1440x720 twips expected below.
    logo.imagen.setDotsPerMeterX(qRound(300 / 0.0254));
    logo.imagen.setDotsPerMeterY(qRound(300 / 0.0254));
    ImpresoraGrabadora p;
    p.paintPicture(logo, 500, 600);
    // Given a width and a height, here an A4 sheet in twips, the picture fills that rectangle and
    // its resolution no longer counts.
    p.paintPicture(logo, 0, 0, 11906, 16838);
    p.endDoc();
    // The first two lines of the log are the document and its page, so the pictures start at index
    // 2.
    EXPECT_EQ(p.lineas().mid(2, 2),
              (QStringList{"imagen 500,600 1440x720 \"logo.png\"", "imagen 0,0 11906x16838 \"logo.png\""}));
}

TEST(Impresora, ColouredTextsSayTheirColourAndFontStylesAreListed) {
    ImpresoraGrabadora p;
    Fuente f = courier(8);
    f.cursiva = f.subrayada = f.tachada = true;
    p.setFuente(f);
    p.setForeColor(Qt::red);
    p.print(QStringLiteral("x"));
    p.endDoc();
    // The colour is written because it was set to red; the texts of the earlier tests, with no
    // colour set, carry none.
    EXPECT_EQ(p.lineas().at(2), "texto 0,0 \"Courier New\" 8 cursiva subrayada tachada color #ff0000 \"x\"");
}

TEST(MedidaTexto, TextsAreMeasuredInTwipsWithTheFontsMetrics) {
    // A wide range on purpose: 10 points are 200 twips, and a Courier New character takes about
    // 0.6 of that, some 120.
    const double uno = MedidaTexto::ancho(courier(10), QStringLiteral("0"));
    EXPECT_GT(uno, 60) << "a 10-point character is about a tenth of an inch";
    EXPECT_LT(uno, 160);
    EXPECT_NEAR(MedidaTexto::ancho(courier(10), QStringLiteral("00000000")), 8 * uno, 1)
        << "Courier New is monospaced";
    // Double the size must give double the width, within a twip, so widths may not be rounded to
    // whole pixels on the way.
    EXPECT_NEAR(MedidaTexto::ancho(courier(20), QStringLiteral("0")), 2 * uno, 1);
    EXPECT_GT(MedidaTexto::alto(courier(10)), 180);
    EXPECT_EQ(MedidaTexto::ancho(courier(10), QString()), 0);
}

TEST(MedidaTexto, TheBarcodeFontMeasuresItsBarsAndSpaces) {
    const Fuente barras = barras24();
    const struct {
        const char *texto;
        // In twips: 0 and 2 are narrow elements of 16, 1 and 3 wide ones of 48, three times as
        // much. "0123" adds up to 16 + 48 + 16 + 48 = 128. A character that is no element adds
        // nothing, so "0x1" is 16 + 48 = 64.
        double ancho;
    } casos[] = {{"0", 16}, {"2", 16}, {"1", 48}, {"3", 48}, {"0123", 128}, {"0x1", 64}, {"", 0}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(MedidaTexto::ancho(barras, QString::fromLatin1(c.texto)), c.ancho) << c.texto;
    // The bars are as tall as the font size, 24 points x 20 = 480 twips, with no extra room for a
    // line.
    EXPECT_DOUBLE_EQ(MedidaTexto::alto(barras), 480);
}

TEST(ImpresoraQt, APdfFileGetsEveryDocumentAsPagesWhenThePrinterIsFinished) {
    testsupport::TempDir dir;
    const QString ruta = dir.file(QStringLiteral("comprobantes.pdf"));
    // Earlier content in the file shows below that nothing touches it before terminar.
    escribir(ruta, "anterior");
    auto pdf = ImpresoraQt::ArchivoPdf(ruta);
    EXPECT_DOUBLE_EQ(pdf->altoHoja(), 16838) << "an A4 sheet, printable to its edges";
    EXPECT_FALSE(pdf->setCopias(2)) << "copies of a file are printed one after another";
    const Fuente barras = barras24();
    for (const char *nombre : {"F/V A-0001-00000001", "F/V A-0001-00000002"}) {
        pdf->setNombreTrabajo(QString::fromLatin1(nombre));
        pdf->setFuente(courier(10));
        pdf->setCurrentX(900);
        pdf->setCurrentY(900);
        pdf->printLine(QString::fromLatin1(nombre));
        pdf->setFuente(barras);
        pdf->printLine(QStringLiteral("0011203120"));
        // Impreso here means the document was taken into the file being built, not that the file
        // is on disk.
        EXPECT_EQ(pdf->endDoc(), Entrega::Impreso);
    }
    // With no document open, newPage starts one and then moves on, which gives two blank pages.
    // With the single page of each invoice that makes the 4 counted at the end.
    pdf->newPage();
    pdf->endDoc();
    QFile leido(ruta);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), "anterior") << "the file is written whole when finished";
    leido.close();
    // terminar writes the file. Its result only says whether a user printed from a preview, so for
    // a file it is false even when all went well.
    EXPECT_FALSE(pdf->terminar());
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QByteArray bytes = leido.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(paginasDelPdf(bytes), 4) << bytes.left(2000).toStdString();
}

TEST(ImpresoraQt, ThePreviewShowsEveryDocumentWhenFinishedAndSaysWhetherTheUserPrinted) {
    platform::ScriptedDialogService dialogos;
    testsupport::TempDir dir;
    const QString archivo = dir.file(QStringLiteral("vista.pdf"));
    // The order matters: the round without printing goes first, because the file left by the other
    // round would make its check that no file exists fail.
    for (const bool imprimio : {false, true}) {
        // Drops the dialogs of the earlier round, so the counts below start from zero.
        dialogos.clear();
        auto vista = ImpresoraQt::VistaPrevia(QStringLiteral("Vista Previa"));
        EXPECT_FALSE(vista->setCopias(2));
        for (int i = 0; i < 2; ++i) {
            vista->print(QStringLiteral("hoja"));
            EXPECT_EQ(vista->endDoc(), Entrega::Pendiente);
        }
        EXPECT_TRUE(dialogos.shown().empty()) << "nothing is shown before the last document";
        // The answers are set beforehand because terminar itself opens the preview and, if the
        // user prints, the print dialog after it.
        dialogos.answerPreview(imprimio);
        // Printing from the preview goes where its print dialog was set: here a PDF file.
        if (imprimio) dialogos.answerPrinter({true, {}, 1, archivo});
        EXPECT_EQ(vista->terminar(), imprimio);
        // The preview alone, or the preview followed by the print dialog.
        ASSERT_EQ(dialogos.shown().size(), imprimio ? 2u : 1u);
        EXPECT_EQ(dialogos.shown()[0].kind, "preview");
        EXPECT_EQ(dialogos.shown()[0].text, "Vista Previa");
        EXPECT_EQ(dialogos.previewPages(), 2);
        EXPECT_EQ(QFile::exists(archivo), imprimio);
    }
    QFile leido(archivo);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(paginasDelPdf(leido.readAll()), 2);
    // Hidden files are listed too, so a temporary file left beside the PDF would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vista.pdf"});
}

TEST(ImpresoraQt, TheFolderPrinterWritesEachDocumentToAFileOfItsOwnWithItsCopies) {
    testsupport::TempDir dir;
    const QString carpeta = dir.file(QStringLiteral("Comprobantes"));
    auto pdf = ImpresoraQt::CarpetaPdf(carpeta);
    // Unlike the single PDF file, this printer takes the count and repeats the pages inside the
    // file: one page at 3 copies gives the 3 pages counted below. The count holds for the second
    // document too.
    EXPECT_TRUE(pdf->setCopias(3));
    for (const char *nombre : {"A-0001-00000001", "B-0002-00000002"}) {
        pdf->setNombreTrabajo(QStringLiteral("F/V ") + QLatin1String(nombre));
        // The file name is given apart from the job name, whose "F/V " contains a slash and could
        // not serve as a file name.
        pdf->setNombreArchivo(QLatin1String(nombre));
        pdf->print(QLatin1String(nombre));
        EXPECT_EQ(pdf->endDoc(), Entrega::Impreso);
        // The test never makes this folder, so finding the file in it also shows that the printer
        // made it.
        QFile leido(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".pdf")));
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly)) << "written when the document ends";
        EXPECT_EQ(paginasDelPdf(leido.readAll()), 3);
    }
    EXPECT_FALSE(pdf->terminar());

    // A folder that cannot be made: error 75, naming the file and why.
    QFile estorbo(dir.file(QStringLiteral("archivo")));
    // A plain file stands where a folder is needed, which stops the folder from being made
    // whatever rights the test runs with.
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    auto bloqueada = ImpresoraQt::CarpetaPdf(dir.file(QStringLiteral("archivo/sub")));
    bloqueada->setNombreArchivo(QStringLiteral("A-0001-00000003"));
    bloqueada->print(QStringLiteral("x"));
    try {
        // Drawing raised no error; the folder is needed only now, when the document is written.
        bloqueada->endDoc();
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(dir.file(QStringLiteral("archivo/sub/A-0001-00000003.pdf"))))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("no es una carpeta")))
            << e.description().toStdString();
    }
}

// Whether a queue is on the print server is the server's answer when the job goes: a queue that is
// not there (or a server that is not reachable) takes nothing, with the reason. No name, and the
// names of the program's own printers that are no queue, open nothing.
TEST(ImpresoraQt, APrinterThatIsNotOnTheServerTakesNoJob) {
    auto impresora = Impresoras().abrir(QStringLiteral("No instalada en ninguna parte"));
    ASSERT_NE(impresora, nullptr);
    impresora->print(QStringLiteral("a"));
    try {
        impresora->endDoc();
        ADD_FAILURE() << "no refusal";
    } catch (const ServidorCups::ColaRechazada &e) {
        EXPECT_EQ(e.cola(), "No instalada en ninguna parte");
        // Only the mention of the print server is checked, because the rest of the reason depends
        // on whether the machine running the test has one that answers.
        EXPECT_TRUE(e.motivo().contains(QStringLiteral("servidor de impresión"))) << e.motivo().toStdString();
    }
    EXPECT_EQ(Impresoras().abrir(QString()), nullptr);
    EXPECT_EQ(Impresoras().abrir(QStringLiteral("Vista Previa")), nullptr);
}

TEST(ImpresorasGrabadas, ListsItsPrintersAndLogsWhatEachDelivered) {
    ImpresorasGrabadas servicio({QStringLiteral("Epson LX-300"), QStringLiteral("HP")}, QStringLiteral("HP"));
    // Building the service is enough to put it in force: Impresoras() now returns this same
    // object.
    EXPECT_EQ(&Impresoras(), &servicio);
    EXPECT_EQ(Impresoras().predeterminada(), "HP");
    // This service knows its own list, so an unlisted name is turned down on opening and not at
    // endDoc as with a server queue.
    EXPECT_EQ(Impresoras().abrir(QStringLiteral("Brother")), nullptr);
    auto epson = Impresoras().abrir(QStringLiteral("Epson LX-300"));
    ASSERT_NE(epson, nullptr);
    epson->print(QStringLiteral("a"));
    epson->endDoc();
    auto vista = Impresoras().abrirVistaPrevia(QStringLiteral("Vista Previa"));
    vista->print(QStringLiteral("b"));
    EXPECT_EQ(vista->endDoc(), Entrega::Pendiente);
    // No user printed from this preview, so finishing it gives false; the log still names it
    // beside the real printer.
    EXPECT_FALSE(vista->terminar());
    EXPECT_EQ(servicio.abiertas(), (QStringList{"Epson LX-300", "Vista Previa"}));
    EXPECT_EQ(servicio.registro().filter(QStringLiteral("impresora")),
              (QStringList{"impresora \"Epson LX-300\"", "impresora \"Vista Previa\""}));
}

TEST(CargarImagen, MissingFilesAndFilesThatAreNoPictureFail) {
    testsupport::TempDir dir;
    const QString texto = dir.file(QStringLiteral("no-es-imagen.bmp"));
    escribir(texto, "texto");
    const QString png = dir.file(QStringLiteral("logo.png"));
    ASSERT_TRUE(blanca(40, 20).save(png));
    const struct {
        QString ruta;
        // A missing file and an empty name give 53, file not found. A file that exists but holds
        // text gives 481, invalid picture: the content decides, not the .bmp ending.
        long error;
    } casos[] = {{dir.file(QStringLiteral("falta.bmp")), 53}, {QString(), 53}, {texto, 481}};
    for (const auto &c : casos) {
        try {
            CargarImagen(c.ruta);
            ADD_FAILURE() << "no error for " << c.ruta.toStdString();
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), c.error) << c.ruta.toStdString();
        }
    }
    const Imagen logo = CargarImagen(png);
    // Only the file name is kept, without its folder; it is what the recording printer writes in
    // its log for a picture.
    EXPECT_EQ(logo.origen, "logo.png");
    EXPECT_EQ(logo.imagen.width(), 40);
}
