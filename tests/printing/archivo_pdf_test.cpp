// Printing to files on a machine without printers: the "PDF" printer of the printer list writes one
// file per voucher into the folder this machine names, and the preview's print dialog can send the
// pages to a PDF file. A voucher is marked printed only when its file was written.
#include "ImpresionFixture.h"

#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "printing/ImpresorasPorLetra.h"
#include "session/mMainTramvaleIni.h"
#include "support/ImpresorasPdf.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>

using namespace impresiontest;

namespace {

class ArchivoPdf : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        // The program's own printers: what is installed, and the "PDF" printer.
        platform::printer::setImpresoras(nullptr);
        m_nro = nroInterno(QStringLiteral("A"), 123);
    }

    ParametrosImpresion parametros(const QString &impresora, int copias = 1) const {
        ParametrosImpresion p;
        p.automatico = true;
        p.impresora = impresora;
        p.letra = QStringLiteral("A");
        p.nroInterno = m_nro;
        p.cantidadCopias = QString::number(copias);
        p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
        return p;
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
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE NroInterno = %1").arg(m_nro));
        dialogos.clear();
        if (!c.clave.isEmpty())
            mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf, c.clave);
        CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(platform::printer::kImpresoraPdf, 2));
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
        const QString pdf = QDir(c.carpeta).filePath(QStringLiteral("A-0001-00000123.pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const QStringList paginas =
            testsupport::ImpresorasPdf::texto(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(paginas.size(), 2) << "two copies, each a page of the one file";
        for (const QString &pagina : paginas) EXPECT_TRUE(pagina.contains(QStringLiteral("00000123")));
        EXPECT_EQ(impreso(), "S");
        EXPECT_TRUE(QDir(c.carpeta).entryList(QDir::Files | QDir::Hidden).size() == 1)
            << "no temporary file left beside it";
    }
}

TEST_F(ArchivoPdf, AFileThatCannotBeWrittenIsSaidWithItsPathAndReasonAndTheVoucherStaysUnmarked) {
    // A plain file where the folder should be: the folder cannot be made.
    QFile estorbo(programa.file(QStringLiteral("ocupado")));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf, QStringLiteral("ocupado/pdf"));
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(platform::printer::kImpresoraPdf));
    const QString ruta = programa.file(QStringLiteral("ocupado/pdf/A-0001-00000123.pdf"));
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
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::ExeOwner);
        mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::kClaveCarpetaPdf, cerrada);
        CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(platform::printer::kImpresoraPdf));
        QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(dialogos.shown()[0].text.contains(cerrada + QStringLiteral("/A-0001-00000123.pdf")));
        EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("no hay permiso")))
            << dialogos.shown()[0].text.toStdString();
        EXPECT_EQ(impreso(), "N");
    }
}

TEST_F(ArchivoPdf, ThePreviewPrintsToTheFileItsPrintDialogWasSetTo) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    const QString pdf = programa.file(QStringLiteral("factura vista.pdf"));
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, {}, 1, pdf});
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
    ASSERT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown()[0].kind, "preview");
    EXPECT_EQ(dialogos.shown()[1].kind, "printer");
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList paginas =
        testsupport::ImpresorasPdf::texto(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("00000123"))) << paginas[0].toStdString();
    EXPECT_EQ(impreso(), "S");
}

TEST_F(ArchivoPdf, APreviewPrintedToAFileThatCannotBeWrittenNamesItAndMarksNothing) {
    const QString pdf = programa.file(QStringLiteral("no existe/factura.pdf"));
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, {}, 1, pdf});
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
    ASSERT_EQ(dialogos.shown().size(), 3u) << dialogos.texts().join(" | ").toStdString();
    const QString mensaje = dialogos.shown()[2].text;
    EXPECT_TRUE(mensaje.contains(pdf)) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("no existe"))) << mensaje.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(impreso(), "N");

    // Cancelling the print dialog prints nothing and marks nothing either.
    dialogos.clear();
    dialogos.answerPreview(true);
    dialogos.answerPrinter({false, {}, 1, {}});
    CorridaImpresion(gruposDePrueba()).Ejecutar(parametros(kVistaPrevia));
    EXPECT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(impreso(), "N");
}

TEST_F(ArchivoPdf, ThePdfPrinterStandsInThePrinterListBesideThePreview) {
    const QStringList instaladas = platform::printer::Impresoras().instaladas();
    EXPECT_EQ(instaladas.count(platform::printer::kImpresoraPdf), 1);
    EXPECT_EQ(instaladas.last(), platform::printer::kImpresoraPdf);
    QString elegida = platform::printer::kImpresoraPdf;
    mABM::SeleccionarImpresora(elegida);
    EXPECT_EQ(mABM::ImpresoraActual(), platform::printer::kImpresoraPdf);
}

}  // namespace
