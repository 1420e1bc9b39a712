// The main job from the button to the printed page, on the demo, on SQLite and on the MySQL test
// server: an order chosen in the main window becomes an electronic invoice, the stand-in authoriser
// gives it its code while the run waits, and the invoice is printed to PDF with that code.
#include "VentanaFixture.h"
#include "autorizador/AutorizadorCae.h"
#include "controls/InputBox.h"
#include "data/SchemaInstaller.h"
#include "generation/CorridaGeneracion.h"
#include "printing/frmImprimirfacturas.h"
#include "support/GeometriaVentana.h"
#include "support/ImpresorasPdf.h"
#include "support/PaginaPdf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

namespace MsgAnswer = platform::MsgAnswer;

class GeneracionImpresa : public ventanatest::VentanaAmbasBases {
protected:
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        VentanaAmbasBases::TearDown();
    }
    // The demo machine's options with the PDF printer for letters A and X, and the temporary
    // database; false when poppler's pdftotext is missing.
    bool prepararImpresion() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return false;
        sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.RutaServidor = programa.path();
        demo::configurarVentanaPrincipal(programa.path());
        for (const char *letra : {"A", "X"}) {
            opcion(QStringLiteral("PC_Impresora_") + QLatin1String(letra), "PDF");
            opcion(QStringLiteral("PC_Impresora_Cantidad") + QLatin1String(letra), "1");
        }
        opcion("PC_Time_CAE", "30");
        return true;
    }
    // Presses "C&rear Comprobantes" and answers `respuesta` (Yes unless told) to printing, while the
    // authoriser works beside the program as another program would.
    void crearEImprimir(frmMain &v, int respuesta = MsgAnswer::Yes) {
        // The layouts are those of the company and branch the user logged into.
        sesion.FiltroEmpresaSucursal = QStringLiteral(" Empresa = 1 AND Sucursal = 2 ");
        autorizador::AutorizadorCae autorizador(*conexion, std::chrono::milliseconds(0));
        QTimer autorizando;
        QObject::connect(&autorizando, &QTimer::timeout,
                         [&] { autorizador.Pasada(autorizador::Reloj::now(), QDate::currentDate()); });
        autorizando.start(100);
        dialogos.clear();
        dialogos.answer(respuesta);
        v.cmdComenzar2->click();
    }
    // "Herramientas" -> "Imprimir Comprobantes": the voucher printer over the run's company and
    // branch, on the series A-0001 as it opens.
    frmImprimirfacturas &ventanaDeImpresion(frmMain &v) {
        v.findChild<QAction *>(QStringLiteral("mnuImprimirComprobantes"))->trigger();
        frmImprimirfacturas &w = frmImprimirfacturas::Instancia();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.ibxLetra->Text(), "A");
        EXPECT_EQ(w.ibxSucursal->Text(), "0001");
        return w;
    }
    // The invoice of that NroInterno: its number in eight digits and its CAE.
    QStringList numeroYCae(std::int32_t nro) {
        const QStringList c =
            filas(QStringLiteral("SELECT Numero, CAE FROM Facturas WHERE NroInterno = %1").arg(nro))
                .value(0)
                .split('|');
        return {QStringLiteral("%1").arg(c.value(0).toInt(), 8, 10, QLatin1Char('0')), c.value(1)};
    }

    testsupport::ImpresorasPdf impresoras{programa.path()};
};

TEST_P(GeneracionImpresa, AnOrderBecomesAnAuthorisedInvoicePrintedWithItsCode) {
    if (!prepararImpresion()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = cargar();
    pedidoAFacturaA(v);
    if (!v.chkElectronica->isChecked()) v.chkElectronica->click();
    v.ElegirItem(v.cboMediodePago[0], v.cboMediodePago[0]->findData(2));  // Cuenta Corriente

    crearEImprimir(v);

    const auto &generados = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(generados.size(), 2u) << dialogos.texts().join('\n').toStdString();
    const QString factura = QString::number(generados[1]);
    const int pedido = nroInterno("Presupuestos", 13, 1, 2, 101);
    const QStringList cabecera = filas(
        "SELECT Tipo, Letra, Boca, Numero, Anterior, CAE, YaSeImprimio, MontoComprobante FROM Facturas "
        "WHERE NroInterno = " +
        factura);
    ASSERT_EQ(cabecera.size(), 1);
    const QStringList c = cabecera[0].split('|');
    EXPECT_EQ(c.mid(0, 3), QStringList({"1", "A", "1"}));
    EXPECT_EQ(c[4], QStringLiteral("P%1").arg(pedido));
    EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(c[5]).hasMatch()) << c[5].toStdString();
    EXPECT_EQ(c[6], "S") << "printed";
    EXPECT_EQ(filas(QStringLiteral("SELECT Siguiente FROM Presupuestos WHERE NroInterno = %1").arg(pedido)),
              QStringList{"F" + factura});
    EXPECT_FALSE(
        filas("SELECT CAE_Vencimiento FROM Facturas WHERE NroInterno = " + factura).value(0).isEmpty());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = " + factura),
              QStringList{"3"});
    // Sold on account with a single due date: the whole total is owed in one movement.
    const QStringList cuenta =
        filas("SELECT Operacion, Cuota, Debe, Haber FROM CtaCte WHERE IdFactura = " + factura);
    ASSERT_EQ(cuenta.size(), 1) << dialogos.texts().join('\n').toStdString();
    const QStringList m = cuenta[0].split('|');
    EXPECT_EQ(m.mid(0, 2), QStringList({"DC", "1"}));
    EXPECT_GT(c[7].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(m[2].toDouble(), c[7].toDouble());
    EXPECT_DOUBLE_EQ(m[3].toDouble(), 0.0);

    ASSERT_EQ(impresoras.archivos().size(), 1) << dialogos.texts().join('\n').toStdString();
    const QString pagina = testsupport::ImpresorasPdf::texto(impresoras.archivos()[0]);
    // The voucher's own data where the layout puts them: number, customer, lines, total and code.
    const QString total = QString::number(c[7].toDouble(), 'f', 2).replace('.', ',');
    const QString numero = QStringLiteral("Nº 0001-%1").arg(c[3].toInt(), 8, 10, QLatin1Char('0'));
    for (const QString &esperado :
         {numero, QStringLiteral("Señor(es): Almacén Don Tito S.R.L."),
          QStringLiteral("Yerba mate suave 1 kg"), QStringLiteral("Harina de trigo 000 1 kg"),
          QStringLiteral("Agua mineral sin gas 2 l"), QStringLiteral("Total: ") + total,
          QStringLiteral("CAE Nº: ") + c[5]})
        EXPECT_TRUE(pagina.contains(esperado)) << esperado.toStdString() << "\n" << pagina.toStdString();
    EXPECT_EQ(v.ibxNroComprobante->Text(), "");
}

TEST_P(GeneracionImpresa, BothRowsArePrintedTheInvoiceWithItsCodeTheLetterXWithout) {
    if (!prepararImpresion()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    // The writer records the second row's vouchers in the temporary database.
    sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
    sesion.ConexionTemporal->open(
        platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase));
    frmMain &v = cargar();
    pedidoAFacturaA(v);
    v.ibxNroComprobante->SetText("103");
    v.ibxNroComprobante->AlSalir();
    if (v.chkUnComprobante->isChecked()) v.chkUnComprobante->click();
    if (!v.chkElectronica->isChecked()) v.chkElectronica->click();
    v.ElegirItem(v.cboTipoDestino[1], v.cboTipoDestino[1]->findData(1));
    v.ElegirItem(v.cboDestinoEmp[1], v.cboDestinoEmp[1]->findData(1));
    v.ElegirItem(v.cboDestinoSuc[1], v.cboDestinoSuc[1]->findData(2));
    v.ibxDestinoLetra[1]->SetText("X");
    v.ibxDestinoBoca[1]->SetText("1");
    v.ibxItemsPorCom[1]->SetText("20");
    v.ElegirItem(v.cboDiferencia[0], v.cboDiferencia[0]->findText(">"));
    v.ElegirItem(v.cboDiferencia[1], v.cboDiferencia[1]->findText("<"));
    crearEImprimir(v);
    sesion.ConexionTemporal.reset();

    const auto &generados = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(generados.size(), 3u) << dialogos.texts().join('\n').toStdString();
    QStringList paginas;
    for (const QString &pdf : impresoras.archivos()) paginas << testsupport::ImpresorasPdf::texto(pdf);
    ASSERT_EQ(paginas.size(), 2) << dialogos.texts().join('\n').toStdString();
    for (int i = 0; i < 2; ++i) {
        const QString nro = QString::number(generados[static_cast<std::size_t>(i + 1)]);
        const QStringList c =
            filas("SELECT Letra, Numero, CAE, YaSeImprimio FROM Facturas WHERE NroInterno = " + nro)
                .value(0)
                .split('|');
        ASSERT_EQ(c.size(), 4);
        EXPECT_EQ(c[0], i == 0 ? "A" : "X");
        EXPECT_EQ(c[3], "S") << "printed";
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("0001-%1").arg(c[1].toInt(), 8, 10, QLatin1Char('0'))))
            << paginas[i].toStdString();
        if (i == 0) {
            EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(c[2]).hasMatch()) << c[2].toStdString();
            EXPECT_TRUE(paginas[i].contains(QStringLiteral("CAE Nº: ") + c[2])) << paginas[i].toStdString();
        } else {
            EXPECT_TRUE(c[2].isEmpty()) << "letter X is not electronic";
            EXPECT_FALSE(paginas[i].contains(QStringLiteral("CAE"))) << paginas[i].toStdString();
        }
    }
}

// The clerk prints an electronic invoice again from the menu after the program started over, when
// "Factura Electrónica" is off as at every start: the page keeps the code and its barcode, the same
// bars the run printed. With TRAMVALE_PAGINAS_PDF naming a folder the page is left there as a picture.
TEST_P(GeneracionImpresa, AReprintFromTheMenuAfterARestartHasTheCodeAndItsBarcode) {
    if (!prepararImpresion()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = cargar();
    pedidoAFacturaA(v);
    if (!v.chkElectronica->isChecked()) v.chkElectronica->click();
    crearEImprimir(v);
    const auto &generados = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(generados.size(), 2u) << dialogos.texts().join('\n').toStdString();
    const QStringList factura = numeroYCae(generados[1]);
    const QString &cae = factura[1];
    ASSERT_TRUE(QRegularExpression("^\\d{14}$").match(cae).hasMatch()) << cae.toStdString();
    ASSERT_EQ(impresoras.archivos().size(), 1) << dialogos.texts().join('\n').toStdString();

    frmMain::Destruir();
    frmMain &otra = cargar();
    ASSERT_FALSE(otra.chkElectronica->isChecked()) << "off at every start";
    frmImprimirfacturas &w = ventanaDeImpresion(otra);
    testsupport::MostrarEnPantalla(w);
    testsupport::CapturarVentana(w, QStringLiteral("frmImprimirfacturas_reimpresion"));
    w.ibxDesdeNumero->SetText(factura[0]);
    w.ibxHastaNumero->SetText(factura[0]);
    w.cboImpresoras->setCurrentIndex(w.cboImpresoras->findText(QStringLiteral("PDF")));
    ASSERT_GE(w.cboImpresoras->currentIndex(), 0);
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);  // "¿ Comienza con la Impresión ?"
    dialogos.answer(MsgAnswer::Yes);  // printed before: print it again
    w.findChild<QPushButton *>(QStringLiteral("cmdBotones(5)"))->click();
    EXPECT_EQ(dialogos.pendingAnswers(), 0u) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join('\n').toStdString();
    w.close();

    ASSERT_EQ(impresoras.archivos().size(), 2) << dialogos.texts().join('\n').toStdString();
    const QString pagina = testsupport::ImpresorasPdf::texto(impresoras.archivos()[1]);
    EXPECT_TRUE(pagina.contains(QStringLiteral("CAE Nº: ") + cae)) << pagina.toStdString();
    // The barcode's digits: issuer CUIT, type 01, point of sale 0001, the code, its expiry, a check.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b\\d{11}010001") + cae + QStringLiteral("\\d{9}\\b"))
                    .match(pagina)
                    .hasMatch())
        << pagina.toStdString();
    if (!testsupport::PaginaPdf::disponible()) return;
    const QImage primera = testsupport::PaginaPdf::leer(impresoras.archivos()[0]);
    const QImage otraVez = testsupport::PaginaPdf::leer(impresoras.archivos()[1]);
    ASSERT_FALSE(otraVez.isNull());
    const QString carpeta = qEnvironmentVariable("TRAMVALE_PAGINAS_PDF");
    if (!carpeta.isEmpty()) otraVez.save(carpeta + QStringLiteral("/reimpresion_factura_a.png"));
    // The bars where the layout puts CAE_CODBARRAS (700, 15550), as the run drew them.
    const QRect barras(700 / 20, 15550 / 20, 4000 / 20, 400 / 20);
    EXPECT_TRUE(testsupport::PaginaPdf::hayTinta(otraVez, 700, 15550, 4000, 400)) << "the bars";
    EXPECT_EQ(otraVez.copy(barras), primera.copy(barras));
}

// "No" to the print question leaves the invoice not printed, and "Imprimir solo las no impresas"
// offers a range that reaches it.
TEST_P(GeneracionImpresa, AnInvoiceLeftUnprintedByNoIsInTheRangeOfTheUnprinted) {
    if (!prepararImpresion()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = cargar();
    pedidoAFacturaA(v);
    crearEImprimir(v, MsgAnswer::No);
    const auto &generados = CorridaGeneracion::NroInternosGenerados();
    ASSERT_EQ(generados.size(), 2u) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(impresoras.archivos().isEmpty());
    EXPECT_EQ(
        filas(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(generados[1])),
        QStringList{"N"});
    const QString numero = numeroYCae(generados[1])[0];

    frmImprimirfacturas &w = ventanaDeImpresion(v);
    w.chkMostrarNoImpresas->click();
    w.ibxLetra_AlSalir();
    EXPECT_LE(w.ibxDesdeNumero->Text(), numero);
    EXPECT_EQ(w.ibxHastaNumero->Text(), numero) << "the newest of the series";
    testsupport::MostrarEnPantalla(w);
    testsupport::CapturarVentana(w, QStringLiteral("frmImprimirfacturas_no_impresas"));
    w.close();
}

INSTANTIATE_TEST_SUITE_P(Bases, GeneracionImpresa,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
