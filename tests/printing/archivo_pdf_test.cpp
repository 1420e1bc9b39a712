// Printing to files on a machine without printers: the "PDF" printer of the printer list writes one
// file per voucher into the folder this machine names, and the preview's print dialog can send the
// pages to a PDF file. A voucher is marked printed only when its file was written.
#include "ImpresionFixture.h"

#include "common/mMainTramvaleInterfaz.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "printing/ImpresorasPorLetra.h"
#include "session/mMainTramvaleIni.h"
#include "support/Captura.h"
#include "support/ImpresorasPdf.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>

using namespace impresiontest;

namespace {

// Replaces the recording printers of ImpresionTest with the program's own list, so that runs
// through the "PDF" printer leave real files to inspect. Tests that print a single voucher mostly
// use invoice A 123, found again by its NroInterno.
class ArchivoPdf : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        // The program's own printers: what is installed, and the "PDF" printer.
        platform::printer::setImpresoras(nullptr);
        // Needs the connection that the base SetUp opened. The number belongs to the Jet copy, so
        // it must not be used after the session moves to another database.
        m_nro = nroInterno(QStringLiteral("A"), 123);
    }

    ParametrosImpresion parametros(const QString &impresora, int copias = 1) const {
        return parametrosDe(m_nro, QStringLiteral("A"), impresora, copias);
    }
    // Picks one voucher by its NroInterno with automatico set, where porRango fills in a range of
    // numbers instead. It is static and takes the number and letter, so a derived fixture can
    // print vouchers other than m_nro.
    static ParametrosImpresion parametrosDe(std::int32_t nro, const QString &letra, const QString &impresora,
                                            int copias = 1) {
        ParametrosImpresion p;
        p.automatico = true;
        p.impresora = impresora;
        p.letra = letra;
        p.nroInterno = nro;
        p.cantidadCopias = QString::number(copias);
        p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
        return p;
    }
    // Reads the mark from the database itself. A missing row gives an empty string, which equals
    // neither "S" nor "N", so a wrong number cannot pass as an unmarked voucher.
    QString impreso(std::int32_t nro) {
        return consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(nro))
            .toString();
    }
    QString impreso() {
        return consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(m_nro))
            .toString();
    }
    static bool hayPdfToText() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    std::int32_t m_nro = 0;
};

TEST_F(ArchivoPdf, ThePdfPrinterWritesTheVoucherFileIntoTheFolderThisMachineNames) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    testsupport::TempDir otra;
    // The case without a key has to come first: the loop writes the key only when clave is not
    // empty and nothing removes it afterwards, so a later case would still see the folder of the
    // one before.
    const struct {
        const char *caso;
        QString clave;  // PC_CarpetaPDF; empty: no key
        QString carpeta;
    } casos[] = {
        {"no key: Comprobantes in the program folder", {}, programa.file(QStringLiteral("Comprobantes"))},
        {"a folder name, in the program folder", QStringLiteral("Facturas impresas"),
         programa.file(QStringLiteral("Facturas impresas"))},
        {"an absolute path", otra.file(QStringLiteral("pdf")), otra.file(QStringLiteral("pdf"))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous pass left the invoice marked "S". Without this reset the run would ask
        // whether to print it again, and the check that no dialog was shown would fail.
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE NroInterno = %1").arg(m_nro));
        dialogos.clear();
        if (!c.clave.isEmpty())
            mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf, c.clave);
        CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(platform::printer::kImpresoraPdf, 2));
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
        // The name joins the voucher type, letter, point of sale in four digits, number in eight,
        // company and branch: invoice A 1-123 of company 1, branch 2 becomes
        // FV-A-0001-00000123-E1-S2.
        const QString pdf = QDir(c.carpeta).filePath(QStringLiteral("FV-A-0001-00000123-E1-S2.pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        // Pages are divided by form feeds. When the last page ends with one too, the split leaves
        // an empty piece after it, which SkipEmptyParts drops, so two copies count as 2 and not 3.
        const QStringList paginas =
            testsupport::ImpresorasPdf::texto(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(paginas.size(), 2) << "two copies, each a page of the one file";
        for (const QString &pagina : paginas) EXPECT_TRUE(pagina.contains(QStringLiteral("00000123")));
        EXPECT_EQ(impreso(), "S");
        // Hidden files are listed as well, so a leftover whose name starts with a dot would also
        // raise the count above one.
        EXPECT_TRUE(QDir(c.carpeta).entryList(QDir::Files | QDir::Hidden).size() == 1)
            << "no temporary file left beside it";
    }
}

TEST_F(ArchivoPdf, AFileThatCannotBeWrittenIsSaidWithItsPathAndReasonAndTheVoucherStaysUnmarked) {
    // A plain file where the folder should be: the folder cannot be made.
    QFile estorbo(programa.file(QStringLiteral("ocupado")));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    // The relative key is taken from the program folder, so the run has to make "pdf" inside
    // "ocupado", which is a file. The message is expected to carry the full path of the voucher's
    // file, not just the key.
    mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf, QStringLiteral("ocupado/pdf"));
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(platform::printer::kImpresoraPdf));
    const QString ruta = programa.file(QStringLiteral("ocupado/pdf/FV-A-0001-00000123-E1-S2.pdf"));
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    const QString mensaje = dialogos.shown()[0].text;
    EXPECT_TRUE(mensaje.contains(ruta)) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("no es una carpeta"))) << mensaje.toStdString();
    EXPECT_EQ(impreso(), "N");

    // A folder the user may not write in (root may write anywhere, so only as another user).
    if (::geteuid() != 0) {
        dialogos.clear();
        const QString cerrada = programa.file(QStringLiteral("cerrada"));
        ASSERT_TRUE(QDir().mkpath(cerrada));
        // The folder can be read and entered but not written in. It already exists, so this time
        // the failure comes from creating the file and not from making the folder.
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::ExeOwner);
        mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf, cerrada);
        CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(platform::printer::kImpresoraPdf));
        // Write permission returns before the checks, because a failing ASSERT leaves the test at
        // once and would otherwise leave the folder closed.
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(
            dialogos.shown()[0].text.contains(cerrada + QStringLiteral("/FV-A-0001-00000123-E1-S2.pdf")));
        EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("no hay permiso")))
            << dialogos.shown()[0].text.toStdString();
        EXPECT_EQ(impreso(), "N");
    }
}

TEST_F(ArchivoPdf, ThePreviewPrintsToTheFileItsPrintDialogWasSetTo) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    const QString pdf = programa.file(QStringLiteral("factura vista.pdf"));
    // Answers are queued before Ejecutar, which uses them while it runs. True makes the preview
    // print, and that opens the print dialog, whose answer here accepts with no printer name and a
    // file path.
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, {}, 1, pdf});
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
    ASSERT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown()[0].kind, "preview");
    EXPECT_EQ(dialogos.shown()[1].kind, "printer");
    // The dialog offers the voucher's own file, where the "PDF" printer would write it.
    const QString propuesto = programa.file(QStringLiteral("Comprobantes/FV-A-0001-00000123-E1-S2.pdf"));
    // Both dialogs must propose the same path, although the file is then written to another one:
    // the proposal comes from the voucher and the folder setting, not from the user's choice.
    EXPECT_EQ(dialogos.shown()[0].proposedFile, propuesto);
    EXPECT_EQ(dialogos.shown()[1].proposedFile, propuesto);
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList paginas =
        testsupport::ImpresorasPdf::texto(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("00000123"))) << paginas[0].toStdString();
    EXPECT_EQ(impreso(), "S");
}

// On a new installation the folder of PDF files is not there until the "PDF" printer writes in it:
// the file the preview's print dialog offers in it is written all the same. Wherever the preview's
// print went, the status bar says so, in place of what it said of an earlier print.
TEST_F(ArchivoPdf, ThePreviewsPrintIsToldInTheStatusBarAndItsOfferedFileIsWritten) {
    const QString carpeta = programa.file(QStringLiteral("Comprobantes"));
    const QString propuesto = QDir(carpeta).filePath(QStringLiteral("FV-A-0001-00000123-E1-S2.pdf"));
    const struct {
        const char *caso;
        platform::ScriptedDialogService::PrinterAnswer dialogo;
        QString barra;
    } casos[] = {
        {"the file offered",
         {true, {}, 1, propuesto},
         "Se guardó 1 comprobante en PDF en el archivo " + propuesto + "."},
        {"the \"PDF\" printer",
         {true, platform::printer::kImpresoraPdf, 1, {}},
         "Se guardó 1 comprobante en PDF en la carpeta " + carpeta + "."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each pass must start without the folder, and the first pass creates it. If it stayed,
        // the second could find the first one's file and pass without writing anything.
        QDir(carpeta).removeRecursively();
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE NroInterno = %1").arg(m_nro));
        dialogos.clear();
        dialogos.answerPreview(true);
        dialogos.answerPrinter(c.dialogo);
        // The list starts with the text of an earlier print. If the run said nothing, last() would
        // still return this message and the comparison would fail.
        QStringList barra{QStringLiteral("No se imprimió: impresora 'Oficina', no acepta trabajos.")};
        mMainTramvale::EstablecerBarraEstado([&](int, const QString &texto) { barra << texto; });
        CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
        // The callback holds a reference to barra, which ends with this pass of the loop, so it is
        // removed before that. Only the run itself is recorded.
        mMainTramvale::EstablecerBarraEstado(nullptr);
        EXPECT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(barra.last(), c.barra);
        EXPECT_EQ(impreso(), "S");
        // One path serves both cases, since the "PDF" printer gives the voucher the same name in
        // the same folder that the dialog offered.
        QFile pdf(propuesto);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // A PDF ends with the %%EOF marker, perhaps followed by a line break, which trimmed()
        // removes. A file cut short would lack it.
        EXPECT_TRUE(pdf.readAll().trimmed().endsWith("%%EOF")) << "written whole";
        testsupport::GuardarImpreso(propuesto, QStringLiteral("vista_previa_archivo"));
    }
}

// The file offered names the first voucher and the last; the copies of one voucher name it once.
TEST_F(ArchivoPdf, APreviewOfSeveralVouchersOffersTheFileOfTheFirstToTheLast) {
    // Numbers 121 to 123 with 2 copies make six documents, yet the name still runs from 121 to
    // 123. Number 123 alone with 2 copies makes two documents of one voucher, so the name has no "
    // a " part.
    const struct {
        int desde, hasta;
        int copias;  // the letter's copies: a document of each voucher for each
        const char *archivo;
    } casos[] = {
        {121, 123, 1, "FV-A-0001-00000121-E1-S2 a FV-A-0001-00000123-E1-S2.pdf"},
        {121, 123, 2, "FV-A-0001-00000121-E1-S2 a FV-A-0001-00000123-E1-S2.pdf"},
        {123, 123, 2, "FV-A-0001-00000123-E1-S2.pdf"},
        {122, 123, 2, "FV-A-0001-00000122-E1-S2 a FV-A-0001-00000123-E1-S2.pdf"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.archivo + (" x" + std::to_string(c.copias)));
        // Resets the letter's invoices as a whole and not just the range, because the count at the
        // end of the pass covers them all and expects 0.
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        // False closes the preview without printing, so exactly one dialog is expected; a print
        // dialog would make it two.
        dialogos.answerPreview(false);
        ParametrosImpresion p = porRango(kVistaPrevia, QStringLiteral("A"), c.desde, c.hasta);
        p.cantidadCopias = QString::number(c.copias);
        CorridaImpresion(gruposDePrueba()).Ejecutar(p);
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown()[0].proposedFile,
                  programa.file(QStringLiteral("Comprobantes/") + QString::fromUtf8(c.archivo)));
        EXPECT_EQ(contar(QStringLiteral(
                      "SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND YaSeImprimio = 'S'")),
                  0)
            << "closed without printing, nothing is marked";
    }
}

TEST_F(ArchivoPdf, APreviewPrintedToAFileThatCannotBeWrittenNamesItAndMarksNothing) {
    const QString pdf = programa.file(QStringLiteral("no existe/factura.pdf"));
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, {}, 1, pdf});
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
    // The three are the preview, the print dialog and then the error message, which is why the
    // text is read at index 2. Unlike the offered folder, one the user typed is not created.
    ASSERT_EQ(dialogos.shown().size(), 3u) << dialogos.texts().join(" | ").toStdString();
    const QString mensaje = dialogos.shown()[2].text;
    EXPECT_TRUE(mensaje.contains(pdf)) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("no existe"))) << mensaje.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(impreso(), "N");

    // Cancelling the print dialog goes back to the preview; closed then, nothing is printed or marked.
    dialogos.clear();
    dialogos.answerPreview(true);
    dialogos.answerPrinter({false, {}, 1, {}});
    // The cancelled print dialog brings the preview back, and that second preview uses up this
    // answer. The third dialog shown is therefore a preview and not a message.
    dialogos.answerPreview(false);
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
    ASSERT_EQ(dialogos.shown().size(), 3u);
    EXPECT_EQ(dialogos.shown()[2].kind, "preview");
    EXPECT_EQ(impreso(), "N");
}

TEST_F(ArchivoPdf, ThePdfPrinterStandsInThePrinterListBesideThePreview) {
    const QStringList instaladas = platform::printer::Impresoras().instaladas();
    // Exactly one entry, and the last, so it follows whatever printers the machine has, even none.
    // It can then be chosen as the current printer by that name.
    EXPECT_EQ(instaladas.count(platform::printer::kImpresoraPdf), 1);
    EXPECT_EQ(instaladas.last(), platform::printer::kImpresoraPdf);
    QString elegida = platform::printer::kImpresoraPdf;
    mABM::SeleccionarImpresora(elegida);
    EXPECT_EQ(mABM::ImpresoraActual(), platform::printer::kImpresoraPdf);
}

// The demo's invoice and credit note X 0009-00009001 of Casa Central, on the Jet file and on the
// MySQL server.
class ArchivoPdfBases : public ArchivoPdf, public ::testing::WithParamInterface<bool> {
protected:
    // The base SetUp opens the Jet copy first, and usarMySql then swaps the session to the server
    // when the parameter is true. The reset comes last so that it reaches the database under test;
    // it covers the invoice and the credit note, which share letter and number.
    void SetUp() override {
        ArchivoPdf::SetUp();
        if (GetParam() && !usarMySql()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        ejecutar(QStringLiteral(
            "UPDATE Facturas SET YaSeImprimio = 'N' WHERE Letra = 'X' AND Boca = 9 AND Numero = 9001"));
    }
    // Tipo tells the two vouchers apart: 1 is the invoice and 3 the credit note. No match gives 0,
    // which the callers rule out with ASSERT_GT before printing.
    std::int32_t nroDe(int tipo) {
        return consultar(QStringLiteral("SELECT NroInterno FROM Facturas WHERE Tipo = %1 AND Letra = 'X' AND "
                                        "Boca = 9 AND Numero = 9001 AND Empresa = 1 AND Sucursal = 2")
                             .arg(tipo))
            .toInt();
    }
    // Runs without gruposDePrueba, whose few fields include no voucher title, while the tests look
    // for "FACTURA" and "NOTA DE CREDITO" in the file.
    void imprimir(std::int32_t nro) {
        CorridaImpresion().Ejecutar(parametrosDe(nro, QStringLiteral("X"), platform::printer::kImpresoraPdf));
    }
    QString carpeta() const { return programa.file(QStringLiteral("Comprobantes")); }
    // Sorting by name gives a fixed order, FV before NC, so the result can be compared with a
    // literal list.
    QStringList archivos() const { return QDir(carpeta()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_P(ArchivoPdfBases, AnInvoiceAndACreditNoteOfOneNumberLeaveAFileEachAndPrintingAgainReplacesItsOwn) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    const std::int32_t factura = nroDe(1), credito = nroDe(3);
    ASSERT_GT(factura, 0);
    ASSERT_GT(credito, 0);
    imprimir(factura);
    imprimir(credito);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    const QString deFactura = QStringLiteral("FV-X-0009-00009001-E1-S2.pdf");
    const QString deCredito = QStringLiteral("NC-X-0009-00009001-E1-S2.pdf");
    ASSERT_EQ(archivos(), (QStringList{deFactura, deCredito}));
    EXPECT_TRUE(testsupport::ImpresorasPdf::texto(QDir(carpeta()).filePath(deFactura)).contains("FACTURA"));
    EXPECT_TRUE(
        testsupport::ImpresorasPdf::texto(QDir(carpeta()).filePath(deCredito)).contains("NOTA DE CREDITO"));
    EXPECT_EQ(impreso(factura), "S");
    EXPECT_EQ(impreso(credito), "S");

    // Printed again, the invoice's own file is replaced and the credit note's stays as it was.
    QFile marca(QDir(carpeta()).filePath(deFactura));
    // Overwrites the invoice's file with a dummy text. Unless the second run really replaces it,
    // the later search for 00009001 fails.
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marca.write("viejo");
    marca.close();
    // Time and bytes are both kept: equal bytes alone would not reveal a credit note file that was
    // written again with the same content.
    const QDateTime antes = QFileInfo(QDir(carpeta()).filePath(deCredito)).lastModified();
    const QByteArray credito0 = [&] {
        QFile f(QDir(carpeta()).filePath(deCredito));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The first run marked the invoice "S", so the second asks for confirmation. The answer must
    // be queued before it starts.
    dialogos.answer(platform::MsgAnswer::Yes);  // it was printed before
    imprimir(factura);
    EXPECT_EQ(archivos(), (QStringList{deFactura, deCredito}));
    EXPECT_TRUE(testsupport::ImpresorasPdf::texto(QDir(carpeta()).filePath(deFactura)).contains("00009001"));
    QFile f(QDir(carpeta()).filePath(deCredito));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), credito0);
    EXPECT_EQ(QFileInfo(f).lastModified(), antes);
}

TEST_P(ArchivoPdfBases, AVoucherWhoseLinesDoNotFitLeavesNoFileAndStaysUnmarked) {
    const std::int32_t factura = nroDe(1);
    ASSERT_GT(factura, 0);
    // The demo's own lines go first, so the invoice has exactly the 60 inserted below, more than
    // its layout can hold.
    ejecutar(QStringLiteral("DELETE FROM Facturas_Articulos WHERE NroInterno = %1").arg(factura));
    for (int i = 1; i <= 60; ++i)
        ejecutar(
            QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, "
                           "Cantidad, PRECIO, Descuento, Importe, Alic_IVA, GNE) VALUES (%1, 1, 0, "
                           "'Yerba %2', 1, 100, 0, 100, 0, 'N')")
                .arg(factura)
                .arg(i));
    imprimir(factura);
    // The run has to leave nothing at all, not even a file with the lines that did fit, and hidden
    // leftovers count too.
    EXPECT_TRUE(archivos().isEmpty()) << archivos().join(' ').toStdString();
    EXPECT_EQ(impreso(factura), "N");
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("F/V X-0009-00009001 tiene ")))
        << dialogos.shown()[0].text.toStdString();
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("no se imprimió ni se marcó como impreso")));
}

// The suffix function names the runs: false becomes "Jet" and true "MySql", so a failure shows its
// base instead of an index.
INSTANTIATE_TEST_SUITE_P(Bases, ArchivoPdfBases, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "MySql" : "Jet"; });

}  // namespace
