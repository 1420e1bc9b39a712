// The main job from the button to the printed page, on the demo, on SQLite and on the MySQL test
// server: an order chosen in the main window becomes an electronic invoice, the stand-in authoriser
// gives it its code while the run waits, and the invoice is printed to PDF with that code.
#include "VentanaFixture.h"
#include "autorizador/AutorizadorCae.h"
#include "controls/InputBox.h"
#include "data/SchemaInstaller.h"
#include "generation/CorridaGeneracion.h"
#include "printing/frmImprimirfacturas.h"
#include "support/ImpresorasPdf.h"

#include <QCheckBox>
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
    QStringList filas(const QString &sql) {
        QStringList r;
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList c;
            for (int i = 0; i < rs.fieldCount(); ++i) c << rs.field(i).value().toString();
            r << c.join('|');
        }
        return r;
    }
};

TEST_P(GeneracionImpresa, AnOrderBecomesAnAuthorisedInvoicePrintedWithItsCode) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado: no se puede leer la página";
    sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
    schema::createTemporalTemplate(sesion.RutaBaseTemporal);
    sesion.RutaServidor = programa.path();
    // The demo machine's options, the letter-A vouchers printed on the PDF printer.
    demo::configurarVentanaPrincipal(programa.path());
    opcion("PC_Impresora_A", "PDF");
    opcion("PC_Impresora_CantidadA", "1");
    opcion("PC_Time_CAE", "30");
    testsupport::ImpresorasPdf impresoras(programa.path());

    frmMain &v = cargar();
    // The layouts are those of the company and branch the user logged into.
    sesion.FiltroEmpresaSucursal = QStringLiteral(" Empresa = 1 AND Sucursal = 2 ");
    pedidoAFacturaA(v);
    if (!v.chkElectronica->isChecked()) v.chkElectronica->click();
    v.ElegirItem(v.cboMediodePago[0], v.cboMediodePago[0]->findData(2));  // Cuenta Corriente

    // The authoriser works beside the program while the run waits, as another program would.
    autorizador::AutorizadorCae autorizador(*conexion, std::chrono::milliseconds(0));
    QTimer autorizando;
    QObject::connect(&autorizando, &QTimer::timeout,
                     [&] { autorizador.Pasada(autorizador::Reloj::now(), QDate::currentDate()); });
    autorizando.start(100);
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);  // print
    v.cmdComenzar2->click();
    autorizando.stop();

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

INSTANTIATE_TEST_SUITE_P(Bases, GeneracionImpresa,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
