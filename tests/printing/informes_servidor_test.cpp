// The report window's "Imprimir" and the HTML window's "&Imprimir" on a queue of the private print
// server: the print dialog lists what the server answered within its bound, the page goes as one
// job under the report's name, the very PDF that printing to a file writes; a queue that refuses,
// is stopped or is gone, and a server that is down or silent, get nothing and are told, with no
// call waiting past its bound.
#include "ReporteFixture.h"

#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/report/VisorInforme.h"
#include "printing/frmHTML.h"
#include "support/Captura.h"
#include "support/CasosServidorImpresion.h"
#include "support/ImpresorasPdf.h"
#include "support/NombrePropio.h"

#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <functional>

using namespace reportetest;

namespace {

using testsupport::CasoServidor;
using testsupport::ImpresorasPdf;
using testsupport::ServidorCupsPrueba;

class InformesServidor : public ReporteTest {
protected:
    void SetUp() override {
        if (!ServidorCupsPrueba::disponible())
            GTEST_SKIP() << "no private print server (scripts/test starts it with scripts/cups)";
        ReporteTest::SetUp();
        platform::printer::setImpresoras(nullptr);
        QFile f(programa.file(QStringLiteral("ventas.html")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "<html><body><h1>Ventas de noviembre</h1><table><tr><td>Distribuidora del Plata S.A.</td>"
            "<td>61.728,40</td></tr><tr><td>Ferreter\xc3\xad"
            "a Don Julio</td><td>1.234,56</td></tr>"
            "</table></body></html>");
        f.close();
        html.Cargar(f.fileName());
        CR10 &v = pedidoSinVisor();
        v.CRViewer1->mostrar(platform::report::Renderizar(*v.Reporte()));
    }

    // Each window that prints what it shows, and the name of its job.
    struct Ventana {
        const char *nombre;
        std::function<void()> imprimir;
        const char *trabajo;
    };
    std::vector<Ventana> ventanas() {
        return {{"report window", [] { CR10::Instancia().cmdPrint->click(); }, "Constancia de Retención"},
                {"HTML window", [this] { html.cmdPrint->click(); }, "Informe"}};
    }

    ServidorCupsPrueba servidor;
    frmHTML html;
};

TEST_F(InformesServidor, EachWindowSendsOneJobOnlyWhereTheServerTakesItAndTellsWhyNot) {
    int n = 0;
    for (const Ventana &ventana : ventanas())
        for (const CasoServidor &c : testsupport::kCasosServidor) {
            SCOPED_TRACE(std::string(ventana.nombre) + ", " + c.nombre);
            const QString cola =
                testsupport::NombrePropio(QStringLiteral("t88_informe")) + QStringLiteral("_%1").arg(++n);
            testsupport::EscenarioServidor escenario(servidor, cola, c);
            ASSERT_TRUE(escenario.listo);
            dialogos.clear();
            dialogos.answerPrinter({true, cola, std::max(1, c.copias), {}});
            ventana.imprimir();
            escenario.restablecer();

            const auto trabajos = servidor.trabajos(cola);
            const bool aceptada = c.copias > 0;
            ASSERT_EQ(trabajos.size(), aceptada ? 1 : 0);
            if (aceptada) {
                EXPECT_EQ(trabajos[0].copias, c.copias);
                EXPECT_EQ(trabajos[0].nombre, QString::fromUtf8(ventana.trabajo));
            }
            ASSERT_EQ(dialogos.shown().size(), aceptada ? 1u : 2u)
                << dialogos.texts().join(" | ").toStdString();
            const auto &dialogo = dialogos.shown()[0];
            EXPECT_EQ(dialogo.kind, "printer");
            EXPECT_EQ(dialogo.printers.contains(cola), testsupport::colaListada(c))
                << dialogo.printers.join(" | ").toStdString();
            // A server that did not answer is said so above the list, not taken for one without queues.
            using E = CasoServidor::Estado;
            const bool sinRespuesta = c.estado == E::ServidorMudo || c.estado == E::ServidorDetenido;
            EXPECT_EQ(dialogo.note.startsWith(QStringLiteral("No se pudo leer la lista de impresoras: ")),
                      sinRespuesta)
                << dialogo.note.toStdString();
            if (!aceptada) {
                const QString mensaje = dialogos.shown()[1].text;
                EXPECT_TRUE(
                    mensaje.startsWith(testsupport::comienzoDelRechazo(cola) + QString::fromUtf8(c.motivo)))
                    << mensaje.toStdString();
                EXPECT_EQ(dialogos.shown()[1].style, platform::MsgStyle::Exclamation);
            }
            testsupport::comprobarEsperas(c, escenario);
        }
}

// What the server gets is what printing to a file from the same dialog writes: the same words, each
// in the same place.
TEST_F(InformesServidor, EachWindowsJobIsThePdfFileItWouldWriteWordForWord) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    int n = 0;
    for (const Ventana &ventana : ventanas()) {
        SCOPED_TRACE(ventana.nombre);
        const QString cola =
            testsupport::NombrePropio(QStringLiteral("t88_informe_pdf")) + QStringLiteral("_%1").arg(++n);
        ASSERT_TRUE(servidor.crearCola(cola));
        const QString archivo = programa.file(QStringLiteral("informe%1.pdf").arg(n));
        dialogos.clear();
        dialogos.answerPrinter({true, cola, 1, {}});
        ventana.imprimir();
        dialogos.answerPrinter({true, {}, 1, archivo});
        ventana.imprimir();
        EXPECT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join(" | ").toStdString();
        const auto trabajos = servidor.trabajos(cola);
        ASSERT_EQ(trabajos.size(), 1);
        // The queue printed what it took, whole.
        EXPECT_FALSE(trabajos[0].documento().isEmpty());
        EXPECT_EQ(servidor.impreso(cola), trabajos[0].documento());
        const QStringList enElServidor = ImpresorasPdf::palabras(trabajos[0].archivo);
        EXPECT_GT(enElServidor.size(), 5);
        EXPECT_EQ(enElServidor, ImpresorasPdf::palabras(archivo));
        testsupport::GuardarImpreso(archivo, QStringLiteral("impreso_%1").arg(n));
    }
}

}  // namespace
