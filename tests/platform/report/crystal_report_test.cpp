/*
 * Drives the CrystalReport control as its callers do: set its properties, call PrintReport, then
 * look at the PDF, the dialogs shown, the recorded printer jobs and LastErrorNumber. Destination
 * chooses the path: 0 opens the viewer, 1 prints directly and 2 writes a PDF. Dialog answers are
 * queued in advance and used in order, so they have to be scripted before the call. A failed
 * direct print or PDF throws to the caller, while one from the viewer is told in a message box and
 * kept in the control.
 */
#include "InformePrueba.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/printer/AvisoServidor.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "platform/printer/ServidorCups.h"
#include "platform/report/CrystalReport.h"
#include "platform/report/ErroresInforme.h"
#include "platform/runtime/ErrorState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace informetest;
using namespace platform::report;
using platform::VbError;

namespace {

// The report file and a database file whose table Informe holds the four invoices.
class ControlAnterior : public ::testing::Test {
protected:
    // Writes the shared design and a new database to the temporary folder, then points the control
    // at both.
    void SetUp() override {
        QFile f(rpt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDiseno);
        f.close();
        platform::db::Connection c;
        platform::db::createJetDatabase(mdb);
        c.open(platform::db::jetConnectionText(mdb));
        c.execute(QStringLiteral(
            "CREATE TABLE Informe (Cliente LONG, Nombre TEXT(50), Importe CURRENCY, Fecha DATETIME)"));
        // Date literals between # signs put the month first, so this is 3 November, as in datos().
        // With the rows inserted here customer 2 adds up to 30.5 + 1234.5 = 1265 and customer 1
        // has just 10.
        c.execute(QStringLiteral("INSERT INTO Informe VALUES (2, 'Beta', 30.5, #11/03/2026#)"));
        c.execute(QStringLiteral("INSERT INTO Informe VALUES (1, 'Alfa', 10, #11/01/2026#)"));
        c.execute(QStringLiteral("INSERT INTO Informe VALUES (2, 'Gama', 1234.5, #11/02/2026#)"));
        // Closed before any test runs, so that the report opens the database by itself.
        c.close();
        cr.ReportFileName = rpt;
        cr.DataFiles[0] = mdb;
        // Every slot first gets an empty literal, which assigns no formula; only slot 0 then names
        // one, the design's Error.
        cr.Formulas.fill(QStringLiteral("''"));
        cr.Formulas[0] = QStringLiteral("Error = 'Sin errores'");
    }

    // dir has to stay the first member: the paths below are initialised from it, in order of
    // declaration, and it is destroyed after them.
    testsupport::TempDir dir;
    QString rpt = dir.file(QStringLiteral("Ventas.Rpt")), mdb = dir.file(QStringLiteral("Temporal.mdb"));
    QString pdf = dir.file(QStringLiteral("salida.pdf"));
    CrystalReport cr;
    platform::ScriptedDialogService dialogos;
};

TEST_F(ControlAnterior, DestinationTwoWritesThePdfOfTheRequest) {
    cr.Destination = 2;
    cr.PrintFileName = pdf;
    // Slot 3 is used with the slots before it left unset, and must still count. The leading "-"
    // asks for descending order.
    cr.SortFields[3] = QStringLiteral("-{Informe.Importe}");
    // Strictly greater, so Alfa's 10 drops out and only customer 2's invoices remain.
    cr.SelectionFormula = QStringLiteral("{Informe.Importe} > 10");
    // With one customer left, the group's sum equals the report's. Unless GF1 is hidden, 1.265,00
    // would appear twice and the count below would be 2.
    cr.SectionFormat[7] = QStringLiteral("GF1;F;F;F;");
    cr.PrintReport();
    EXPECT_EQ(cr.LastErrorNumber(), 0);
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Sin errores"))) << texto.toStdString();
    // Gama (1234.5) before Beta (30.5) is the reverse of the order they were inserted in.
    EXPECT_LT(texto.indexOf(QStringLiteral("Gama")), texto.indexOf(QStringLiteral("Beta"))) << "descending";
    EXPECT_FALSE(texto.contains(QStringLiteral("Alfa")));
    EXPECT_EQ(texto.count(QStringLiteral("1.265,00")), 1)
        << "the report's sum; the group footers are suppressed";
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(ControlAnterior, FailuresReachTheCallerAndStayInTheControl) {
    const struct {
        const char *que;
        // Spoils one thing in an otherwise good control, so the error can come only from that.
        std::function<void(CrystalReport &)> romper;
        long numero;
        // Left empty where only the error number is checked.
        QString descripcion;
    } casos[] = {
        {"report", [this](CrystalReport &c) { c.ReportFileName = dir.file(QStringLiteral("No.Rpt")); },
         kErrorArchivoNoEncontrado, "No se encuentra el archivo " + dir.file(QStringLiteral("No.Rpt"))},
        {"data", [this](CrystalReport &c) { c.DataFiles[0] = dir.file(QStringLiteral("No.mdb")); },
         kErrorArchivoNoEncontrado, "No se encuentra el archivo " + dir.file(QStringLiteral("No.mdb"))},
        {"formula",
         [](CrystalReport &c) { c.Formulas[40] = QStringLiteral("Falta = 'x'"); },
         kErrorNoExiste,
         {}},
        {"selection",
         [](CrystalReport &c) { c.SelectionFormula = QStringLiteral("{Informe.X} = 1"); },
         kErrorFormula,
         {}},
    };
    for (const auto &c : casos) {
        // A copy, so that one case's damage does not carry over to the next.
        CrystalReport control = cr;
        control.Destination = 2;
        control.PrintFileName = pdf;
        c.romper(control);
        try {
            control.PrintReport();
            // Reached only when PrintReport did not throw, which is itself a failure.
            ADD_FAILURE() << c.que;
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), c.numero) << c.que;
            if (!c.descripcion.isEmpty()) {
                EXPECT_EQ(e.description(), c.descripcion) << c.que;
            }
        }
        // The number stays readable in the control after the exception has been caught.
        EXPECT_EQ(control.LastErrorNumber(), c.numero) << c.que;
        // All the cases share this path, so a PDF left behind by one would also fail those after
        // it.
        EXPECT_FALSE(QFile::exists(pdf)) << c.que;
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("No.mdb")))) << "a missing database is not created";
}

TEST_F(ControlAnterior, DestinationZeroShowsTheViewerAndOnePrints) {
    // False closes the viewer without printing.
    dialogos.answerPreview(false);
    cr.Destination = 0;
    cr.WindowTitle = QStringLiteral("Constancia");
    cr.PrintReport();
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].kind, "preview");
    EXPECT_EQ(dialogos.shown()[0].text, "Constancia");
    EXPECT_EQ(dialogos.previewPages(), 1);

    // The second argument is the default printer, which the direct print uses since no dialog asks
    // for one.
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("HP")}, QStringLiteral("HP"));
    cr.Destination = 1;
    cr.PrintReport();
    EXPECT_TRUE(impresoras.registro().join('\n').contains(QStringLiteral("\"Gama\"")))
        << "one job on the default";
}

// Printed from the viewer, the report goes to the printer the print dialog names, from the printers
// the service lists, as one job named after the report, with the dialog's copies; a cancelled dialog
// shows the viewer again. A printer that fails is told at once and the viewer comes back: the
// failure stays in the control unless a later print went, and never reaches the caller, whose
// request went well.
TEST_F(ControlAnterior, TheViewersPrintGoesWhereThePrintDialogSays) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("HP"), QStringLiteral("Epson")},
                                                     QStringLiteral("HP"));
    platform::printer::ImpresoraGrabadora::Opciones falla;
    // With 1 the print on Epson fails; 0, as the direct print test sets it, lets it go. The
    // setting lasts for the whole test.
    falla.fallaDesde = 1;
    impresoras.configurar(QStringLiteral("Epson"), falla);
    cr.Destination = 0;
    cr.WindowTitle = QStringLiteral("Constancia");
    // Two rounds: the first print dialog is cancelled, which brings the viewer back, and the
    // second is accepted for HP with 2 copies. That makes preview, printer, preview, printer: the
    // four dialogs counted below, with no viewer after a print that went.
    dialogos.answerPreview(true);
    dialogos.answerPrinter({false, {}, 1, {}});
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, QStringLiteral("HP"), 2, {}});
    cr.PrintReport();
    ASSERT_EQ(dialogos.shown().size(), 4u) << dialogos.texts().join(" | ").toStdString();
    const auto &dialogo = dialogos.shown()[3];
    EXPECT_EQ(dialogo.kind, "printer");
    EXPECT_EQ(dialogo.printers, (QStringList{"HP", "Epson"}));
    EXPECT_EQ(dialogo.text, "HP") << "the default offered first";
    const QStringList registro = impresoras.registro();
    ASSERT_FALSE(registro.isEmpty());
    EXPECT_EQ(registro[0], "impresora \"HP\"");
    EXPECT_EQ(registro[1], "documento \"Constancia\" copias 2");
    // A job that completes leaves one "fin" in the record, so counting them counts the finished
    // jobs.
    EXPECT_EQ(registro.count(QStringLiteral("fin")), 1) << "one job";

    // Both passes begin with a failed print on Epson. The first then closes the viewer; the second
    // prints again on HP.
    for (const bool otraVez : {false, true}) {
        SCOPED_TRACE(otraVez ? "printed on another printer after" : "closed after");
        dialogos.clear();
        impresoras.limpiar();
        dialogos.answerPreview(true);
        dialogos.answerPrinter({true, QStringLiteral("Epson"), 1, {}});
        dialogos.answerPreview(otraVez);
        if (otraVez) dialogos.answerPrinter({true, QStringLiteral("HP"), 1, {}});
        EXPECT_NO_THROW(cr.PrintReport());
        // Preview, printer, message and preview make four; the second pass adds another print
        // dialog.
        ASSERT_GE(dialogos.shown().size(), 4u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown()[2].kind, "msgbox");
        EXPECT_EQ(dialogos.shown()[2].text, "Error de impresora");
        EXPECT_EQ(dialogos.shown()[2].style, platform::MsgStyle::Exclamation);
        EXPECT_EQ(dialogos.shown()[3].kind, "preview") << "the viewer comes back";
        // Nothing left over means that every scripted answer was asked for, the retry on HP
        // included.
        EXPECT_EQ(dialogos.pendingAnswers(), 0u);
        // 482 is Visual Basic's printer error; the later print that went clears it to 0.
        EXPECT_EQ(cr.LastErrorNumber(), otraVez ? 0 : 482);
        // The failed job leaves no "fin", so only the retry on HP counts.
        EXPECT_EQ(impresoras.registro().count(QStringLiteral("fin")), otraVez ? 1 : 0);
    }
}

// A job given up on whose cancel the server refused (it had printed already) is told after the
// viewer's own message of the failed print, and once.
TEST_F(ControlAnterior, ACancelTheServerRefusedIsToldAfterTheViewersFailure) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("Epson")}, QStringLiteral("Epson"));
    platform::printer::ImpresoraGrabadora::Opciones falla;
    falla.fallaDesde = 1;
    impresoras.configurar(QStringLiteral("Epson"), falla);
    cr.Destination = 0;
    cr.WindowTitle = QStringLiteral("Constancia");
    const QString yaImpreso = QStringLiteral(
        "El trabajo 'Constancia' ya se había impreso en la impresora 'Epson' cuando se lo quiso "
        "cancelar.");
    // Queued before the print, in place of a refusal arriving from the server while it runs.
    platform::printer::AvisoServidor::rechazada(yaImpreso);
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, QStringLiteral("Epson"), 1, {}});
    dialogos.answerPreview(false);
    cr.PrintReport();
    QStringList avisos;
    // The previews and print dialogs are skipped: only the messages and their order matter here.
    for (const auto &d : dialogos.shown())
        if (d.kind == QLatin1String("msgbox")) avisos << d.text;
    EXPECT_EQ(avisos, (QStringList{"Error de impresora", yaImpreso}));
    // Taking the refusals empties the list, so finding none shows that PrintReport already took
    // this one.
    EXPECT_TRUE(platform::printer::ServidorCups::tomarCancelacionesRechazadas().isEmpty());
}

// The direct print tells, as it ends, the cancels the server refused while it ran, once, whether it
// went or failed; a failure still reaches the caller.
TEST_F(ControlAnterior, ACancelTheServerRefusedIsToldAtTheEndOfTheDirectPrint) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("Epson")}, QStringLiteral("Epson"));
    cr.Destination = 1;
    cr.WindowTitle = QStringLiteral("Constancia");
    const QString yaImpreso = QStringLiteral(
        "El trabajo 'Constancia' ya se había impreso en la impresora 'Epson' cuando se lo quiso "
        "cancelar.");
    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla ? "failed" : "went");
        platform::printer::ImpresoraGrabadora::Opciones opciones;
        opciones.fallaDesde = falla ? 1 : 0;
        // Configured on each pass, because the printer keeps its options from one print to the
        // next.
        impresoras.configurar(QStringLiteral("Epson"), opciones);
        dialogos.clear();
        // Queued again each time, since the print before it consumed the notice.
        platform::printer::AvisoServidor::rechazada(yaImpreso);
        if (falla)
            EXPECT_THROW(cr.PrintReport(), VbError);
        else
            EXPECT_NO_THROW(cr.PrintReport());
        // Exactly one dialog even when the print fails: a direct print reports its own failure by
        // throwing, so the only message is the refused cancel.
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown()[0].kind, "msgbox");
        EXPECT_EQ(dialogos.shown()[0].text, yaImpreso);
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
        EXPECT_TRUE(platform::printer::ServidorCups::tomarCancelacionesRechazadas().isEmpty()) << "told once";
    }
}

}  // namespace
