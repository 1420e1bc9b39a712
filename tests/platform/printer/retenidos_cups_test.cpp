// On a real print server of the test's own: a job the program gave up on never prints, whatever the
// server does next. The server held still right after it took the whole document (before the
// program reads its answer) and resumed once the program gave up prints nothing; nor does a lote
// whose queue starts refusing after its first job. The same server prints a job it answered.
#include "platform/db/BoundedWait.h"
#include "platform/printer/ServidorCups.h"
#include "support/EnlaceCups.h"
#include "support/NombrePropio.h"
#include "support/ProgramFolderScope.h"
#include "support/ServidorCupsPrivado.h"
#include "support/ServidorCupsPrueba.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

using namespace platform::printer;
using platform::db::BoundedWait;

namespace {

// How long a queue is watched for paper that must not come out.
constexpr int kVigiliaMs = 20000;
constexpr int kLimiteMs = 3000;

QByteArray documento(const QString &texto) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        QPainter pintor(&pdf);
        pintor.drawText(200, 200, texto);
    }
    return bytes.data();
}

// The state (ipp_jstate_t) of each of the queue's jobs, by id, asked of the server itself.
std::map<int, int> estados(const QByteArray &socket, const QString &cola) {
    std::map<int, int> lista;
    http_t *http = httpConnect2(socket.constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) return lista;
    cups_job_t *trabajos = nullptr;
    const int cuantos = cupsGetJobs2(http, &trabajos, cola.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < cuantos; ++i) lista[trabajos[i].id] = trabajos[i].state;
    cupsFreeJobs(cuantos, trabajos);
    httpClose(http);
    return lista;
}

TEST(CupsRetenido, AJobTheProgramGaveUpOnNeverPrintsWhateverTheServerDoesNext) {
    enum class Falla { Ninguna, ServidorParadoTrasElDocumento, ColaRechazaTrasElPrimero };
    const struct {
        const char *caso;
        Falla falla;
        int trabajos;
        bool imprime;
    } casos[] = {
        {"server answering", Falla::Ninguna, 2, true},
        {"server held still after the document, resumed past the bound", Falla::ServidorParadoTrasElDocumento,
         1, false},
        {"two jobs of a lote, the queue refusing after the first", Falla::ColaRechazaTrasElPrimero, 2, false},
    };
    testsupport::ProgramFolderScope carpeta;
    testsupport::ServidorCupsPrivado servidor(true);
    ASSERT_TRUE(servidor.iniciado()) << servidor.motivo();
    testsupport::ServidorCupsPrueba colas;
    BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, kLimiteMs);
    int fila = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString cola = testsupport::NombrePropio(QStringLiteral("t99_retenido_%1").arg(++fila));
        ASSERT_TRUE(colas.crearCola(cola));
        testsupport::EnlaceCups enlace(servidor.socket());
        if (c.falla == Falla::ServidorParadoTrasElDocumento)
            enlace.retenerTrasDocumento([&] { servidor.parar(); });
        int enviados = 0;
        QString motivo;
        {
            ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
            try {
                for (int i = 1; i <= c.trabajos; ++i) {
                    ServidorCups::enviar(cola, QStringLiteral("copia %1").arg(i),
                                         documento(QStringLiteral("copia %1").arg(i)), 1);
                    ++enviados;
                    if (c.falla == Falla::ColaRechazaTrasElPrimero) {
                        ASSERT_TRUE(colas.rechazar(cola, QStringLiteral("sin papel")));
                    }
                }
                lote.liberar();
            } catch (const ServidorCups::ColaRechazada &e) {
                motivo = e.motivo();
            } catch (const ServidorCups::LiberacionParcial &e) {
                motivo = e.causa();
            }
        }
        servidor.seguir();

        if (c.imprime) {
            EXPECT_EQ(enviados, c.trabajos);
            EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString() << "\n" << servidor.registro();
            EXPECT_TRUE(colas.impreso(cola).startsWith("%PDF")) << "the queue printed nothing";
            const std::map<int, int> hechos = estados(servidor.socket(), cola);
            EXPECT_EQ(hechos.size(), size_t(c.trabajos));
            for (const auto &[id, estado] : hechos) EXPECT_EQ(estado, IPP_JSTATE_COMPLETED) << id;
            continue;
        }
        EXPECT_LT(enviados, c.trabajos);
        EXPECT_FALSE(motivo.isEmpty());
        // Watched for the whole while, whatever the server did meanwhile: no paper.
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < kVigiliaMs) {
            ASSERT_TRUE(servidor.salida(cola).isEmpty()) << "printed after " << reloj.elapsed() << " ms";
            QThread::msleep(250);
        }
        const std::map<int, int> fin = estados(servidor.socket(), cola);
        EXPECT_FALSE(fin.empty());
        for (const auto &[id, estado] : fin) EXPECT_EQ(estado, IPP_JSTATE_CANCELED) << id;
    }
    BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, 0);
}

}  // namespace
