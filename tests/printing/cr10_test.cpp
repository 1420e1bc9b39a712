/*
 * Drives the CR10 report window from request to result: direct PDF, modal viewer, direct print,
 * colouring and the clearing of the request. A test takes a prepared request from pedido or
 * pedidoSinVisor, changes some of its fields, runs it, and then looks at the window, the rendered
 * lines, the recorded printer or the scripted dialogs. CR10 is one shared instance, so a setting
 * made on it before the request is seen by that request. Answers to dialogs and timers that act on
 * a modal window have to be queued before the call that needs them.
 */
#include "ReporteFixture.h"

#include "controls/ColorVb.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/printer/AvisoServidor.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "platform/printer/ServidorCups.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/report/VisorInforme.h"
#include "printing/CR46.h"
#include "session/mMainTramvaleIni.h"
#include "support/DiscoLleno.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace reportetest;
namespace MsgAnswer = platform::MsgAnswer;

namespace {

// Where the pictures of the window and the certificate go when someone wants to look at them.
QString carpetaCapturas() {
    // Without the variable this is empty, and the tests that save pictures test for that and skip
    // the saving.
    return qEnvironmentVariable("TRAMVALE_CAPTURAS");
}

// Counts only rectangles in #ff80ff, the title colour that swatch 0 shows on first use; a band in
// another colour would not be counted.
int bandas(const QStringList &lineas) {
    int n = 0;
    for (const QString &l : lineas)
        if (l.startsWith(QLatin1String("rectangulo ")) && l.endsWith(QLatin1String("#ff80ff"))) ++n;
    return n;
}

// Renders the loaded report anew on each call, so it shows changes made after PrintReport.
// Reporte() is dereferenced unchecked and is null after a request that failed on a missing file.
QStringList lineasDelInforme(CR10 &v) {
    return platform::report::Renderizar(*v.Reporte()).documento.lineas();
}

class Reporte : public ReporteTest {};

TEST_F(Reporte, TheCertificateGoesToPdfAndTheRequestIsCleared) {
    CR10 &v = pedido();
    v.setTableName(QString());
    v.setPaperSize(5);
    v.NoMostrarPreview = true;
    v.ExportarPDFDirecto = true;
    v.ArchivoPDFAExportar = dir.file(QStringLiteral("constancia.pdf"));
    // Filled only so that the checks after the run can tell a cleared field from one that was
    // never set.
    v.SortFields[0] = QStringLiteral("+{Informe.Importe}");
    v.SectionFormat[0] = QStringLiteral("HEADER;T;F;F;");
    EXPECT_EQ(v.PrintReport(), 0);
    EXPECT_FALSE(v.isVisible());
    const QString texto = textoPdf(v.ArchivoPDFAExportar);
    for (const char *esperado : {"Constancia de Retención", "Ferretería Don Julio", "Importe retenido:",
                                 "1.234,56", "61.728,40", "Pago Nro. 00000321", "Fac.Nº 0001-00000121"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(v.lblRegistros->text(), "Total de Registros: 1");
    EXPECT_EQ(v.TableName(), "");
    EXPECT_EQ(v.DataFiles[0], "");
    EXPECT_EQ(v.SelectionFormula, "");
    for (const auto *lista : {&v.SortFields[0], &v.SectionFormat[0], &v.Formulas[0], &v.Formulas[50]})
        EXPECT_EQ(*lista, "");
    // What describes the page and the report outlives the request: paper size 5, the title and the
    // report path stay, while data files, formulas, selection and sorting are emptied.
    EXPECT_EQ(v.PaperOrientation(), 1);
    EXPECT_EQ(v.PaperSize(), 5);
    EXPECT_EQ(v.WindowTitle, "Constancia de Retención");
    EXPECT_EQ(v.ReportFileName, rpt);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    // QFile::copy does not overwrite, so a certificate already in that folder stays as it was.
    if (!carpetaCapturas().isEmpty())
        QFile::copy(v.ArchivoPDFAExportar,
                    QDir(carpetaCapturas()).filePath(QStringLiteral("constancia.pdf")));
}

TEST_F(Reporte, TheViewerShowsTheReportModallyUntilClosed) {
    bool visto = false;
    // PrintReport blocks while the viewer is modal, so the checks are queued first and run inside
    // its event loop. The click on cmdClose at the end lets PrintReport return; without it the
    // test would hang.
    QTimer::singleShot(0, [&] {
        CR10 &v = CR10::Instancia();
        visto = v.isVisible() && v.isModal();
        EXPECT_EQ(v.windowTitle(), "Constancia de Retención");
        EXPECT_EQ(v.lblRegistros->text(), "Total de Registros: 1");
        EXPECT_EQ(v.CRViewer1->resultado().documento.paginas.size(), 1u);
        EXPECT_FALSE(v.CRViewer1->arbolVisible());
        v.cmdTree_Click();
        EXPECT_TRUE(v.CRViewer1->arbolVisible());
        v.cmdTree_Click();
        EXPECT_FALSE(v.CRViewer1->arbolVisible());
        v.resize(1024, 768);
        if (!carpetaCapturas().isEmpty())
            v.grab().save(QDir(carpetaCapturas()).filePath(QStringLiteral("CR10.png")));
        v.cmdClose->click();
    });
    pedido().PrintReport();
    // Stays false if the viewer never opened, a case in which the checks inside the timer might
    // not have run in time.
    EXPECT_TRUE(visto);
    eliminarVentanasCerradas();
    EXPECT_FALSE(CR10::Existe()) << "closing drops the shared window";
}

TEST_F(Reporte, AMissingFileIsShownOnceAndNothingElseHappens) {
    const QString faltaRpt = programa.file(QStringLiteral("No.Rpt"));
    const QString faltaMdb = programa.file(QStringLiteral("No.mdb"));
    // Each case breaks one path only; the empty one keeps the value that the prepared request
    // brings.
    const struct {
        QString rpt, mdb, falta;
    } casos[] = {{faltaRpt, QString(), faltaRpt}, {QString(), faltaMdb, faltaMdb}};
    for (const auto &c : casos) {
        dialogos.clear();
        bool modal = false;
        // A guard: should a modal window open after all, this closes it instead of letting the
        // test hang, and records that it was there.
        QTimer::singleShot(0, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                modal = true;
                w->close();
            }
        });
        CR10 &v = pedido();
        if (!c.rpt.isEmpty()) v.ReportFileName = c.rpt;
        if (!c.mdb.isEmpty()) v.DataFiles[0] = c.mdb;
        v.PrintReport();
        // With no modal loop the timer is still pending. It has to fire here, while the variable
        // it captured by reference still exists.
        QCoreApplication::processEvents();
        EXPECT_FALSE(modal);
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown()[0].text, "No se encuentra el archivo " + c.falta);
        EXPECT_EQ(dialogos.shown()[0].style, 48);
        EXPECT_EQ(v.Formulas[0], "") << "the request is cleared";
        EXPECT_EQ(v.Reporte(), nullptr);
        // ReportFileName is not part of what a request clears, so the good path is put back before
        // the next case, which is about the missing database alone.
        v.ReportFileName = rpt;
    }
    // Looking for the database must not create an empty one at the missing path.
    EXPECT_FALSE(QFile::exists(faltaMdb));
}

TEST_F(Reporte, ARefusedSelectionStaysInTheErrorStateAndEveryRowPrints) {
    CR10 &v = pedido();
    v.SelectionFormula = QStringLiteral("{Informe.NoExiste} = 1");
    v.NoMostrarPreview = true;
    v.PrintReport();
    // The refused formula does not stop the report, so the error number is the only sign checked
    // here that the rows were not filtered.
    EXPECT_EQ(v.LastErrorNumber(), 20515);
    EXPECT_TRUE(lineasDelInforme(v).join('\n').contains(QStringLiteral("Ferretería Don Julio")));
}

TEST_F(Reporte, FirstUseColoursAndTheirBandsAndBackgrounds) {
    CR10 &v = pedidoSinVisor();
    EXPECT_EQ(v.chkColorear->checkState(), Qt::Checked);
    // The red part is the lowest byte: 255 + 256 * 128 + 65536 * 255 = 16744703, the same colour
    // as QColor(255, 128, 255).
    EXPECT_EQ(v.ColorMuestra(0), 16744703);
    EXPECT_EQ(v.ColorMuestra(1), ColorVb::kCaraBoton);
    EXPECT_EQ(v.ColorMuestra(2), ColorVb::kCaraBoton);
    EXPECT_EQ(bandas(lineasDelInforme(v)), 1);
    const QColor cara = ColorVb::AColor(ColorVb::kCaraBoton);
    for (const char *s :
         {"PageHeaderSection1", "PageHeaderSection2", "ReportFooterSection1", "ReportFooterSection2"})
        EXPECT_EQ(v.Reporte()->seccion(QLatin1String(s)).fondo, cara) << s;
    EXPECT_EQ(v.ColorMuestra(0), ColorVb::DeColor(QColor(255, 128, 255)));
}

TEST_F(Reporte, ApplyingThreeTimesPrintsThreeBands) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("HP")}, QStringLiteral("HP"));
    CR10 &v = CR10::Instancia();
    // Switched off before the request runs, so that the request adds no band of its own and the
    // count below comes from the clicks alone.
    v.Colorear = false;
    pedidoSinVisor();
    v.Colorear = true;
    // Bands accumulate: a click adds one to the report already loaded and does not replace the one
    // before, so three clicks give 0 + 3.
    for (int i = 0; i < 3; ++i) v.cmdAplicarOrien->click();
    dialogos.answerPrinter({true, QStringLiteral("HP"), 1, QString()});
    v.cmdPrint->click();
    EXPECT_EQ(bandas(impresoras.registro()), 3) << impresoras.registro().join('\n').toStdString();
    EXPECT_EQ(mMainTramvale::LeerIniLocal(QStringLiteral("CR10_Colorear"), {}), "1");
}

// The direct print tells, as it ends, the cancel the server refused while it ran, and once.
TEST_F(Reporte, ACancelTheServerRefusedIsToldAtTheEndOfTheDirectPrint) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("HP")}, QStringLiteral("HP"));
    const QString yaImpreso = QStringLiteral(
        "El trabajo 'Constancia' ya se había impreso en la impresora 'HP' cuando se lo quiso cancelar.");
    // Left pending before the run starts, so PrintReport has to pick it up itself. Showing it also
    // takes it from the list, which is why the last check finds the list empty.
    platform::printer::AvisoServidor::rechazada(yaImpreso);
    CR10 &v = pedido();
    v.ImprimirDirectoSinPreview = true;
    v.PrintReport();
    EXPECT_EQ(impresoras.registro().count(QStringLiteral("fin")), 1) << "printed";
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown()[0].text, yaImpreso);
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    EXPECT_TRUE(platform::printer::ServidorCups::tomarCancelacionesRechazadas().isEmpty()) << "told once";
}

TEST_F(Reporte, UntickedColouringStoresWhiteAndAddsNoBand) {
    CR10 &v = pedidoSinVisor();
    // The request has already run with the box ticked and drawn one band; applying without the
    // tick neither adds a second nor removes the first.
    v.chkColorear->setCheckState(Qt::Unchecked);
    v.optOrien[1]->setChecked(true);
    v.cmdAplicarOrien->click();
    EXPECT_EQ(bandas(lineasDelInforme(v)), 1) << "only the request's own";
    EXPECT_EQ(v.Reporte()->orientacion(), 2);
    // The new orientation goes to the loaded report only; the window's own setting for requests
    // stays at 1.
    EXPECT_EQ(v.PaperOrientation(), 1);
    for (const char *clave :
         {"CR10_Colorear_ColorTitulo", "CR10_Colorear_ColorSubTitulo", "CR10_Colorear_ColorEncabezado"})
        EXPECT_EQ(mMainTramvale::LeerIniLocal(QLatin1String(clave), {}), "16777215") << clave;
    EXPECT_EQ(mMainTramvale::LeerIniLocal(QStringLiteral("CR10_Colorear"), {}), "0");
    EXPECT_EQ(v.ColorMuestra(0), 16744703) << "the swatches keep what they show";
    // The white is seen only in a new window, which reads the stored colours when it is built.
    CR10::Destruir();
    CR10 &nueva = CR10::Instancia();
    EXPECT_EQ(nueva.chkColorear->checkState(), Qt::Unchecked);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nueva.ColorMuestra(i), ColorVb::kBlanco);
}

// "Aplicar" saves the colouring and its three colours together: on a full disk the options file
// stays as it was and the user reads why once, not once per option.
TEST_F(Reporte, ApplyingOnAFullDiskKeepsTheOptionsAndSaysWhyOnce) {
    CR10 &v = pedidoSinVisor();
    // These 100 letters already make the file larger than the limit of 64 used below, so writing
    // it again with all its entries has to fail.
    mMainTramvale::EscribirIniLocal(QStringLiteral("Anterior"), QString(100, QLatin1Char('a')));
    const QString ini = programa.file(QStringLiteral("VornLocal.ini"));
    QFile archivo(ini);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray antes = archivo.readAll();
    archivo.close();
    v.chkColorear->setCheckState(Qt::Unchecked);
    dialogos.clear();
    // The click runs in a child process, so its dialogs never reach this process's dialogos; the
    // lambda returns their text instead. Clearing the list beforehand keeps earlier messages out
    // of that text.
    const auto dicho = testsupport::EnDiscoLleno(64, [&] {
        v.cmdAplicarOrien->click();
        return dialogos.texts().join(QLatin1Char('\n'));
    });
    ASSERT_TRUE(dicho.has_value()) << "the child process failed";
    EXPECT_EQ(*dicho, "No se pudo escribir el archivo " + ini +
                          ": el archivo supera el tamaño máximo que el sistema deja escribir.");
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), antes);
}

TEST_F(Reporte, ASwatchTakesTheChosenColourAndKeepsItsOwnOnCancel) {
    CR10 &v = CR10::Instancia();
    // The answers are used in the order queued: the first click takes the colour, the second is
    // cancelled and must leave it. The value is 10 + 5120 + 1966080 = 1971210.
    dialogos.answerColor(QColor(10, 20, 30));
    dialogos.answerColor(std::nullopt);
    v.Label4_Click(2);
    v.Label4_Click(2);
    EXPECT_EQ(v.ColorMuestra(2), 10 + 256 * 20 + 65536 * 30);
    ASSERT_EQ(dialogos.shown().size(), 2u);
    for (const auto &d : dialogos.shown()) {
        EXPECT_EQ(d.kind, "color");
        EXPECT_EQ(d.title, "Seleccionar color");
        EXPECT_EQ(d.text, "") << "not preset with the swatch's colour";
    }
}

TEST_F(Reporte, InitClearsTheOlderControlToo) {
    auto &cr = CR46::Instancia().cr;
    cr.SelectionFormula = QStringLiteral("x");
    // Every slot is filled, so one that Init skips still holds "x" and fails the loop below, which
    // covers indexes 0 to 100.
    for (auto *lista : {&cr.Formulas, &cr.DataFiles, &cr.SortFields, &cr.SectionFormat})
        lista->fill(QStringLiteral("x"));
    CR10::Instancia().Init();
    EXPECT_EQ(cr.SelectionFormula, "");
    for (int i = 0; i <= 100; ++i) {
        // The older control's formulas are reset to a pair of single quotes, not to an empty text
        // like its other lists.
        EXPECT_EQ(cr.Formulas[std::size_t(i)], "''") << i;
        EXPECT_EQ(
            cr.DataFiles[std::size_t(i)] + cr.SortFields[std::size_t(i)] + cr.SectionFormat[std::size_t(i)],
            "")
            << i;
    }
}

}  // namespace
