// "Your first invoice" of the README, followed as a new user would on the demo: the main window
// found and driven by the names of its controls, the invoice printed by the "PDF" printer the demo
// sets for every letter, into the folder Comprobantes of the program folder. On SQLite and on the
// MySQL test server.
#include "VentanaFixture.h"
#include "data/SchemaInstaller.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/frmImprimirfacturas.h"
#include "support/ImpresorasPdf.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

namespace MsgAnswer = platform::MsgAnswer;

class PrimeraFactura : public ventanatest::VentanaAmbasBases {
protected:
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        VentanaAmbasBases::TearDown();
    }
    // The demo machine as make_demo leaves it, and the window as start-up shows it.
    frmMain &comoElDemo() {
        sesion.RutaBaseTemporal = dir.file("Temporal.mdb");
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.RutaServidor = programa.path();
        demo::configurarVentanaPrincipal(programa.path());
        // The second row's vouchers are recorded in the temporary database.
        sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
        sesion.ConexionTemporal->open(
            platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase));
        return cargar();
    }
    template <typename T>
    static T *control(frmMain &v, const char *nombre) {
        T *c = v.findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    // Types the delivery note's number, leaves the box, presses "C&rear Comprobantes" and answers
    // Yes when asked to print.
    void facturarRemito(frmMain &v, const QString &numero) {
        InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
        nro->SetText(numero);
        nro->AlSalir();
        ASSERT_FALSE(control<QLabel>(v, "lblCliente")->text().isEmpty()) << "the customer shows";
        dialogos.clear();
        dialogos.answer(MsgAnswer::Yes);
        control<QPushButton>(v, "cmdComenzar2")->click();
        sesion.ConexionTemporal.reset();
        EXPECT_EQ(dialogos.pendingAnswers(), 0u) << dialogos.texts().join('\n').toStdString();
    }
    // The generated voucher of that letter: its file in Comprobantes and its printed mark.
    // "FV-A-0001-00000001-E1-S2.pdf" in Comprobantes: the file of the run's voucher of that letter.
    QString archivoDe(const QString &letra, QString *impreso) {
        const QStringList fila =
            filas("SELECT Tipo, Boca, Numero, Empresa, Sucursal, YaSeImprimio FROM Facturas WHERE Letra = '" +
                  letra + "' AND NroInterno IN (" + generados() + ")");
        if (fila.size() != 1) return {};
        const QStringList c = fila[0].split('|');
        *impreso = c[5];
        const QString tipo = c[0].toInt() == 11 ? QStringLiteral("REM") : QStringLiteral("FV");
        return QDir(programa.file(QStringLiteral("Comprobantes")))
            .filePath(QStringLiteral("%1-%2-%3-%4-E%5-S%6.pdf")
                          .arg(tipo, letra)
                          .arg(c[1].toInt(), 4, 10, QLatin1Char('0'))
                          .arg(c[2].toInt(), 8, 10, QLatin1Char('0'))
                          .arg(c[3].toInt())
                          .arg(c[4].toInt()));
    }
    static QString generados() {
        QStringList l;
        const auto &g = CorridaGeneracion::NroInternosGenerados();
        for (std::size_t i = 1; i < g.size(); ++i) l << QString::number(g[i]);
        return l.join(',');
    }
    static bool hayPdfToText() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }
};

TEST_P(PrimeraFactura, ADeliveryNoteOfTheDemoBecomesAnInvoicePdfInComprobantes) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = comoElDemo();
    // What the demo's saved configuration shows: delivery notes of Santa Fe, invoiced on row 0.
    EXPECT_EQ(control<QComboBox>(v, "cboTipoComp")->currentText(), "Remito");
    EXPECT_TRUE(control<QCheckBox>(v, "chkUnComprobante")->isChecked());
    facturarRemito(v, QStringLiteral("1201"));
    ASSERT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 2u)
        << dialogos.texts().join('\n').toStdString();
    QString impreso;
    const QString pdf = archivoDe(QStringLiteral("A"), &impreso);
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n" << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(impreso, "S");
    const QString texto = testsupport::ImpresorasPdf::texto(pdf);
    const QString numero = QFileInfo(pdf).completeBaseName().mid(5, 13);  // "0001-00000001"
    EXPECT_TRUE(texto.contains(QStringLiteral("Nº ") + numero)) << texto.toStdString();
    const QString cliente = filas("SELECT Nombre FROM Clientes WHERE IdCliente = 1").value(0);
    EXPECT_TRUE(texto.contains(cliente)) << cliente.toStdString() << "\n" << texto.toStdString();
}

TEST_P(PrimeraFactura, WithBothRowsTheInvoiceAndTheLetterXVoucherEachGetTheirPdf) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = comoElDemo();
    control<QCheckBox>(v, "chkUnComprobante")->click();
    QComboBox *mas = control<QComboBox>(v, "cboDiferencia(0)");
    v.ElegirItem(mas, mas->findText(">"));
    QComboBox *menos = control<QComboBox>(v, "cboDiferencia(1)");
    v.ElegirItem(menos, menos->findText("<"));
    facturarRemito(v, QStringLiteral("1201"));
    for (const QString &letra : {QStringLiteral("A"), QStringLiteral("X")}) {
        SCOPED_TRACE(letra.toStdString());
        QString impreso;
        const QString pdf = archivoDe(letra, &impreso);
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n"
                                        << dialogos.texts().join('\n').toStdString();
        EXPECT_EQ(impreso, "S");
        EXPECT_FALSE(testsupport::ImpresorasPdf::texto(pdf).trimmed().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, PrimeraFactura,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
