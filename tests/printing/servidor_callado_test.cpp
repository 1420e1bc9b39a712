// A print server that stops answering at any request of a job (as one held still midway does) is
// told, within the bound, as a server that did not answer: the vouchers it did not print stay
// unmarked and listed as left, and a job it had made was made held, is never released and is
// cancelled: through another connection while the server keeps the stalled answer back, or, when it
// answers nothing, as soon as it answers again, with no further call of the program. A voucher is
// marked exactly when its job was released. One silent at a release leaves that voucher unmarked
// too, but told apart: the server may still print it. One that keeps reading the document, however
// slowly, is waited for and prints.
#include "ImpresionFixture.h"

#include "platform/db/BoundedWait.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "support/CasosServidorImpresion.h"
#include "support/ServidorIppPrueba.h"

#include <cups/ipp.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <optional>

using namespace impresiontest;

namespace {

using platform::db::BoundedWait;
using testsupport::ServidorIppPrueba;
using Lectura = ServidorIppPrueba::Lectura;

constexpr int kLimiteMs = 2000;
const QString kCola = QStringLiteral("Oficina");

class ServidorCallado : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        platform::printer::setImpresoras(nullptr);
        BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, kLimiteMs);
    }
    void TearDown() override {
        BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, 0);
        ImpresionTest::TearDown();
    }
    // Invoices A 122 and 123, unmarked, printed on the queue.
    void imprimir() {
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        BoundedWait::resetLongest(BoundedWait::Kind::PrintServer);
        CorridaImpresion(gruposDePrueba()).Ejecutar(porRango(kCola, QStringLiteral("A"), 122, 123));
    }
    // Their marks, "S,N" for 122 marked and 123 not.
    QString marcas() {
        QStringList marcas;
        for (const int numero : {122, 123})
            marcas << consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1")
                                    .arg(nroInterno(QStringLiteral("A"), numero)))
                          .toString();
        return marcas.join(',');
    }
};

// Each job's end, waiting (bounded) for a cancel that goes in the background.
QList<ServidorIppPrueba::Trabajo> trabajosAlFin(const ServidorIppPrueba &servidor) {
    const auto pendiente = [](const ServidorIppPrueba::Trabajo &t) { return !t.liberado && !t.cancelado; };
    QElapsedTimer reloj;
    reloj.start();
    QList<ServidorIppPrueba::Trabajo> trabajos = servidor.trabajos();
    while (std::any_of(trabajos.begin(), trabajos.end(), pendiente) && reloj.elapsed() < 20000) {
        QThread::msleep(50);
        trabajos = servidor.trabajos();
    }
    return trabajos;
}

TEST_F(ServidorCallado, AServerSilentAtAnyRequestIsToldAndNothingItWasGivenUpOnIsEverReleased) {
    enum class Luego { ImprimeDeNuevo, NadaMas };
    const struct {
        const char *caso;
        std::optional<ServidorIppPrueba::Silencio> silencio;  // none: it reads slowly and answers
        int trabajos;                                         // jobs the server made before it went silent
        Luego luego;       // once it answers again: the clerk prints again, or the program asks nothing more
        int impresos = 0;  // vouchers released and marked before the server went silent
        bool liberando = false;  // silent at the release of the next voucher: told first, on its own
    } casos[] = {
        {"before the printer query",
         {{IPP_OP_GET_PRINTER_ATTRIBUTES, Lectura::Nada, 1, true}},
         0,
         Luego::ImprimeDeNuevo},
        {"after the printer query", {{IPP_OP_CREATE_JOB, Lectura::Nada, 1, true}}, 0, Luego::ImprimeDeNuevo},
        {"after Create-Job", {{IPP_OP_SEND_DOCUMENT, Lectura::Nada, 1, true}}, 1, Luego::ImprimeDeNuevo},
        {"in the middle of the document",
         {{IPP_OP_SEND_DOCUMENT, Lectura::Parte, 1, true}},
         1,
         Luego::ImprimeDeNuevo},
        {"after the document's bytes",
         {{IPP_OP_SEND_DOCUMENT, Lectura::Todo, 1, true}},
         1,
         Luego::ImprimeDeNuevo},
        {"at the second voucher",
         {{IPP_OP_SEND_DOCUMENT, Lectura::Todo, 2, true}},
         2,
         Luego::ImprimeDeNuevo,
         1},
        {"after the whole document, answering again with no further call",
         {{IPP_OP_SEND_DOCUMENT, Lectura::Todo, 1, false}},
         1,
         Luego::NadaMas},
        {"at the release", {{IPP_OP_RELEASE_JOB, Lectura::Nada, 1, true}}, 1, Luego::ImprimeDeNuevo, 0, true},
        {"reading slowly past the bound", std::nullopt, 2, Luego::NadaMas},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        if (c.silencio)
            servidor.callarEn(*c.silencio);
        else
            servidor.leerDespacio(256, 60);
        imprimir();
        EXPECT_LT(BoundedWait::longestMs(BoundedWait::Kind::PrintServer),
                  kLimiteMs + testsupport::kHolguraMs);

        if (!c.silencio) {
            const auto trabajos = servidor.trabajos();
            EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
            EXPECT_EQ(marcas(), "S,S");
            ASSERT_EQ(trabajos.size(), c.trabajos);
            for (const auto &t : trabajos) {
                EXPECT_TRUE(t.retenido && t.liberado && ServidorIppPrueba::impreso(t)) << t.id;
                EXPECT_TRUE(t.documento.startsWith("%PDF-") && t.documento.trimmed().endsWith("%%EOF"))
                    << t.id;
            }
            // The server took longer than the bound over each document, and the program waited.
            EXPECT_GT(trabajos[0].lecturaMs, kLimiteMs);
            EXPECT_GT(BoundedWait::longestMs(BoundedWait::Kind::PrintServer), kLimiteMs);
            EXPECT_FALSE(servidor.operaciones().contains("Cancel-Job"));
            continue;
        }

        EXPECT_LT(BoundedWait::longestMs(BoundedWait::Kind::PrintServer),
                  kLimiteMs + testsupport::kHolguraMs);
        // A cancel the server lets through while it keeps the stalled answer back reaches it now;
        // one it does not, only once it answers again.
        if (c.silencio->cancelaPasa) {
            const auto trabajos = trabajosAlFin(servidor);
            ASSERT_EQ(trabajos.size(), c.trabajos);
            EXPECT_TRUE(trabajos.isEmpty() || trabajos.last().cancelado)
                << servidor.operaciones().join(", ").toStdString();
        } else {
            ASSERT_EQ(servidor.trabajos().size(), c.trabajos);
            EXPECT_FALSE(servidor.trabajos().last().cancelado) << "a silent server took a cancel";
        }

        // Every voucher whose job was released is marked, the others are left and said to be.
        ASSERT_EQ(dialogos.shown().size(), c.liberando ? 2u : 1u)
            << dialogos.texts().join(" | ").toStdString();
        const auto comprobante = [](int i) {
            return QStringLiteral("F/V A-0001-%1").arg(122 + i, 8, 10, QLatin1Char('0'));
        };
        if (c.liberando) {
            // The release went and no answer came: the server may yet print it.
            const QString dicho = dialogos.shown()[0].text;
            EXPECT_TRUE(dicho.contains(QStringLiteral("El servidor de impresión no contestó si liberó ") +
                                       comprobante(c.impresos) +
                                       QStringLiteral(": puede imprimirse igual")) &&
                        dicho.endsWith(QStringLiteral("Queda sin marcar como impreso.")))
                << dicho.toStdString();
        }
        const QString mensaje = dialogos.shown().back().text;
        EXPECT_TRUE(mensaje.startsWith(testsupport::comienzoDelRechazo(kCola) +
                                       QStringLiteral("el servidor de impresión no respond")))
            << mensaje.toStdString();
        const auto antes = servidor.trabajos();
        QStringList esperadas, quedaron;
        for (int i = 0; i < 2; ++i) {
            const bool liberado = i < c.impresos;
            if (i < antes.size()) {
                EXPECT_EQ(antes[i].liberado, liberado) << "job " << i + 1;
            }
            esperadas << (liberado ? "S" : "N");
            if (!liberado && !(c.liberando && i == c.impresos)) quedaron << comprobante(i);
        }
        EXPECT_EQ(marcas(), esperadas.join(','));
        EXPECT_TRUE(mensaje.contains(QStringLiteral("Quedaron sin imprimir: ") + quedaron.join(", ") + '.'))
            << mensaje.toStdString();
        EXPECT_FALSE(antes.isEmpty() ? false : antes.last().liberado) << "the job given up on was released";

        servidor.responder();
        if (c.luego == Luego::NadaMas) {
            // Back, the server gets the cancel without the program asking anything of it.
            const auto despues = trabajosAlFin(servidor);
            ASSERT_EQ(despues.size(), c.trabajos);
            EXPECT_TRUE(despues.last().cancelado && !despues.last().liberado);
            continue;
        }

        // Back, both print, and the jobs given up on stay cancelled.
        imprimir();
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString() << "\n"
                                              << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(marcas(), "S,S");
        const auto despues = trabajosAlFin(servidor);
        ASSERT_GE(despues.size(), antes.size() + 1);
        for (qsizetype i = 0; i < despues.size(); ++i) {
            const bool delPrimero = i < antes.size();
            // Jobs of the first run: released, or cancelled; none left waiting, none released late.
            if (delPrimero)
                EXPECT_EQ(despues[i].liberado, antes[i].liberado) << despues[i].id;
            else
                EXPECT_TRUE(despues[i].completo && despues[i].liberado && !despues[i].cancelado)
                    << despues[i].id;
            EXPECT_NE(despues[i].liberado, despues[i].cancelado) << despues[i].id;
        }
    }
}

}  // namespace
