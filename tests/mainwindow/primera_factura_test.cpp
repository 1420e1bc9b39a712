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
#include "mainwindow/PanelEstado.h"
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
#include <QStatusBar>
#include <QTableView>
#include <functional>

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
            if (Pasada() > 0 && llegada < 0) llegada = ms;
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
    std::int64_t llegada = -1;  // when the first codes were written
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
    // one invoice `numero` printed on `impresora` ("PDF" unless told), `respuestas` scripting what
    // that printer asks; the origin's company and branch current again after.
    void imprimirDesdeElMenu(frmMain &v, const QString &numero,
                             const QString &impresora = QStringLiteral("PDF"),
                             const std::function<void()> &respuestas = {}) {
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
        impresoras->setCurrentIndex(impresoras->findText(impresora));
        ASSERT_GE(impresoras->currentIndex(), 0);
        dialogos.clear();
        dialogos.answer(MsgAnswer::Yes);  // "¿ Comienza con la Impresión ?"
        if (respuestas) respuestas();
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
    // The demo's main window with delivery note 1201 as the origin and "Factura Electrónica" ticked,
    // on screen when asked.
    // What panel `panel` of the status bar shows: shortened with "…" when the note does not fit.
    static QString panelVisible(frmMain &v, int panel) {
        QList<PanelEstado *> paneles;
        for (QLabel *etiqueta : v.StatusBar1->findChildren<QLabel *>())
            if (auto *p = dynamic_cast<PanelEstado *>(etiqueta)) paneles << p;
        return panel <= paneles.size() ? paneles[panel - 1]->text() : QString();
    }
    frmMain &remitoElectronico(bool enPantalla) {
        frmMain &v = comoElDemo();
        if (enPantalla) testsupport::MostrarEnPantalla(v);
        InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
        nro->SetText(QStringLiteral("1201"));
        nro->AlSalir();
        control<QCheckBox>(v, "chkElectronica")->click();
        return v;
    }
    // The clerk closes the main window during the wait and leaves; 30 seconds on, "¿Reintenta o
    // Cancela?" is up with nobody to answer it until `sondeosAntes` of its polls have passed, when
    // the clerk answers "Cancelar". The authoriser writes the code after `demoraMs`.
    struct CasoPregunta {
        int demoraMs;
        int sondeosAntes;
        bool impresa;
    };
    void cerrarDuranteLaPregunta(const CasoPregunta &c) {
        frmMain &v = remitoElectronico(true);
        RelojConAutorizador reloj(*conexion, c.demoraMs);
        reloj.alPausar = [&] {
            if (reloj.ms != 1000) return;
            QCloseEvent cierre;
            QApplication::sendEvent(&v, &cierre);
            EXPECT_FALSE(cierre.isAccepted());
        };
        std::int64_t pregunta = -1;
        dialogos.clear();
        dialogos.onShown([&](const platform::ScriptedDialogService::Shown &s) {
            if (s.text != EsperaCAE::PreguntaReintento) return;
            pregunta = reloj.ms;
            EXPECT_TRUE(frmMess::Instancia().isVisible());
            EXPECT_TRUE(frmMess::Instancia().Label2->text().startsWith(
                QStringLiteral("%1 s · con CAE: 0 de 1").arg(reloj.ms / 1000)))
                << frmMess::Instancia().Label2->text().toStdString();
            testsupport::CapturarVentana(frmMess::Instancia(), QStringLiteral("frmMess_pregunta_cae"));
        });
        dialogos.answer(MsgAnswer::Yes);
        dialogos.answerLate(c.sondeosAntes, MsgAnswer::Cancel);
        control<QPushButton>(v, "cmdComenzar2")->click();
        dialogos.onShown(nullptr);
        sesion.ConexionTemporal.reset();
        EXPECT_EQ(dialogos.pendingAnswers(), 0u) << dialogos.texts().join('\n').toStdString();
        EXPECT_GT(pregunta, 30000) << "asked once the 30 seconds were over";

        const auto &mostrados = dialogos.shown();
        const auto enPregunta = std::find_if(mostrados.begin(), mostrados.end(), [](const auto &s) {
            return s.text == EsperaCAE::PreguntaReintento;
        });
        ASSERT_NE(enPregunta, mostrados.end()) << dialogos.texts().join('\n').toStdString();
        EXPECT_EQ(enPregunta->style, 37);
        EXPECT_EQ(enPregunta->answeredByData, c.impresa);
        EXPECT_FALSE(dialogos.texts().contains(EsperaCAE::AvisoAlCerrar));
        const QStringList factura = facturaA();
        ASSERT_EQ(factura.size(), 4) << dialogos.texts().join('\n').toStdString();
        EXPECT_EQ(factura[3] == QLatin1String("S"), c.impresa);
        const bool dicho =
            posicion(dialogos.texts(), QStringLiteral("No se imprimieron los comprobantes que todavía "
                                                      "no tienen CAE")) >= 0;
        EXPECT_EQ(dicho, !c.impresa) << dialogos.texts().join('\n').toStdString();
        if (c.impresa) {
            EXPECT_EQ(factura[2].size(), 14);
            EXPECT_EQ(reloj.ms, reloj.llegada) << "printed at the look that saw the codes";
        } else {
            EXPECT_EQ(factura[2], "FACTELEC");
            EXPECT_EQ(reloj.llegada, -1);
        }
        EXPECT_FALSE(v.isVisible()) << "closed as asked";
        EXPECT_FALSE(EsperaCAE::EnCurso());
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
    EXPECT_EQ(v.PanelText(1), QStringLiteral("Se guardó 1 comprobante en PDF en la carpeta ") +
                                  QFileInfo(pdf).absolutePath() + QLatin1Char('.'));
    // The number emptied after the run takes the customer, the seller and the letter with it.
    for (const char *etiqueta : {"lblCliente", "lblVendedor"})
        EXPECT_TRUE(control<QLabel>(v, etiqueta)->text().isEmpty()) << etiqueta;
    EXPECT_TRUE(control<InputBox>(v, "ibxVendedor")->Text().isEmpty());
    EXPECT_TRUE(control<InputBox>(v, "ibxNroComprobante")->Text().isEmpty());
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
    // The run's vouchers told together.
    QString impreso;
    EXPECT_EQ(v.PanelText(1), QStringLiteral("Se guardaron 2 comprobantes en PDF en la carpeta ") +
                                  QFileInfo(archivoDe(QStringLiteral("A"), &impreso)).absolutePath() +
                                  QLatin1Char('.'));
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
    frmMain &v = remitoElectronico(false);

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

// The main window closed during the CAE wait stays, notes it in the wait window and the status bar
// without a box, and closes by itself once the wait has ended ("Cancelar") and the run has printed
// what has its code.
TEST_P(PrimeraFactura, AMainWindowClosedDuringTheWaitClosesOnceTheWaitEnds) {
    frmMain &v = remitoElectronico(true);

    RelojConAutorizador reloj(*conexion, 60000);
    QStringList cierres;
    reloj.alPausar = [&] {
        if (reloj.ms == 1000 || reloj.ms == 1500) {
            // Asked twice: the window stays, and says why where the clerk looks.
            QCloseEvent cierre;
            QApplication::sendEvent(&v, &cierre);
            cierres << (cierre.isAccepted() ? "cerrada" : "queda");
            EXPECT_TRUE(v.isVisible());
            // A short note that fits the window at 1,024 x 768, the whole of it in the tooltip.
            EXPECT_EQ(v.PanelText(1), EsperaCAE::AvisoAlCerrarBreve);
            EXPECT_EQ(panelVisible(v, 1), EsperaCAE::AvisoAlCerrarBreve);
            EXPECT_EQ(v.PanelToolTip(1), EsperaCAE::AvisoAlCerrar);
            EXPECT_TRUE(
                frmMess::Instancia().Label2->text().endsWith(QStringLiteral("se cerrará al imprimir")))
                << frmMess::Instancia().Label2->text().toStdString();
        }
        if (reloj.ms == 1500) {
            testsupport::CapturarVentana(frmMess::Instancia(), QStringLiteral("frmMess_cierre_pedido"));
            testsupport::CapturarVentana(v, QStringLiteral("frmMain_cierre_pedido"));
        }
        if (reloj.ms == 2000) frmMess::Instancia().cmdCancelar->click();
    };
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);
    control<QPushButton>(v, "cmdComenzar2")->click();
    sesion.ConexionTemporal.reset();
    EXPECT_EQ(cierres, QStringList({"queda", "queda"}));
    EXPECT_EQ(reloj.ms, 2000) << "\"Cancelar\" ended the wait";
    EXPECT_FALSE(dialogos.texts().contains(EsperaCAE::AvisoAlCerrar)) << "no box held the wait";
    EXPECT_FALSE(v.isVisible()) << "the close asked for during the wait was done when the run ended";
    // The run ended first: it named the invoice the wait left without its code.
    EXPECT_TRUE(dialogos.texts().last().startsWith(
        QStringLiteral("No se imprimieron los comprobantes que todavía no tienen CAE")))
        << dialogos.texts().join('\n').toStdString();
}

// Codes that arrive while the question is up close it: the invoice prints at the very look that saw
// them and the program closes as asked.
TEST_P(PrimeraFactura, TheWaitsQuestionClosesItselfWhenTheCodesArriveAndTheProgramCloses) {
    cerrarDuranteLaPregunta({33000, 40, true});
}

// Codes that never come leave the question to the clerk's "Cancelar": the invoice unprinted and
// named, and the program closes as asked.
TEST_P(PrimeraFactura, TheWaitsQuestionWithoutCodesLeavesTheInvoiceUnprintedAndSaysSo) {
    cerrarDuranteLaPregunta({600000, 4, false});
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
    // The status bar says what was left unprinted and where it is printed, whole at 1,024 x 768.
    const QString sinImprimir =
        QStringLiteral("Quedó 1 comprobante sin imprimir: Herramientas → Imprimir Comprobantes.");
    EXPECT_EQ(v.PanelText(1), sinImprimir);
    testsupport::MostrarEnPantalla(v);
    EXPECT_EQ(panelVisible(v, 1), sinImprimir);
    testsupport::CapturarVentana(v, QStringLiteral("frmMain_sin_imprimir"));

    v.SetPanelText(1, QString());
    imprimirDesdeElMenu(v, QStringLiteral("%1").arg(factura[1].toInt(), 8, 10, QLatin1Char('0')));
    EXPECT_EQ(facturaA().value(3), "S");
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n" << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(v.PanelText(1), QStringLiteral("Se guardó 1 comprobante en PDF en la carpeta ") +
                                  QFileInfo(pdf).absolutePath() + QLatin1Char('.'));
    testsupport::CapturarVentana(v, QStringLiteral("frmMain_impreso_en_pdf"));
}

// The invoice printed from the menu through "Vista Previa", to the file its print dialog offers in the
// folder of PDF files: written there, marked, and the status bar says so in place of its note of
// what was left unprinted.
TEST_P(PrimeraFactura, AnInvoicePrintedFromThePreviewIsToldInTheStatusBar) {
    frmMain &v = comoElDemo();
    facturarRemito(v, QStringLiteral("1201"), MsgAnswer::No);
    const QStringList factura = facturaA();
    ASSERT_EQ(factura.size(), 4) << dialogos.texts().join('\n').toStdString();
    QString impreso;
    const QString pdf = archivoDe(QStringLiteral("A"), &impreso);
    EXPECT_TRUE(v.PanelText(1).startsWith(QStringLiteral("Quedó 1 comprobante sin imprimir")))
        << v.PanelText(1).toStdString();
    testsupport::MostrarEnPantalla(v);
    imprimirDesdeElMenu(v, QStringLiteral("%1").arg(factura[1].toInt(), 8, 10, QLatin1Char('0')),
                        QStringLiteral("Vista Previa"), [&] {
                            dialogos.answerPreview(true);
                            dialogos.answerPrinter({true, {}, 1, pdf});
                        });
    EXPECT_EQ(facturaA().value(3), "S");
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << "\n" << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(v.PanelText(1), QStringLiteral("Se guardó 1 comprobante en PDF en el archivo ") + pdf + '.');
    testsupport::CapturarVentana(v, QStringLiteral("frmMain_vista_previa_impresa"));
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
    // "C&rear Comprobantes", once and again, says the same of the number there.
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.clear();
        control<QPushButton>(v, "cmdComenzar2")->click();
        EXPECT_EQ(dialogos.texts(),
                  QStringList{"El Comprobante que intenta facturar no existe o ya fue facturado"});
        EXPECT_EQ(dialogos.shown().front().style, 64);
    }
    // A number no voucher has keeps its own words, and says it is the number, also at each "Crear".
    const QStringList noExiste{
        "El Comprobante no existe. Verifique Numero, Letra y Estado\n"
        "Número: no hay ningún Remito 987654 en la empresa y "
        "sucursal elegidas."};
    dialogos.clear();
    nro->SetText(QStringLiteral("987654"));
    nro->AlSalir();
    EXPECT_EQ(dialogos.texts(), noExiste);
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.clear();
        control<QPushButton>(v, "cmdComenzar2")->click();
        EXPECT_EQ(dialogos.texts(), noExiste) << vez;
    }
    // No number at all asks for one.
    dialogos.clear();
    nro->SetText(QString());
    control<QPushButton>(v, "cmdComenzar2")->click();
    EXPECT_EQ(dialogos.texts(), QStringList{"Debe ingresar un numero de comprobante"});
}

// Another "Tipo Comprobante" empties the number and what it showed: customer, seller and letter.
TEST_P(PrimeraFactura, AnotherTypeEmptiesTheNumberWithItsCustomerSellerAndLetter) {
    frmMain &v = comoElDemo();
    InputBox *nro = control<InputBox>(v, "ibxNroComprobante");
    nro->SetText(QStringLiteral("1201"));
    nro->AlSalir();
    ASSERT_FALSE(control<QLabel>(v, "lblCliente")->text().isEmpty());
    ASSERT_FALSE(control<QLabel>(v, "lblVendedor")->text().isEmpty());
    control<InputBox>(v, "ibxFiltroLetra")->SetText(QStringLiteral("R"));
    QComboBox *tipo = control<QComboBox>(v, "cboTipoComp");
    v.ElegirItem(tipo, tipo->findData(13));  // "Pedido"
    EXPECT_TRUE(nro->Text().isEmpty());
    EXPECT_TRUE(control<QLabel>(v, "lblCliente")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>(v, "lblVendedor")->text().isEmpty());
    EXPECT_TRUE(control<InputBox>(v, "ibxVendedor")->Text().isEmpty());
    // The letter the options keep stays; the one the clerk or a pick put there goes.
    EXPECT_EQ(control<InputBox>(v, "ibxFiltroLetra")->Text(),
              mMainTramvale::LeerIniLocal(QStringLiteral("PF_FiltroLetra"), QString()));
    EXPECT_NE(control<InputBox>(v, "ibxFiltroLetra")->Text(), "R");
    testsupport::MostrarEnPantalla(v);
    testsupport::CapturarVentana(v, QStringLiteral("frmMain_otro_tipo"));
}

INSTANTIATE_TEST_SUITE_P(Bases, PrimeraFactura,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
