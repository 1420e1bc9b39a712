// "Your first invoice" of the README, followed as a new user would on the demo: the main window
// found and driven by the names of its controls, the invoice printed by the "PDF" printer the demo
// sets for every letter, into the folder Comprobantes of the program folder; an electronic invoice
// that waits for its code, and an invoice left unprinted that "Herramientas" prints again. On SQLite
// and on the MySQL test server.
#include "VentanaFixture.h"
#include "autorizador/AutorizadorCae.h"
#include "controls/frmMess.h"
#include "data/SchemaInstaller.h"
#include "generation/EsperaCAE.h"
#include "mainwindow/ModeloBusqueda.h"
#include "mainwindow/frmBuscarPresupuestos.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/runtime/RelojMonotono.h"
#include "printing/CorridaImpresion.h"
#include "printing/frmImprimirfacturas.h"
#include "support/GeometriaVentana.h"
#include "support/ImpresorasPdf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

namespace MsgAnswer = platform::MsgAnswer;

// The clock of the CAE wait: every pause of the wait first does the test's step, then lets the
// stand-in authoriser look at the database, as the one scripts/run starts does.
class RelojConAutorizador {
public:
    RelojConAutorizador(platform::db::Connection &base, int demoraMs)
        : m_autorizador(base, std::chrono::milliseconds(demoraMs)), m_comienzo(autorizador::Reloj::now()) {
        m_reloj.milisegundos = [this] { return ms; };
        m_reloj.pausa = [this](int pausa) {
            ms += pausa;
            if (alPausar) alPausar();
            Pasada();
        };
        platform::FijarReloj(&m_reloj);
    }
    ~RelojConAutorizador() { platform::FijarReloj(nullptr); }
    RelojConAutorizador(const RelojConAutorizador &) = delete;
    RelojConAutorizador &operator=(const RelojConAutorizador &) = delete;
    int Pasada() {
        return m_autorizador.Pasada(m_comienzo + std::chrono::milliseconds(ms), QDate::currentDate());
    }
    std::int64_t ms = 0;
    std::function<void()> alPausar;

private:
    autorizador::AutorizadorCae m_autorizador;
    autorizador::Reloj::time_point m_comienzo;
    platform::RelojMonotono m_reloj;
};

class PrimeraFactura : public ventanatest::VentanaAmbasBases {
protected:
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        frmBuscarPresupuestos::EstablecerAlMostrar(nullptr);
        frmBuscarPresupuestos::Destruir();
        frmMess::Instancia().hide();
        VentanaAmbasBases::TearDown();
    }
    template <typename T>
    static T *control(frmMain &v, const char *nombre) {
        T *c = v.findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    // Types the delivery note's number, leaves the box, presses "C&rear Comprobantes" and answers
    // `respuesta` (Yes unless told) when asked to print.
    void facturarRemito(frmMain &v, const QString &numero, int respuesta = MsgAnswer::Yes) {
        InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
        nro->SetText(numero);
        nro->AlSalir();
        ASSERT_FALSE(control<QLabel>(v, "lblCliente")->text().isEmpty()) << "the customer shows";
        dialogos.clear();
        dialogos.answer(respuesta);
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
    // "Herramientas" -> "Imprimir Comprobantes": the series A-0001 offered up to its last invoice, the
    // one invoice `numero` printed on "PDF"; the origin's company and branch current again after.
    void imprimirDesdeElMenu(frmMain &v, const QString &numero) {
        if (!qEnvironmentVariableIsEmpty("TRAMVALE_CAPTURAS")) {
            v.mnuHerramientas->popup(v.mapToGlobal(QPoint(0, 0)));
            QCoreApplication::processEvents();
            testsupport::CapturarVentana(*v.mnuHerramientas, QStringLiteral("mnuHerramientas"));
            v.mnuHerramientas->hide();
        }
        control<QAction>(v, "mnuImprimirComprobantes")->trigger();
        frmImprimirfacturas &w = frmImprimirfacturas::Instancia();
        EXPECT_TRUE(w.isVisible());
        testsupport::CapturarVentana(w, QStringLiteral("frmImprimirfacturas_desde_menu"));
        EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
        const auto caja = [&](const char *nombre) { return w.findChild<InputBox *>(QLatin1String(nombre)); };
        EXPECT_EQ(caja("ibxLetra")->Text(), "A");
        EXPECT_EQ(caja("ibxSucursal")->Text(), "0001");
        // The range offered reaches the new invoice, the last of its series.
        EXPECT_EQ(caja("ibxHastaNumero")->Text(), numero);
        caja("ibxDesdeNumero")->SetText(numero);
        // It lists and prints in the branch the run wrote the invoice in.
        EXPECT_EQ(sesion.SucursalActual, v.cboDestinoSuc[0]->currentData().toInt());
        auto *impresoras = w.findChild<QComboBox *>(QStringLiteral("cboImpresoras"));
        impresoras->setCurrentIndex(impresoras->findText(QStringLiteral("PDF")));
        ASSERT_GE(impresoras->currentIndex(), 0);
        dialogos.clear();
        dialogos.answer(MsgAnswer::Yes);  // "¿ Comienza con la Impresión ?"
        w.findChild<QPushButton *>(QStringLiteral("cmdBotones(5)"))->click();
        EXPECT_EQ(dialogos.pendingAnswers(), 0u) << dialogos.texts().join('\n').toStdString();
        w.close();
        // The origin's company and branch are current again.
        EXPECT_EQ(sesion.SucursalActual, v.cboSucursal->currentData().toInt());
    }
    // The generated invoice of letter A: its NroInterno, number and CAE.
    QStringList facturaA() {
        return filas(
                   "SELECT NroInterno, Numero, CAE, YaSeImprimio FROM Facturas WHERE Letra = 'A' AND "
                   "NroInterno IN (" +
                   generados() + ")")
            .value(0)
            .split('|');
    }
    static int posicion(const QStringList &textos, const QString &parte) {
        for (int i = 0; i < textos.size(); ++i)
            if (textos[i].contains(parte)) return i;
        return -1;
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

// The README's walk-through with "Factura Electrónica" ticked: the delivery note picked in the
// search window (at 1,024 x 768 every number whole), the box with the number written, the question,
// the wait until the authoriser writes the code, and the invoice printed with it.
TEST_P(PrimeraFactura, AnElectronicInvoiceWaitsForItsCodeAndPrintsWithIt) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = comoElDemo();
    frmBuscarPresupuestos::EstablecerAlMostrar([&](frmBuscarPresupuestos &b) {
        b.setWindowState(Qt::WindowNoState);
        b.resize(1024, 768);
        testsupport::MostrarEnPantalla(b);
        // The demo's vouchers are dated around the day it was made: the whole list.
        auto *periodo = b.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"));
        periodo->click();
        b.Buscar();
        auto *grilla = b.findChild<QTableView *>(QStringLiteral("grdDataGrid"));
        const ModeloBusqueda &m = b.Modelo();
        const int comprobante = m.Titulos().indexOf(QStringLiteral("Comprobante"));
        const int fecha = m.Titulos().indexOf(QStringLiteral("Fecha"));
        ASSERT_GE(comprobante, 0);
        int fila1201 = -1;
        QStringList numeros;
        const QFontMetrics medida(grilla->font());
        // Every number and date whole: no two of them can read the same.
        for (int f = 0; f < m.rowCount(); ++f) {
            const QString numero = m.data(m.index(f, comprobante)).toString();
            numeros << numero;
            if (numero.endsWith(QLatin1String("1201"))) fila1201 = f;
            EXPECT_GT(grilla->columnWidth(comprobante), medida.horizontalAdvance(numero))
                << numero.toStdString();
            const QString dia = m.data(m.index(f, fecha)).toString();
            EXPECT_GT(grilla->columnWidth(fecha), medida.horizontalAdvance(dia)) << dia.toStdString();
        }
        EXPECT_TRUE(numeros.filter(QStringLiteral("1202")).size() == 1) << numeros.join(' ').toStdString();
        int ancho = 0;
        for (int c = 0; c < m.columnCount(); ++c)
            if (!grilla->isColumnHidden(c)) ancho += grilla->columnWidth(c);
        EXPECT_LE(ancho, grilla->viewport()->width()) << "the list fits the window's width";
        QCoreApplication::processEvents();  // the labels of the chosen row laid out again
        const QStringList problemas = testsupport::ProblemasDeGeometria(b);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
        auto *elegido = b.findChild<QLabel *>(QStringLiteral("lblComprobanteActual"));
        ASSERT_GE(fila1201, 0) << numeros.join(' ').toStdString();
        grilla->setCurrentIndex(m.index(fila1201, comprobante));
        EXPECT_EQ(elegido->text(), QStringLiteral("Comprobante seleccionado: ") + numeros[fila1201]);
        const QString capturas = qEnvironmentVariable("TRAMVALE_CAPTURAS");
        if (!capturas.isEmpty()) {
            QDir().mkpath(capturas);
            b.grab().save(capturas + QStringLiteral("/buscar_remitos_1024.png"));
        }
        b.Elegir();
    });
    control<QPushButton>(v, "cmdBuscarComp")->click();
    ASSERT_EQ(control<InputBox>(v, "ibxNroComprobante")->Text(), "1201");
    ASSERT_FALSE(control<QLabel>(v, "lblCliente")->text().isEmpty());

    control<QCheckBox>(v, "chkElectronica")->click();
    RelojConAutorizador reloj(*conexion, 2000);
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);
    control<QPushButton>(v, "cmdComenzar2")->click();
    sesion.ConexionTemporal.reset();
    EXPECT_EQ(dialogos.pendingAnswers(), 0u) << dialogos.texts().join('\n').toStdString();

    const QStringList factura = facturaA();
    ASSERT_EQ(factura.size(), 4) << dialogos.texts().join('\n').toStdString();
    // The box of the number written, then the question, then the wait of two seconds.
    const QString numero = QStringLiteral("A-0001 - %1").arg(factura[1].toInt(), 8, 10, QLatin1Char('0'));
    const int caja = posicion(dialogos.texts(), numero);
    const int pregunta = posicion(dialogos.texts(), QStringLiteral("¿Desea Imprimir los Comprobantes?"));
    EXPECT_GE(caja, 0) << dialogos.texts().join('\n').toStdString();
    EXPECT_LT(caja, pregunta);
    EXPECT_GE(reloj.ms, 2000);
    const QString cae = factura[2];
    EXPECT_EQ(cae.size(), 14) << cae.toStdString();
    EXPECT_EQ(factura[3], "S");
    QString impreso;
    const QString pdf = archivoDe(QStringLiteral("A"), &impreso);
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(testsupport::ImpresorasPdf::texto(pdf).contains(cae));
}

// A print cut short at the CAE wait: the wait window's close box ends the wait as "Cancelar" does,
// the invoice stays unprinted and is named; once its code has come, "Herramientas" → "Imprimir
// Comprobantes" prints it.
TEST_P(PrimeraFactura, AnInvoiceLeftUnprintedAtTheWaitIsPrintedAgainFromTheMenu) {
    if (!hayPdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    frmMain &v = comoElDemo();
    InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
    nro->SetText(QStringLiteral("1201"));
    nro->AlSalir();
    control<QCheckBox>(v, "chkElectronica")->click();

    // The authoriser takes a minute: the clerk does not wait for it.
    RelojConAutorizador reloj(*conexion, 60000);
    reloj.alPausar = [&] {
        if (reloj.ms != 1000) return;
        EXPECT_TRUE(EsperaCAE::EnCurso());
        testsupport::CapturarVentana(frmMess::Instancia(), QStringLiteral("frmMess_espera_cae"));
        frmMess::Instancia().close();
    };
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);
    control<QPushButton>(v, "cmdComenzar2")->click();
    sesion.ConexionTemporal.reset();
    EXPECT_FALSE(EsperaCAE::EnCurso());
    EXPECT_EQ(reloj.ms, 1000) << "the close box ended the wait";
    EXPECT_FALSE(frmMess::Instancia().isVisible());

    QStringList factura = facturaA();
    ASSERT_EQ(factura.size(), 4) << dialogos.texts().join('\n').toStdString();
    const QString numero = QStringLiteral("%1").arg(factura[1].toInt(), 8, 10, QLatin1Char('0'));
    platform::db::Recordset fila;
    fila.open("SELECT * FROM Facturas WHERE NroInterno = " + factura[0], *conexion);
    const QString sinCAE = QStringLiteral("No se imprimieron los comprobantes que todavía no tienen CAE: ") +
                           CorridaImpresion::NombreTrabajo(fila) +
                           QStringLiteral(". Quedan sin marcar como impresos.");
    EXPECT_TRUE(dialogos.texts().contains(sinCAE)) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(factura[2], "FACTELEC");
    EXPECT_NE(factura[3], "S");

    // Printed from the menu while the code has not come: still not printed, and said so.
    imprimirDesdeElMenu(v, numero);
    EXPECT_TRUE(dialogos.texts().contains(sinCAE)) << dialogos.texts().join('\n').toStdString();
    EXPECT_NE(facturaA().value(3), "S");

    reloj.ms += 60000;
    ASSERT_EQ(reloj.Pasada(), 1);
    imprimirDesdeElMenu(v, numero);
    factura = facturaA();
    EXPECT_EQ(factura[3], "S");
    QString impreso;
    const QString pdf = archivoDe(QStringLiteral("A"), &impreso);
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n" << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(testsupport::ImpresorasPdf::texto(pdf).contains(factura[2]));
}

// The main window closed during the CAE wait stays, says so once, and closes by itself once the
// wait has ended ("Cancelar") and the run has printed what has its code.
TEST_P(PrimeraFactura, AMainWindowClosedDuringTheWaitClosesOnceTheWaitEnds) {
    frmMain &v = comoElDemo();
    testsupport::MostrarEnPantalla(v);
    InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
    nro->SetText(QStringLiteral("1201"));
    nro->AlSalir();
    control<QCheckBox>(v, "chkElectronica")->click();

    RelojConAutorizador reloj(*conexion, 60000);
    QStringList cierres;
    reloj.alPausar = [&] {
        if (reloj.ms == 1000 || reloj.ms == 1500) {
            // Asked twice: the window stays, and says why once.
            QCloseEvent cierre;
            QApplication::sendEvent(&v, &cierre);
            cierres << (cierre.isAccepted() ? "cerrada" : "queda");
            EXPECT_TRUE(v.isVisible());
        }
        if (reloj.ms == 2000) frmMess::Instancia().cmdCancelar->click();
    };
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);
    control<QPushButton>(v, "cmdComenzar2")->click();
    sesion.ConexionTemporal.reset();
    EXPECT_EQ(cierres, QStringList({"queda", "queda"}));
    EXPECT_EQ(reloj.ms, 2000) << "\"Cancelar\" ended the wait";
    EXPECT_EQ(dialogos.texts().count(EsperaCAE::AvisoAlCerrar), 1)
        << dialogos.texts().join('\n').toStdString();
    EXPECT_FALSE(v.isVisible()) << "the close asked for during the wait was done when the run ended";
    // The run ended first: it named the invoice the wait left without its code.
    EXPECT_TRUE(dialogos.texts().last().startsWith(
        QStringLiteral("No se imprimieron los comprobantes que todavía no tienen CAE")))
        << dialogos.texts().join('\n').toStdString();
}

// "No" to the print question leaves the invoice unprinted, with no file; the menu prints it.
TEST_P(PrimeraFactura, AnInvoiceWhosePrintWasDeclinedIsPrintedFromTheMenu) {
    frmMain &v = comoElDemo();
    facturarRemito(v, QStringLiteral("1201"), MsgAnswer::No);
    QStringList factura = facturaA();
    ASSERT_EQ(factura.size(), 4) << dialogos.texts().join('\n').toStdString();
    EXPECT_NE(factura[3], "S");
    QString impreso;
    const QString pdf = archivoDe(QStringLiteral("A"), &impreso);
    EXPECT_FALSE(QFile::exists(pdf)) << pdf.toStdString();

    imprimirDesdeElMenu(v, QStringLiteral("%1").arg(factura[1].toInt(), 8, 10, QLatin1Char('0')));
    EXPECT_EQ(facturaA().value(3), "S");
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n" << dialogos.texts().join('\n').toStdString();
}

// A delivery note invoiced already, typed again: the program's words, and "C&rear Comprobantes" then
// asks for a number instead of failing on the origin it has not got.
TEST_P(PrimeraFactura, ANumberInvoicedAlreadySaysSoAndTheRunAsksForANumber) {
    frmMain &v = comoElDemo();
    facturarRemito(v, QStringLiteral("1201"), MsgAnswer::No);
    InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
    ASSERT_EQ(CorridaGeneracion::NroInternosGenerados().size(), 2u)
        << dialogos.texts().join('\n').toStdString();

    dialogos.clear();
    nro->SetText(QStringLiteral("1201"));
    nro->AlSalir();
    EXPECT_EQ(dialogos.texts(),
              QStringList{"El Comprobante que intenta facturar no existe o ya fue facturado"});
    dialogos.clear();
    control<QPushButton>(v, "cmdComenzar2")->click();
    EXPECT_EQ(dialogos.texts(), QStringList{"Debe ingresar un numero de comprobante"});
    EXPECT_EQ(dialogos.shown().front().style, 64);
    // A number no voucher has keeps its own words, and says it is the number.
    dialogos.clear();
    nro->SetText(QStringLiteral("987654"));
    nro->AlSalir();
    EXPECT_EQ(dialogos.texts(), QStringList{"El Comprobante no existe. Verifique Numero, Letra y Estado\n"
                                            "Número: no hay ningún Remito 987654 en la empresa y "
                                            "sucursal elegidas."});
}

INSTANTIATE_TEST_SUITE_P(Bases, PrimeraFactura,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
