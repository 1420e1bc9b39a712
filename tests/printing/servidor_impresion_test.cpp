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

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

using namespace impresiontest;

namespace {

using testsupport::CasoServidor;
using testsupport::ServidorCupsPrueba;

// The words of a PDF with their boxes, as pdftotext -bbox gives them; empty without poppler's tools.
QStringList palabras(const QString &pdf) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) return {};
    QProcess proceso;
    proceso.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!proceso.waitForFinished(30000)) return {};
    QStringList r;
    for (const QString &linea : QString::fromUtf8(proceso.readAllStandardOutput()).split('\n'))
        if (linea.trimmed().startsWith(QStringLiteral("<word"))) r << linea.trimmed();
    return r;
}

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
    ServidorCupsPrueba servidor;
};

TEST_F(ServidorImpresion, AVoucherIsMarkedPrintedOnlyWhenTheServerTookItsJob) {
    const QString sufijo = QStringLiteral(
        ". Quedaron sin imprimir: F/V A-0001-00000122, F/V A-0001-00000123. "
        "Pueden imprimirse de nuevo desde \"Imprimir Comprobantes\".");
    int n = 0;
    for (const CasoServidor &c : testsupport::kCasosServidor) {
        SCOPED_TRACE(c.nombre);
        const QString cola = QStringLiteral("t76_facturas_%1").arg(++n);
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

        const auto trabajos = servidor.trabajos(cola);
        const bool aceptada = c.copias > 0;
        ASSERT_EQ(trabajos.size(), aceptada ? 2 : 0);
        for (const auto &t : trabajos) EXPECT_EQ(t.copias, c.copias) << "job " << t.id;
        EXPECT_EQ(marcados(), aceptada ? "S,S" : "N,N");
        if (aceptada) {
            EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
            EXPECT_FALSE(corrida.Rechazo());
        } else {
            ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
            const QString mensaje = dialogos.shown()[0].text;
            EXPECT_TRUE(
                mensaje.startsWith(testsupport::comienzoDelRechazo(cola) + QString::fromUtf8(c.motivo)))
                << mensaje.toStdString();
            EXPECT_TRUE(mensaje.endsWith(sufijo)) << mensaje.toStdString();
        }
        // No call waits past its bound, and only a silent server's waits that long: once in the
        // run (one notice), the calls after it told at once.
        const bool mudo = c.estado == CasoServidor::Estado::ServidorMudo;
        const int masLarga = testsupport::EscenarioServidor::esperaMasLarga();
        EXPECT_LT(masLarga, testsupport::kEsperaServidorMs + testsupport::kHolguraMs);
        EXPECT_GE(masLarga, mudo ? testsupport::kEsperaServidorMs : 0);
        EXPECT_EQ(escenario.avisos, mudo ? QStringList({"mostrar", "ocultar"}) : QStringList());
    }
}

// The server gets the very PDF the built-in "PDF" printer writes: the same text, every word in the
// same place on the page.
TEST_F(ServidorImpresion, AnAcceptedJobIsTheBuiltInPdfWordForWordAndPlaceForPlace) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    const QString cola = QStringLiteral("t76_facturas_pdf");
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
    QDirIterator archivos(programa.file(QStringLiteral("Comprobantes")), {QStringLiteral("*.pdf")});
    ASSERT_TRUE(archivos.hasNext());
    const QString propio = archivos.next();
    const QString texto = testsupport::ImpresorasPdf::texto(propio);
    EXPECT_TRUE(texto.contains(QStringLiteral("00000123"))) << texto.toStdString();
    EXPECT_EQ(testsupport::ImpresorasPdf::texto(trabajos[0].archivo), texto);
    const QStringList enElServidor = palabras(trabajos[0].archivo);
    EXPECT_GT(enElServidor.size(), 20);
    EXPECT_EQ(enElServidor, palabras(propio));
}

}  // namespace
