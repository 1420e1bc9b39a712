/*
 * Prints a one-row table to a PDF through the main window's report control and checks the text
 * that pdftotext reads back. The test builds its own database file, points the control at that
 * file and at a template in the program folder, and keeps the PDF in the test's directory.
 */
#include "VentanaFixture.h"

#include "data/SchemaInstaller.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QProcess>

using namespace ventanatest;

namespace {

class InformeVentana : public VentanaTest {};

// The income-tax certificate prints through the main window's report control.
TEST_F(InformeVentana, TheMainWindowsReportControlWritesTheCertificateToPdf) {
    demo::escribirInformes(platform::Paths::programFolder());
    const QString temporal = dir.file(QStringLiteral("Temporal.mdb"));
    {
        // The block ends the connection's life before the report control is given the same file.
        platform::db::Connection c;
        schema::createJetDatabase(c, temporal);
        c.execute(
            QStringLiteral("CREATE TABLE Informe (Fecha TEXT(15), Numero TEXT(15), EmpNombre TEXT(50), "
                           "EmpCUIT TEXT(13), EmpDom TEXT(150), ProvNom TEXT(50), ProvCUIT TEXT(13), "
                           "ProvDom TEXT(150), Regimen TEXT(100), Comprob TEXT(30), MontoComp CURRENCY, "
                           "Importe CURRENCY)"));
        // Columns not named here stay null. The amount 987.6 must come out as 987,60, with two
        // decimals and a comma.
        c.execute(
            QStringLiteral("INSERT INTO Informe (ProvNom, Numero, Importe) VALUES ('Ferretería Don Julio', "
                           "': 00000077', 987.6)"));
    }
    frmMain &v = cargar();
    v.cr.Formulas.fill(QString());
    v.cr.WindowTitle = QStringLiteral("Constancia de Retención");
    v.cr.DataFiles[0] = temporal;
    v.cr.ReportFileName = platform::Paths::programFolder() + QStringLiteral("\\RetenImp.Rpt");
    v.cr.Formulas[0] = QStringLiteral("Error = ''");
    v.cr.Destination = 2;
    v.cr.PrintFileName = dir.file(QStringLiteral("ganancias.pdf"));
    v.cr.PrintReport();
    // pdftotext must be on the path, or the output is empty and the searches below fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {v.cr.PrintFileName, QStringLiteral("-")});
    p.waitForFinished();
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *esperado :
         {"Constancia de Retención", "Impuesto a las Ganancias", "Ferretería Don Julio", "987,60"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Monto imponible"))) << "the income-tax layout";
}

}  // namespace
