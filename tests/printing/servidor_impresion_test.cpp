// Printing from "Imprimir Facturas" on a queue of the private print server: a voucher is marked
// printed only when the server took its job; a queue that refuses, is stopped or is gone, and a
// server that is down or silent, get nothing, leave the vouchers unmarked and are told once, with
// the reason and the vouchers left; no call waits past its bound.
#include "ImpresionFixture.h"

#include "common/mMainTramvaleInterfaz.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "support/CasosServidorImpresion.h"
#include "support/ImpresorasPdf.h"
#include "support/NombrePropio.h"

#include <QDirIterator>
#include <QStandardPaths>

using namespace impresiontest;

namespace {

using testsupport::CasoServidor;
using testsupport::ServidorCupsPrueba;

using testsupport::ImpresorasPdf;

class ServidorImpresion : public ImpresionTest {
protected:
    void SetUp() override {
        if (!ServidorCupsPrueba::disponible())
            GTEST_SKIP() << "no private print server (scripts/test starts it with scripts/cups)";
        ImpresionTest::SetUp();
        // The program's own printers: the print server's queues and the "PDF" folder.
        platform::printer::setImpresoras(nullptr);
    }
    QString marcados() {
        return QStringList{consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1")
                                         .arg(nroInterno(QStringLiteral("A"), 122)))
                               .toString(),
                           consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1")
                                         .arg(nroInterno(QStringLiteral("A"), 123)))
                               .toString()}
            .join(',');
    }
    // After a run over A 122 and 123 in the case's state: the server holds one job for each, named
    // by it, with the case's copies, or none; each is marked printed only when its job went; a
    // refusal is the last message, naming the queue, the reason and both vouchers left.
    void comprobarCorrida(const CasoServidor &c, const QString &cola) {
        const auto trabajos = servidor.trabajos(cola);
        const bool aceptada = c.copias > 0;
        ASSERT_EQ(trabajos.size(), aceptada ? 2 : 0);
        QStringList nombres;
        for (const auto &t : trabajos) {
            EXPECT_EQ(t.copias, c.copias) << "job " << t.id;
            nombres << t.nombre;
        }
        EXPECT_EQ(marcados(), aceptada ? "S,S" : "N,N");
        if (aceptada) {
            EXPECT_EQ(nombres, QStringList({"F/V A-0001-00000122", "F/V A-0001-00000123"}));
            return;
        }
        ASSERT_FALSE(dialogos.shown().empty());
        const QString mensaje = dialogos.shown().back().text;
        EXPECT_TRUE(mensaje.startsWith(testsupport::comienzoDelRechazo(cola) + QString::fromUtf8(c.motivo)))
            << mensaje.toStdString();
        EXPECT_TRUE(
            mensaje.endsWith(QStringLiteral(". Quedaron sin imprimir: F/V A-0001-00000122, F/V "
                                            "A-0001-00000123. Pueden imprimirse de nuevo desde "
                                            "\"Imprimir Comprobantes\".")))
            << mensaje.toStdString();
    }

    ServidorCupsPrueba servidor;
};

TEST_F(ServidorImpresion, AVoucherIsMarkedPrintedOnlyWhenTheServerTookItsJob) {
    int n = 0;
    for (const CasoServidor &c : testsupport::kCasosServidor) {
        SCOPED_TRACE(c.nombre);
        const QString cola =
            testsupport::NombrePropio(QStringLiteral("t76_facturas")) + QStringLiteral("_%1").arg(++n);
        testsupport::EscenarioServidor escenario(servidor, cola, c);
        ASSERT_TRUE(escenario.listo);
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        ParametrosImpresion p = porRango(cola, QStringLiteral("A"), 122, 123);
        p.cantidadCopias =
            c.estado == CasoServidor::Estado::DosCopias ? QStringLiteral("2") : QStringLiteral("1");
        QStringList barra;
        mMainTramvale::EstablecerBarraEstado([&](int, const QString &texto) { barra << texto; });
        CorridaImpresion corrida(gruposDePrueba());
        corrida.Ejecutar(p);
        mMainTramvale::EstablecerBarraEstado(nullptr);
        escenario.restablecer();
        // The bar says what this print did, also when it failed.
        ASSERT_FALSE(barra.isEmpty());
        EXPECT_TRUE(c.copias > 0
                        ? barra.last() ==
                              QStringLiteral("Se imprimieron 2 comprobantes en la impresora ") + cola + '.'
                        : barra.last().startsWith(QStringLiteral("No se imprimió: impresora '") + cola +
                                                  QStringLiteral("', ") + QString::fromUtf8(c.motivo)))
            << barra.last().toStdString();

        comprobarCorrida(c, cola);
        const bool aceptada = c.copias > 0;
        EXPECT_EQ(dialogos.shown().size(), aceptada ? 0u : 1u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(corrida.Rechazo().has_value(), !aceptada);
        testsupport::comprobarEsperas(c, escenario);
    }
}

// The server gets the very PDF the built-in "PDF" printer writes: the same text, every word in the
// same place on the page.
TEST_F(ServidorImpresion, AnAcceptedJobIsTheBuiltInPdfWordForWordAndPlaceForPlace) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    const QString cola = testsupport::NombrePropio(QStringLiteral("t76_facturas_pdf"));
    ASSERT_TRUE(servidor.crearCola(cola));
    const QString sinMarca =
        QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'");
    ejecutar(sinMarca);
    CorridaImpresion(GruposPredeterminados()).Ejecutar(porRango(cola, QStringLiteral("A"), 123, 123));
    ejecutar(sinMarca);
    CorridaImpresion(GruposPredeterminados())
        .Ejecutar(porRango(QStringLiteral("PDF"), QStringLiteral("A"), 123, 123));
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    const auto trabajos = servidor.trabajos(cola);
    ASSERT_EQ(trabajos.size(), 1);
    // The queue printed the very document it took: the job was whole, not left waiting for more.
    EXPECT_FALSE(trabajos[0].documento().isEmpty());
    EXPECT_EQ(servidor.impreso(cola), trabajos[0].documento());
    QDirIterator archivos(programa.file(QStringLiteral("Comprobantes")), {QStringLiteral("*.pdf")});
    ASSERT_TRUE(archivos.hasNext());
    const QString propio = archivos.next();
    const QString texto = testsupport::ImpresorasPdf::texto(propio);
    EXPECT_TRUE(texto.contains(QStringLiteral("00000123"))) << texto.toStdString();
    EXPECT_EQ(testsupport::ImpresorasPdf::texto(trabajos[0].archivo), texto);
    const QStringList enElServidor = ImpresorasPdf::palabras(trabajos[0].archivo);
    EXPECT_GT(enElServidor.size(), 20);
    EXPECT_EQ(enElServidor, ImpresorasPdf::palabras(propio));
}

// "Vista Previa", then "Imprimir..." on a queue of the server, on the Jet file and on the MySQL
// server: the print dialog lists what the server answered within its bound, each voucher goes as
// its own job under its name, and is marked printed only when the server took it; a refusal is
// told as the direct print tells it.
class VistaPreviaServidor : public ServidorImpresion, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ServidorImpresion::SetUp();
        if (IsSkipped()) return;
        if (GetParam() && !usarMySql()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    }
    // The vouchers `desde` to `hasta`, unmarked, previewed and printed as the print dialog is set.
    void imprimirDesdeLaVistaPrevia(const platform::ScriptedDialogService::PrinterAnswer &dialogo, int desde,
                                    int hasta) {
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        dialogos.answerPreview(true);
        dialogos.answerPrinter(dialogo);
        CorridaImpresion(gruposDePrueba())
            .Ejecutar(porRango(kVistaPrevia, QStringLiteral("A"), desde, hasta));
    }
};

TEST_P(VistaPreviaServidor, AVoucherPrintedFromThePreviewIsMarkedOnlyWhenTheServerTookItsJob) {
    int n = 0;
    for (const CasoServidor &c : testsupport::kCasosServidor) {
        SCOPED_TRACE(c.nombre);
        const QString cola =
            testsupport::NombrePropio(QStringLiteral("t88_vista")) + QStringLiteral("_%1").arg(++n);
        testsupport::EscenarioServidor escenario(servidor, cola, c);
        ASSERT_TRUE(escenario.listo);
        imprimirDesdeLaVistaPrevia({true, cola, std::max(1, c.copias), {}}, 122, 123);
        escenario.restablecer();

        comprobarCorrida(c, cola);
        const bool aceptada = c.copias > 0;
        ASSERT_EQ(dialogos.shown().size(), aceptada ? 2u : 3u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown()[0].kind, "preview");
        const auto &dialogo = dialogos.shown()[1];
        EXPECT_EQ(dialogo.kind, "printer");
        // Listed from the server's answer: a server that gave none lists only the program's own.
        EXPECT_EQ(dialogo.printers.contains(cola), testsupport::colaListada(c))
            << dialogo.printers.join(" | ").toStdString();
        EXPECT_EQ(dialogo.printers.last(), platform::printer::kImpresoraPdf);
        testsupport::comprobarEsperas(c, escenario);
    }
}

// The job from the preview is the very PDF the built-in "PDF" printer writes, and the pages the
// dialog names are the ones printed: only the voucher on them goes, and only it is marked.
TEST_P(VistaPreviaServidor, TheJobIsTheBuiltInPdfAndOnlyTheChosenPagesGo) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    const QString cola = testsupport::NombrePropio(QStringLiteral("t88_vista_pdf"));
    ASSERT_TRUE(servidor.crearCola(cola));
    imprimirDesdeLaVistaPrevia({true, cola, 1, {}}, 123, 123);
    EXPECT_EQ(dialogos.shown().size(), 2u) << dialogos.texts().join(" | ").toStdString();
    const QString archivo = programa.file(QStringLiteral("vista.pdf"));
    imprimirDesdeLaVistaPrevia({true, {}, 1, archivo}, 123, 123);
    const auto trabajos = servidor.trabajos(cola);
    ASSERT_EQ(trabajos.size(), 1);
    const QStringList enElServidor = ImpresorasPdf::palabras(trabajos[0].archivo);
    EXPECT_GT(enElServidor.size(), 10);
    EXPECT_EQ(enElServidor, ImpresorasPdf::palabras(archivo));
    ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
    CorridaImpresion(gruposDePrueba())
        .Ejecutar(porRango(QStringLiteral("PDF"), QStringLiteral("A"), 123, 123));
    QDirIterator propios(programa.file(QStringLiteral("Comprobantes")), {QStringLiteral("*.pdf")});
    ASSERT_TRUE(propios.hasNext());
    EXPECT_EQ(ImpresorasPdf::texto(propios.next()), ImpresorasPdf::texto(trabajos[0].archivo));

    // Page 2 of a preview of two vouchers is the second voucher's only page.
    imprimirDesdeLaVistaPrevia({true, cola, 1, {}, 2, 2}, 122, 123);
    const auto despues = servidor.trabajos(cola);
    ASSERT_EQ(despues.size(), 2);
    EXPECT_EQ(despues.last().nombre, "F/V A-0001-00000123");
    EXPECT_EQ(marcados(), "N,S");
}

INSTANTIATE_TEST_SUITE_P(Bases, VistaPreviaServidor, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "MySql" : "Jet"; });

}  // namespace
