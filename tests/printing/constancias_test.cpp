#include "taxes/RetencionesFixture.h"

#include "demo/DemoData.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "platform/report/CrystalReport.h"
#include "printing/CR10.h"
#include "support/ProgramFolderScope.h"
#include "support/QtPrinters.h"
#include "taxes/PedidoInforme.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace impuestostest;
using consultastest::Base;

namespace {

// Supplier 50's payment 20 (receipt 321) of two invoices, with a gross-income-tax withholding
// numbered 1 in Buenos Aires and an income-tax withholding numbered 77; the report files in the
// program folder, the report window exporting straight to PDF and the older control writing PDF.
class Constancias : public RetencionesTest {
protected:
    void cargar() override {
        RetencionesTest::cargar();
        sesion.RutaBaseTemporal = dir.file(QStringLiteral("Temporal.mdb"));
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        demo::escribirInformes(platform::Paths::programFolder());
        ejecutar(
            {"INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (900, "
             "1, 1, 0, "
             "'A', 2, 1501)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (901, "
             "1, 1, 0, "
             "'A', 2, 1502)",
             "UPDATE CobrosPagos SET RetIIBB = 0"});
        pago(20, "12/11/2026", {{900, "60000"}, {901, "1728.4"}}, 9, "N", 1, 321);
        ejecutar({"UPDATE CobrosPagos SET RetIIBB = 1234.56, MontoImponible = 61728.4 WHERE IdCobroPago = 20",
                  "INSERT INTO Retenciones_IIBB (Empresa, Sucursal, NroRetencion, IdCobroPago, Monto, "
                  "IdProv) VALUES "
                  "(1, 1, 1, 20, 1234.56, 1)",
                  "INSERT INTO RETEN_ARCHIVO (NumRet, IdRetencion, Fecha, Prov, IdCobroPago, Importe, "
                  "Anulado, Empresa, "
                  "Sucursal) VALUES (77, 7, DateValue('12/11/2026'), 50, 20, 987.6, 'S', 1, 1)"});
        CR10 &cr = CR10::Instancia();
        cr.NoMostrarPreview = true;
        cr.ExportarPDFDirecto = true;
        cr.ArchivoPDFAExportar = dir.file(QStringLiteral("iibb.pdf"));
        PedidosInforme::EstablecerControlInformes([this](const PedidoInforme &p) {
            // The main window's control as the program sets it, writing to a PDF file.
            control.Formulas.fill(QStringLiteral("sin limpiar"));
            PedidosInforme::Llenar(control, p);
            control.Destination = 2;
            control.PrintFileName = dir.file(QStringLiteral("ganancias.pdf"));
            control.PrintReport();
        });
    }
    void TearDown() override {
        if (CR10::Existe()) CR10::Destruir();
        RetencionesTest::TearDown();
    }
    // The one row of Informe, column by column as text.
    std::map<QString, QString> informe(int *filas = nullptr) {
        platform::db::Connection t;
        t.open(sesion.RutaBaseTemporal);
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Informe"), t);
        std::map<QString, QString> fila;
        if (filas) *filas = int(rs.recordCount());
        if (rs.EOF_()) return fila;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fila[rs.field(i).name()] = platform::CStr(rs.field(i).value());
        return fila;
    }
    // The first page of a PDF as a PNG beside it, and its text.
    QString textoYPng(const QString &pdf) {
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-singlefile"), pdf, pdf.chopped(4)});
        // Kept for looking at when the environment names a folder.
        if (const QString carpeta = qEnvironmentVariable("TRAMVALE_GUARDAR_PNG"); !carpeta.isEmpty())
            QFile::copy(
                pdf.chopped(4) + QStringLiteral(".png"),
                carpeta + QLatin1Char('/') + QFileInfo(pdf).completeBaseName() + QStringLiteral(".png"));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The gross-income certificate, printed with the report window's "Imprimir": why that print did
    // not count (CR10::FallaImpresion); `ventana` receives the window's title.
    QString imprimirDesdeLaVentana(QString *ventana = nullptr) {
        QString falla;
        QTimer::singleShot(0, [&] {
            CR10 &v = CR10::Instancia();
            if (ventana) *ventana = v.windowTitle();
            v.cmdPrint->click();
            falla = v.FallaImpresion();
            v.cmdClose->click();
        });
        std::int32_t nro = 1;
        double monto = 0;
        std::int16_t provincia = 0;
        EXPECT_TRUE(clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia));
        return falla;
    }
    testsupport::ProgramFolderScope programa;
    platform::report::CrystalReport control;
};

TEST_P(Constancias, GrossIncomeCertificateFillsItsRowAndPrintsThroughTheReportWindow) {
    std::int32_t nro = 1;
    double monto = 0;
    std::int16_t provincia = 0;
    ASSERT_TRUE(clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia));
    EXPECT_EQ(provincia, 1) << "looked up in the record and written back";
    auto fila = informe();
    EXPECT_EQ(fila["Fecha"], ": 12/11/2026");
    EXPECT_EQ(fila["Numero"], ": 1");
    EXPECT_EQ(fila["EmpNombre"], "Tramvale Demo S.A.");
    EXPECT_EQ(fila["EmpDom"], "Av. Siempreviva 742 Localidad: La Plata Provincia: Buenos Aires");
    EXPECT_EQ(fila["ProvNom"], "Ferretería Don Julio");
    EXPECT_EQ(fila["ProvDom"], "San Martín 10 Localidad: Río Cuarto Provincia: Córdoba");
    EXPECT_EQ(fila["Regimen"], "Buenos Aires");
    EXPECT_EQ(fila["Comprob"], "Pago Nro. 00000321");
    EXPECT_TRUE(fila["Facturas"].startsWith("Fac.Nº A")) << fila["Facturas"].toStdString();
    EXPECT_EQ(fila["Facturas"].count(';'), 1);
    EXPECT_EQ(platform::CCur(fila["Importe"]), cur("1234,56"));
    EXPECT_EQ(platform::CCur(fila["MontoImponible"]), cur("61728,4"));
    const QString texto = textoYPng(dir.file(QStringLiteral("iibb.pdf")));
    EXPECT_TRUE(texto.contains("Ferretería Don Julio")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("1.234,56")) << texto.toStdString();

    monto = 99.99;
    ASSERT_TRUE(clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia));
    EXPECT_EQ(platform::CCur(informe()["Importe"]), cur("99,99"));
}

TEST_P(Constancias, TextsAreCutToTheirColumnsAndAMissingRecordIsShown) {
    ejecutar(
        {"UPDATE Clientes SET Nombre = 'Ferretería Don Julio de los Hermanos Gutiérrez y Asociados del Sur' "
         "WHERE IdCliente = 50"});
    std::int32_t nro = 1;
    double monto = 0;
    std::int16_t provincia = -1;
    ASSERT_TRUE(clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia));
    EXPECT_EQ(informe()["ProvNom"].size(), 50);
    EXPECT_EQ(informe()["Regimen"], "") << "a negative province is not looked up";
    nro = 99;
    EXPECT_FALSE(clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia));
    EXPECT_EQ(dialogos.texts().back(), "No se encontro la Retención Nro: 99");
    platform::db::Connection t;
    t.open(sesion.RutaBaseTemporal);
    EXPECT_THROW(t.execute(QStringLiteral("SELECT * FROM Informe")), platform::VbError)
        << "dropped, not made again";
}

TEST_P(Constancias, IncomeTaxCertificatePrintsThroughTheMainWindowsControl) {
    clsRetencionGanancias g;
    std::int32_t id = -5;
    ASSERT_TRUE(g.ImprimirRetencion(id, 77));
    EXPECT_GT(id, 0) << "found by its number";
    EXPECT_EQ(g.IdProveedor(), 50);
    EXPECT_EQ(g.Concepto(), "Locaciones de obra");
    int filas = 0;
    auto fila = informe(&filas);
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(fila["Numero"], ": 00000077");
    EXPECT_EQ(fila["Regimen"], "Locaciones de obra");
    EXPECT_EQ(fila["Comprob"], "Recibo Nro. 00000321");
    EXPECT_EQ(platform::CCur(fila["MontoComp"]), cur("61728,4"));
    EXPECT_EQ(fila.count("Facturas"), 0u);
    EXPECT_EQ(control.Formulas[50], "");
    EXPECT_EQ(control.Formulas[51], "sin limpiar");
    const QString texto = textoYPng(dir.file(QStringLiteral("ganancias.pdf")));
    EXPECT_TRUE(texto.contains("987,60")) << texto.toStdString();

    std::int32_t ninguna = 12345;
    EXPECT_FALSE(g.ImprimirRetencion(ninguna, 0));
    EXPECT_EQ(dialogos.texts().back(), "No se encontro la Retencion generada");
    informe(&filas);
    EXPECT_EQ(filas, 0);
}

// A certificate printed from its viewer to a printer that takes nothing, within the first seconds
// of the print: the refusal is told at once, over the viewer, which comes back, and the database
// retry that wraps the income-tax certificate never sees it (it would show the viewer again without
// a word). What the certificate tool reads afterwards says nothing was printed.
TEST_P(Constancias, ACertificatesPrintThatAPrinterRefusesIsToldAtOnce) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("Oficina")});
    platform::printer::ImpresoraGrabadora::Opciones rechaza;
    rechaza.fallaDesde = 1;
    rechaza.rechaza = true;
    impresoras.configurar(QStringLiteral("Oficina"), rechaza);
    const QString rechazo =
        QStringLiteral("No se pudo imprimir en la impresora 'Oficina': no acepta trabajos.");

    // The income-tax certificate, through the main window's control and its viewer.
    PedidosInforme::EstablecerControlInformes([this](const PedidoInforme &p) {
        PedidosInforme::Llenar(control, p);
        control.Destination = 0;
        control.PrintReport();
    });
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, QStringLiteral("Oficina"), 1, {}});
    dialogos.answerPreview(false);
    std::int32_t id = 0;
    EXPECT_TRUE(clsRetencionGanancias().ImprimirRetencion(id, 77)) << "the request itself went";
    QStringList vistos;
    for (const auto &d : dialogos.shown()) vistos << d.kind + QLatin1Char(':') + d.text;
    EXPECT_EQ(vistos, (QStringList{"preview:Constancia de Retención", "printer:", "msgbox:" + rechazo,
                                   "preview:Constancia de Retención"}))
        << vistos.join('\n').toStdString();
    EXPECT_EQ(control.LastErrorString(), rechazo);
    EXPECT_TRUE(impresoras.registro().isEmpty());

    // The gross-income certificate, through the report window's "Imprimir".
    CR10 &cr = CR10::Instancia();
    cr.NoMostrarPreview = false;
    cr.ExportarPDFDirecto = false;
    dialogos.clear();
    dialogos.answerPrinter({true, QStringLiteral("Oficina"), 1, {}});
    const QString falla = imprimirDesdeLaVentana();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("Oficina"), rechazo}))
        << "the printer chosen last";
    EXPECT_EQ(falla, rechazo);
    EXPECT_TRUE(impresoras.registro().isEmpty());
}

// A certificate counts printed only when all its pages went: printed with a range of pages that
// leaves some out, what the certificate tool reads (the control's last error, the report window's
// failed print) says it did not reach paper whole, and the tool ends with 1.
TEST_P(Constancias, ACertificatePrintedWithSomeOfItsPagesDoesNotCountPrinted) {
    platform::printer::ImpresorasGrabadas impresoras({QStringLiteral("Oficina")});
    PedidosInforme::EstablecerControlInformes([this](const PedidoInforme &p) {
        PedidosInforme::Llenar(control, p);
        control.Destination = 0;
        control.PrintReport();
    });
    CR10 &cr = CR10::Instancia();
    cr.NoMostrarPreview = false;
    cr.ExportarPDFDirecto = false;
    const struct {
        const char *caso;
        int desde, hasta;  // the print dialog's pages; 0: all
        bool entera;
    } casos[] = {
        {"all its pages", 0, 0, true},
        {"from page 2 on", 2, 2, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The income-tax certificate, through the main window's control and its viewer.
        dialogos.clear();
        impresoras.limpiar();
        dialogos.answerPreview(true);
        dialogos.answerPrinter({true, QStringLiteral("Oficina"), 1, {}, c.desde, c.hasta});
        std::int32_t id = 0;
        EXPECT_TRUE(clsRetencionGanancias().ImprimirRetencion(id, 77));
        const QString titulo = dialogos.shown().empty() ? QString() : dialogos.shown()[0].text;
        EXPECT_EQ(titulo, "Constancia de Retención");
        EXPECT_EQ(control.LastErrorNumber(), c.entera ? 0 : 482);
        EXPECT_EQ(control.LastErrorString(),
                  c.entera ? QString()
                           : "No se eligieron todas las páginas de " + titulo + ": no se imprimió entero.");
        EXPECT_EQ(impresoras.registro().contains(QStringLiteral("pagina 1")), c.entera);

        // The gross-income certificate, through the report window's "Imprimir".
        dialogos.clear();
        impresoras.limpiar();
        dialogos.answerPrinter({true, QStringLiteral("Oficina"), 1, {}, c.desde, c.hasta});
        QString ventana;
        const QString falla = imprimirDesdeLaVentana(&ventana);
        EXPECT_FALSE(ventana.isEmpty());
        EXPECT_EQ(falla,
                  c.entera ? QString()
                           : "No se eligieron todas las páginas de " + ventana + ": no se imprimió entero.");
        EXPECT_EQ(impresoras.registro().contains(QStringLiteral("pagina 1")), c.entera);
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Oficina")}) << "nothing else is told";
    }
}

// The program's own link between the certificate and the report window (the one start-up
// installs) hands over the request's window state: the viewer opens maximised, over the whole work
// area of the screen.
TEST_P(Constancias, TheCertificateWindowOpensMaximisedThroughTheProgramsLink) {
    CR10 &cr = CR10::Instancia();
    cr.NoMostrarPreview = false;
    cr.ExportarPDFDirecto = false;
    bool vista = false, maximizada = false;
    QRect marco;
    QTimer::singleShot(0, [&] {
        CR10 &v = CR10::Instancia();
        QCoreApplication::processEvents();  // the window system's answer to the state
        vista = v.isVisible() && v.isModal();
        maximizada = v.windowState().testFlag(Qt::WindowMaximized);
        marco = v.frameGeometry();
        if (const QString carpeta = qEnvironmentVariable("TRAMVALE_CAPTURAS"); !carpeta.isEmpty())
            v.grab().save(carpeta + QStringLiteral("/CR10_constancia.png"));
        v.cmdClose->click();
    });
    std::int32_t nro = 1;
    double monto = 0;
    std::int16_t provincia = 0;
    ASSERT_TRUE(clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia));
    EXPECT_TRUE(vista);
    EXPECT_TRUE(maximizada);
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    EXPECT_EQ(marco, pantalla->availableGeometry());
}

INSTANTIATE_TEST_SUITE_P(Bases, Constancias, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
