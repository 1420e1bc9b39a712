// The jobs of a lote wait held on the server until the lote releases them all; whatever the lote
// did not release is cancelled, never printed. A server that will not hold a job prints it as it
// comes, and the log says so. Held jobs a program left when it ended are cancelled by the next
// start in the same program folder; those of a program still running, or of another machine (one
// cloned from this one's disk among them), are left alone.
#include "platform/db/BoundedWait.h"
#include "platform/files/Paths.h"
#include "platform/printer/ConexionCups.h"
#include "platform/printer/RegistroRetenidos.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/EstaMaquina.h"
#include "support/NombreServidorPrueba.h"
#include "support/ProcesoTerminado.h"
#include "support/ProgramFolderScope.h"
#include "support/RegistroDeEsperas.h"
#include "support/ServidorIppPrueba.h"
#include "support/Umask.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace platform::printer;
using platform::db::BoundedWait;
namespace EstaMaquina = platform::EstaMaquina;
using testsupport::ServidorIppPrueba;
using Lectura = ServidorIppPrueba::Lectura;

namespace {

const QString kCola = QStringLiteral("Oficina");
const QByteArray kPdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
constexpr int kLimiteMs = 2000;

// What became of a job on the double: "impreso", "cancelado" (by the program or the server) or
// "retenido".
QString destino(const ServidorIppPrueba::Trabajo &t) {
    if (ServidorIppPrueba::impreso(t)) return QStringLiteral("impreso");
    const bool descartado = t.estado == IPP_JSTATE_CANCELED || t.estado == IPP_JSTATE_ABORTED;
    return t.cancelado || descartado ? QStringLiteral("cancelado") : QStringLiteral("retenido");
}

QStringList destinos(const ServidorIppPrueba &servidor) {
    QStringList lista;
    for (const auto &t : servidor.trabajos()) lista << destino(t);
    return lista;
}

// What the lote says became of each job: "impresa,incierta".
QString salidas(const ServidorCups::Lote &lote) {
    // In the order of ServidorCups::Salida.
    const char *const nombres[] = {"pendiente", "impresa", "detenida", "incierta", "cancelada"};
    QStringList lista;
    for (const ServidorCups::Salida s : lote.salidas()) lista << QString::fromUtf8(nombres[int(s)]);
    return lista.join(',');
}

// A cancel the server did not answer at once goes in the background: waited for, with a bound.
QStringList destinosFinales(const ServidorIppPrueba &servidor) {
    QElapsedTimer reloj;
    reloj.start();
    while (destinos(servidor).contains(QStringLiteral("retenido")) && reloj.elapsed() < 20000)
        QThread::msleep(50);
    return destinos(servidor);
}

// Waits, with a bound, for what the thread of the cancels does in the background.
void esperarHasta(const std::function<bool()> &listo) {
    QElapsedTimer reloj;
    reloj.start();
    while (!listo() && reloj.elapsed() < 20000) QThread::msleep(50);
}

// The jobs at `cuales` cancelled: a cancel not answered at once goes on in the background.
void esperarCancelados(const ServidorIppPrueba &servidor, const std::vector<qsizetype> &cuales) {
    esperarHasta([&] {
        const auto lista = servidor.trabajos();
        return std::all_of(cuales.begin(), cuales.end(),
                           [&](qsizetype i) { return i < lista.size() && lista[i].cancelado; });
    });
}

// The lines of the program folder's record of held jobs that name a job.
QStringList listados() {
    const QDir registros(RegistroRetenidos::carpeta());
    QStringList lineas;
    for (const QString &archivo : registros.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile f(registros.filePath(archivo));
        if (f.open(QIODevice::ReadOnly))
            lineas << QString::fromUtf8(f.readAll()).split('\n').filter(QStringLiteral("trabajo="));
    }
    return lineas;
}

// Serves the main thread's loop, where the log is written, for `ms`.
void servirDurante(int ms) {
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

class LoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, kLimiteMs);
        ServidorCups::establecerAviso([this](const QString &texto) { log << texto; });
    }
    void TearDown() override {
        ServidorCups::establecerAviso(nullptr);
        BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, 0);
    }
    // The log is written from the main thread's loop: its lines holding `texto`, once one came or
    // the bound ran out. After the first the loop is served a while more, so that a copy the thread
    // of the cancels posts a moment later is counted too.
    QStringList enElLog(const QString &texto) {
        QElapsedTimer reloj;
        reloj.start();
        while (log.filter(texto).isEmpty() && reloj.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (!log.filter(texto).isEmpty()) servirDurante(200);
        return log.filter(texto);
    }
    QStringList log;
    testsupport::ProgramFolderScope carpeta;
};

TEST_F(LoteTest, NothingPrintsUntilTheLoteReleasesItAllAndWhatItDidNotReleaseIsCancelled) {
    enum class Fin { Libera, SinLiberar };
    const struct {
        const char *caso;
        int trabajos;
        std::optional<ServidorIppPrueba::Silencio> silencio;
        bool noRetiene;
        Fin fin;
        int enviados;          // jobs enviar() made and the server confirmed
        int liberados;         // liberar()'s count, or the failure's
        bool parcial;          // liberar() threw LiberacionParcial
        const char *destinos;  // what became of each job on the server
        int liberaciones;      // Release-Job requests the server got
        const char *enElLog;   // a line the log must hold
    } casos[] = {
        {"released whole", 2, std::nullopt, false, Fin::Libera, 2, 2, false, "impreso,impreso", 2, ""},
        {"ended without release", 2, std::nullopt, false, Fin::SinLiberar, 2, 0, false, "cancelado,cancelado",
         0, "Se cancelan los trabajos retenidos de FV A-0001-00000124 que no se liberaron: 2"},
        // Released all the same by a caller that kept the lote: the job never confirmed is not
        // released, nor is any other.
        {"the second document unanswered",
         2,
         {{IPP_OP_SEND_DOCUMENT, Lectura::Todo, 2, true}},
         false,
         Fin::Libera,
         1,
         0,
         true,
         "cancelado,cancelado",
         0,
         "no confirmó el documento de 'copia 2'"},
        {"the second release unanswered",
         2,
         {{IPP_OP_RELEASE_JOB, Lectura::Nada, 2, true}},
         false,
         Fin::Libera,
         2,
         1,
         true,
         "impreso,cancelado",
         2,
         "Se imprimieron 1 de 2 trabajos de FV A-0001-00000124"},
        {"a server that holds nothing", 2, std::nullopt, true, Fin::Libera, 2, 2, false, "impreso,impreso", 0,
         "El servidor de impresión no retuvo el trabajo 'copia 1' de la impresora 'Oficina'"},
        // It took the whole document and did not answer: the job may be printing, and a cancel would
        // cut it. Asked first, it is left alone and the clerk told.
        {"a server that holds nothing leaves the document unanswered",
         1,
         {{IPP_OP_SEND_DOCUMENT, Lectura::Todo, 1, true}},
         true,
         Fin::SinLiberar,
         0,
         0,
         false,
         "impreso",
         0,
         "El servidor de impresión tomó el trabajo 'copia 1' de la impresora 'Oficina' aunque no lo había "
         "contestado: se imprime"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        log.clear();
        ServidorIppPrueba servidor(kCola);
        if (c.silencio) servidor.callarEn(*c.silencio);
        if (c.noRetiene) servidor.noRetener();
        int enviados = 0;
        int liberados = 0;
        bool parcial = false;
        {
            ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
            try {
                for (int i = 1; i <= c.trabajos; ++i) {
                    ServidorCups::enviar(kCola, QStringLiteral("copia %1").arg(i), kPdf, 1);
                    ++enviados;
                }
            } catch (const ServidorCups::ColaRechazada &) {
            }
            // Nothing of a holding server printed before the release.
            EXPECT_TRUE(c.noRetiene || !destinos(servidor).contains(QStringLiteral("impreso")));
            if (c.fin == Fin::Libera) {
                try {
                    liberados = lote.liberar();
                } catch (const ServidorCups::LiberacionParcial &e) {
                    parcial = true;
                    liberados = e.liberados();
                    EXPECT_EQ(e.total(), c.trabajos);
                }
            }
        }
        EXPECT_EQ(enviados, c.enviados);
        EXPECT_EQ(liberados, c.liberados);
        EXPECT_EQ(parcial, c.parcial);
        EXPECT_EQ(destinosFinales(servidor).join(','), c.destinos)
            << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(servidor.operaciones().count(QStringLiteral("Release-Job")), c.liberaciones);
        const QString linea = QString::fromUtf8(c.enElLog);
        EXPECT_EQ(linea.isEmpty() ? 1 : enElLog(linea).size(), 1) << log.join(" | ").toStdString();
        EXPECT_EQ(servidor.operaciones().contains(QStringLiteral("Cancel-Job")),
                  QString::fromUtf8(c.destinos).contains(QStringLiteral("cancelado")))
            << servidor.operaciones().join(", ").toStdString();
        servidor.responder();
    }
}

// Only a job the server holds after its document goes on to its release. One the server prints as
// it came (pending, processing, completed; or stopped on its printer) counts, and the log says so;
// one it cancelled or aborted, or gave a state the program does not know, does not count: the lote
// cancels what is left, and the reason is told.
TEST_F(LoteTest, TheJobsStateInTheAnswerToItsDocumentDecidesWhetherItCounts) {
    const QString noRetuvo =
        QStringLiteral("El servidor de impresión no retuvo el trabajo 'copia 2' de la impresora 'Oficina'");
    const struct {
        const char *caso;
        int estado;            // of the second copy, as the answer to its document tells it
        const char *motivo;    // the reason its enviar() failed; empty: the lote is released
        const char *salidas;   // what the lote says became of each copy, before it ends
        const char *destinos;  // what became of each on the server
        int liberaciones;
    } casos[] = {
        {"held", IPP_JSTATE_HELD, "", "impresa,impresa", "impreso,impreso", 2},
        {"pending", IPP_JSTATE_PENDING, "", "impresa,impresa", "impreso,impreso", 1},
        {"processing", IPP_JSTATE_PROCESSING, "", "impresa,impresa", "impreso,impreso", 1},
        {"processing-stopped", IPP_JSTATE_STOPPED, "", "impresa,detenida", "impreso,impreso", 1},
        {"completed", IPP_JSTATE_COMPLETED, "", "impresa,impresa", "impreso,impreso", 1},
        // Dropped by the server, the second is not cancelled again; the first, held, is when the lote ends.
        {"canceled", IPP_JSTATE_CANCELED, "el servidor de impresión canceló el trabajo",
         "pendiente,cancelada", "cancelado,cancelado", 0},
        {"aborted", IPP_JSTATE_ABORTED, "el servidor de impresión abortó el trabajo", "pendiente,cancelada",
         "cancelado,cancelado", 0},
        {"a state not known", 42, "el servidor de impresión dio al trabajo un estado desconocido (42)",
         "pendiente,pendiente", "cancelado,cancelado", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        log.clear();
        ServidorIppPrueba servidor(kCola);
        servidor.estadoTrasDocumento(c.estado, 2);
        QString motivo;
        int liberados = -1;
        QString dichas;
        {
            ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
            try {
                for (int i = 1; i <= 2; ++i)
                    ServidorCups::enviar(kCola, QStringLiteral("copia %1").arg(i), kPdf, 1);
                liberados = lote.liberar();
            } catch (const ServidorCups::ColaRechazada &e) {
                motivo = e.motivo();
            }
            // Nothing of the lote was released before every document was in.
            EXPECT_EQ(servidor.operaciones().indexOf(QStringLiteral("Release-Job")),
                      motivo.isEmpty()
                          ? servidor.operaciones().lastIndexOf(QStringLiteral("Send-Document")) + 1
                          : -1)
                << servidor.operaciones().join(", ").toStdString();
            if (!motivo.isEmpty()) dichas = salidas(lote);
        }
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo));
        const bool cuenta = motivo.isEmpty();
        EXPECT_EQ(liberados, cuenta ? 2 : -1);
        EXPECT_EQ(destinosFinales(servidor).join(','), c.destinos)
            << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(servidor.operaciones().count(QStringLiteral("Release-Job")), c.liberaciones);
        if (c.estado == IPP_JSTATE_HELD) {
            servirDurante(200);
            EXPECT_TRUE(log.filter(noRetuvo).isEmpty()) << log.join(" | ").toStdString();
        } else if (cuenta) {
            EXPECT_EQ(enElLog(noRetuvo).size(), 1) << log.join(" | ").toStdString();
        } else {
            EXPECT_EQ(dichas, QString::fromUtf8(c.salidas));
        }
    }
}

// Each job's end as the lote tells it, whatever the server did with the releases: one released
// prints; one whose release the server got and did not answer, or answered with its own error, is
// asked after (on a connection of its own): released, it counts; still held, it is cancelled, asked
// again right before the cancel (a release still on its way may land meanwhile); not known, it is left for
// the background, which asks again once the server answers. A job the server may have released is never sent
// a cancel, so a page being printed is never cut. Released jobs wait in a busy queue here, so that a cancel
// would take them off.
TEST_F(LoteTest, AJobWhoseReleaseMayHaveBeenCarriedOutIsNeverCancelled) {
    struct Error {
        int operacion, estado;
        bool hecho;
    };
    const struct {
        const char *caso;
        int trabajos;
        std::optional<ServidorIppPrueba::Silencio> silencio;
        std::optional<Error> error;
        int liberados;         // liberar()'s count, or the failure's
        bool incierta;         // the failure says the job it stopped at may print
        const char *salidas;   // as the lote tells them once liberar() ended
        const char *destinos;  // on the server, once it answers and the background settled them
        int cancelaciones;
        const char *luego = "";                // what the clerk is told once the background learnt it
        int trasLiberar = IPP_JSTATE_PENDING;  // the job's state once the server took its release
        bool llegaTarde = false;  // the last one's release arrives once the server said it held it
    } casos[] = {
        {"answered", 2, std::nullopt, std::nullopt, 2, false, "impresa,impresa", "impreso,impreso", 0},
        {"the second carried out and unanswered, its state told at once",
         2,
         {{IPP_OP_RELEASE_JOB, Lectura::Todo, 2, true}},
         std::nullopt,
         2,
         false,
         "impresa,impresa",
         "impreso,impreso",
         0},
        {"the second never arrived, its state told at once",
         2,
         {{IPP_OP_RELEASE_JOB, Lectura::Nada, 2, true}},
         std::nullopt,
         1,
         false,
         "impresa,cancelada",
         "impreso,cancelado",
         1},
        // Asked again right before its cancel: a release still on its way is never cut.
        {"the second arrived late, after the server said it held it",
         2,
         {{IPP_OP_RELEASE_JOB, Lectura::Nada, 2, true}},
         std::nullopt,
         1,
         false,
         "impresa,cancelada",
         "impreso,impreso",
         0,
         "El servidor de impresión liberó el trabajo 'copia 2' de la impresora 'Oficina' aunque no lo había "
         "contestado: se imprime, y quedó sin marcar como impreso.",
         IPP_JSTATE_PENDING,
         true},
        {"the second carried out, the server silent until after the print",
         2,
         {{IPP_OP_RELEASE_JOB, Lectura::Todo, 2, false}},
         std::nullopt,
         1,
         true,
         "impresa,incierta",
         "impreso,impreso",
         0,
         "El servidor de impresión liberó el trabajo 'copia 2' de la impresora 'Oficina' aunque no lo había "
         "contestado: se imprime, y quedó sin marcar como impreso."},
        {"the second never arrived, the server silent until after the print",
         2,
         {{IPP_OP_RELEASE_JOB, Lectura::Nada, 2, false}},
         std::nullopt,
         1,
         true,
         "impresa,incierta",
         "impreso,cancelado",
         1},
        {"answered server-error-busy, carried out", 1, std::nullopt, Error{IPP_OP_RELEASE_JOB, 0x0507, true},
         1, false, "impresa", "impreso", 0},
        {"answered server-error-service-unavailable, not carried out", 1, std::nullopt,
         Error{IPP_OP_RELEASE_JOB, 0x0502, false}, 0, false, "cancelada", "cancelado", 1},
        {"answered HTTP 503, carried out", 1, std::nullopt, Error{IPP_OP_RELEASE_JOB, 503, true}, 1, false,
         "impresa", "impreso", 0},
        // Answered, yet still held for something else: it does not print, and may be cancelled.
        {"answered, the job still held", 1, std::nullopt, std::nullopt, 0, false, "cancelada", "cancelado", 1,
         "", IPP_JSTATE_HELD},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        servidor.estadoTrasLiberar(c.trasLiberar);
        ServidorCups::tomarCancelacionesRechazadas();
        int liberados = -1;
        bool incierta = false;
        QString dichas;
        {
            ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
            int ultimo = 0;
            for (int i = 1; i <= c.trabajos; ++i)
                ultimo = ServidorCups::enviar(kCola, QStringLiteral("copia %1").arg(i), kPdf, 1);
            if (c.silencio) servidor.callarEn(*c.silencio);
            if (c.llegaTarde) servidor.liberarTrasPreguntar(ultimo);
            if (c.error) servidor.errorDelServidorEn(c.error->operacion, c.error->estado, c.error->hecho);
            try {
                liberados = lote.liberar();
            } catch (const ServidorCups::LiberacionParcial &e) {
                liberados = e.liberados();
                incierta = e.incierta();
            }
            dichas = salidas(lote);
        }
        EXPECT_EQ(liberados, c.liberados);
        EXPECT_EQ(incierta, c.incierta);
        EXPECT_EQ(dichas, QString::fromUtf8(c.salidas));
        servidor.responder();
        const auto cancelados = [&] { return servidor.operaciones().count(QStringLiteral("Cancel-Job")); };
        // The background settles what was left: a cancel sent, or the clerk's message taken.
        QStringList luego;
        esperarHasta([&] {
            luego << ServidorCups::tomarCancelacionesRechazadas();
            return cancelados() >= c.cancelaciones && luego.size() >= (*c.luego ? 1 : 0);
        });
        servirDurante(600);
        luego << ServidorCups::tomarCancelacionesRechazadas();
        EXPECT_EQ(destinos(servidor).join(','), c.destinos)
            << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(cancelados(), c.cancelaciones) << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(luego, *c.luego ? QStringList{QString::fromUtf8(c.luego)} : QStringList());
        // Settled, the record lets every job go.
        esperarHasta([] { return listados().isEmpty(); });
        EXPECT_TRUE(listados().isEmpty()) << listados().join(" | ").toStdString();
    }
}

// Outside a lote a job is a lote of one: made held, its document confirmed, then released.
TEST_F(LoteTest, AJobAloneIsHeldUntilItsDocumentIsConfirmedThenReleased) {
    ServidorIppPrueba servidor(kCola);
    const int id = ServidorCups::enviar(kCola, QStringLiteral("Factura"), kPdf, 2);
    const QStringList operaciones = servidor.operaciones();
    // The job's state after its release says whether it went to paper or the server stopped it.
    EXPECT_EQ(operaciones.mid(operaciones.indexOf(QStringLiteral("Create-Job"))),
              QStringList({"Create-Job", "Send-Document", "Release-Job", "Get-Job-Attributes"}));
    ASSERT_EQ(servidor.trabajos().size(), 1);
    const auto trabajo = servidor.trabajos().first();
    EXPECT_EQ(trabajo.id, id);
    EXPECT_TRUE(trabajo.retenido && trabajo.liberado && ServidorIppPrueba::impreso(trabajo));
    EXPECT_EQ(trabajo.documento, kPdf);
    EXPECT_EQ(trabajo.copias, 2);
}

// A local server that asks who is asking (401) is told, and each request goes again with the
// credentials, on whatever connection carries it: the lote prints whole.
TEST_F(LoteTest, AServerThatAsksWhoIsAskingGetsItsAnswerAndPrints) {
    ServidorIppPrueba servidor(kCola);
    servidor.pedirCredenciales();
    int liberados = 0;
    {
        ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
        for (int copia = 1; copia <= 2; ++copia)
            ServidorCups::enviar(kCola, QStringLiteral("FV A-0001-00000124"), kPdf, 1);
        liberados = lote.liberar();
    }
    EXPECT_EQ(liberados, 2);
    EXPECT_GT(servidor.sinCredenciales(), 0) << "the server never asked";
    const auto trabajos = servidor.trabajos();
    ASSERT_EQ(trabajos.size(), 2);
    for (const auto &t : trabajos) EXPECT_TRUE(ServidorIppPrueba::impreso(t)) << t.id;
}

// The reason told is the server's or the connection's as it was: an HTTP status it answered, a
// connection it dropped; a server that closes the connection after each answer is reconnected to
// and printed on. A job made before the failure is cancelled, never released.
TEST_F(LoteTest, TheReasonToldIsWhatTheServerOrTheConnectionDid) {
    const struct {
        const char *caso;
        int operacion;
        int estadoHttp;      // 0: the connection dropped
        bool cierraSiempre;  // "Connection: close" after every answer
        const char *motivo;  // the start of the reason; empty: it printed
        bool hizoTrabajo;
        bool documentoSinEstado = false;  // the job's state must be asked after the document
        bool sinNumero = false;           // Create-Job answered without the job's id
    } casos[] = {
        {"HTTP 403 to the queue's state", IPP_OP_GET_PRINTER_ATTRIBUTES, 403, false,
         "el servidor de impresión contestó HTTP 403", false},
        {"HTTP 500 to Create-Job", IPP_OP_CREATE_JOB, 500, false,
         "el servidor de impresión contestó HTTP 500", false},
        {"HTTP 413 to the document", IPP_OP_SEND_DOCUMENT, 413, false,
         "el servidor de impresión contestó HTTP 413", true},
        {"connection dropped at Create-Job", IPP_OP_CREATE_JOB, 0, false,
         "se cortó la conexión con el servidor de impresión", false},
        {"connection dropped at the document", IPP_OP_SEND_DOCUMENT, 0, false,
         "se cortó la conexión con el servidor de impresión", true},
        {"closing after every answer", 0, 0, true, "", true},
        {"the job's state not known after the document", IPP_OP_GET_JOB_ATTRIBUTES, 500, false,
         "no se supo si el servidor de impresión retuvo el trabajo (el servidor de impresión contestó HTTP "
         "500",
         true, true},
        // The job it made cannot be named: held and empty, it stays so, and never prints.
        {"Create-Job answered without the job's id", 0, 0, false,
         "el servidor de impresión creó el trabajo sin decir su número (queda retenido y vacío: no se "
         "imprime)",
         true, false, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        if (c.operacion) servidor.fallarEn(c.operacion, c.estadoHttp);
        if (c.cierraSiempre) servidor.cerrarTrasResponder();
        if (c.documentoSinEstado) servidor.documentoSinEstado();
        if (c.sinNumero) servidor.crearSinNumero();
        QString motivo;
        const testsupport::RegistroDeEsperas esperas;
        try {
            ServidorCups::enviar(kCola, QStringLiteral("Factura"), kPdf, 1);
        } catch (const ServidorCups::ColaRechazada &e) {
            motivo = e.motivo();
        }
        // Told at once: no wait of the library's own, nor one that ran out its bound.
        esperas.comprobar(ConexionCups::Espera::kLimitesPorDocumento);
        EXPECT_EQ(esperas.vencidas(), 0);
        const QString esperado = QString::fromUtf8(c.motivo);
        EXPECT_EQ(motivo.left(esperado.size()), esperado) << motivo.toStdString();
        EXPECT_EQ(motivo.isEmpty(), esperado.isEmpty()) << motivo.toStdString();
        if (c.sinNumero) {
            EXPECT_EQ(destinos(servidor).join(','), "retenido");
            EXPECT_FALSE(servidor.operaciones().contains(QStringLiteral("Send-Document")));
            continue;
        }
        EXPECT_EQ(destinosFinales(servidor).join(','), !c.hizoTrabajo       ? ""
                                                       : esperado.isEmpty() ? "impreso"
                                                                            : "cancelado");
        if (c.cierraSiempre) {
            EXPECT_GE(servidor.conexiones(), 4) << servidor.operaciones().join(", ").toStdString();
        }
    }
}

// A job given up on that printed all the same before its cancel came (released from elsewhere): the
// clerk can be told, and the log says it.
TEST_F(LoteTest, ACancelRefusedBecauseTheJobPrintedIsToldAndLogged) {
    ServidorIppPrueba servidor(kCola);
    ServidorCups::tomarCancelacionesRechazadas();
    {
        ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
        const int id = ServidorCups::enviar(kCola, QStringLiteral("FV A-0001-00000124"), kPdf, 1);
        servidor.liberarDesdeFuera(id);
    }
    QStringList rechazadas;
    QElapsedTimer reloj;
    reloj.start();
    while (rechazadas.isEmpty() && reloj.elapsed() < 20000) {
        QThread::msleep(50);
        rechazadas = ServidorCups::tomarCancelacionesRechazadas();
    }
    const QString mensaje = QStringLiteral(
        "El trabajo 'FV A-0001-00000124' ya se había impreso en la impresora 'Oficina' cuando se lo quiso "
        "cancelar.");
    EXPECT_EQ(rechazadas, QStringList{mensaje});
    // The log is written on the program's main thread, once the cancel's thread posted it.
    enElLog(mensaje);
    EXPECT_TRUE(log.contains(mensaje)) << log.join(" | ").toStdString();
    EXPECT_TRUE(ServidorIppPrueba::impreso(servidor.trabajos().first()));
}

// The record of the program folder lists a job while it waits held, and no longer once released.
TEST_F(LoteTest, TheRecordListsAHeldJobOnlyWhileItWaits) {
    ServidorIppPrueba servidor(kCola);
    {
        ServidorCups::Lote lote(QStringLiteral("FV B-0001-00000007"));
        const int id = ServidorCups::enviar(kCola, QStringLiteral("FV B-0001-00000007"), kPdf, 1);
        const QStringList durante = listados();
        ASSERT_EQ(durante.size(), 1);
        EXPECT_TRUE(durante[0].contains(QStringLiteral("\tOficina\t%1\t").arg(id)))
            << durante[0].toStdString();
        EXPECT_EQ(lote.liberar(), 1);
        EXPECT_TRUE(listados().isEmpty());
    }
}

// A held job no record lists would stay held for good should the program end: one whose record
// cannot be written is given up before its document goes, cancelled, and the clerk told why.
TEST_F(LoteTest, AJobWhoseRecordCannotBeWrittenIsGivenUpBeforeItsDocumentGoes) {
    ServidorIppPrueba servidor(kCola);
    // A file where the record's folder goes: nothing can be written there, whoever runs the test.
    QFile estorbo(RegistroRetenidos::carpeta());
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    for (const bool enLote : {true, false}) {
        SCOPED_TRACE(enLote ? "in a lote" : "alone");
        QString motivo;
        {
            std::optional<ServidorCups::Lote> lote;
            if (enLote) lote.emplace(QStringLiteral("FV B-0001-00000009"));
            try {
                ServidorCups::enviar(kCola, QStringLiteral("FV B-0001-00000009"), kPdf, 1);
            } catch (const ServidorCups::ColaRechazada &e) {
                motivo = e.description();
            }
        }
        EXPECT_TRUE(motivo.startsWith(QStringLiteral(
            "No se pudo imprimir en la impresora 'Oficina': no se pudo anotar el trabajo en el registro de "
            "trabajos retenidos (no se pudo escribir el archivo ")))
            << motivo.toStdString();
        const ServidorIppPrueba::Trabajo trabajo = servidor.trabajos().last();
        EXPECT_TRUE(trabajo.documento.isEmpty());
        EXPECT_TRUE(trabajo.cancelado);
    }
    EXPECT_EQ(servidor.trabajos().size(), 2);
    EXPECT_FALSE(servidor.operaciones().contains(QStringLiteral("Send-Document")))
        << servidor.operaciones().join(", ").toStdString();
}

// The record's folder and files are the program folder group's, as every file the program shares
// there, whatever the clerk's umask; a folder an earlier version made with the umask is mended.
TEST_F(LoteTest, TheRecordIsSharedWithTheProgramFoldersGroupWhateverTheUmask) {
    ServidorIppPrueba servidor(kCola);
    // One this process is not in by itself (root may give any), else its own.
    const gid_t grupo = ::geteuid() == 0 ? gid_t(61000) : ::getegid();
    const QByteArray programa = QFile::encodeName(carpeta.path());
    ASSERT_EQ(::chown(programa.constData(), uid_t(-1), grupo), 0);
    ASSERT_EQ(::chmod(programa.constData(), 02770), 0);
    const testsupport::Umask umask(077);
    const auto modo = [](const QString &ruta) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(ruta).constData(), &info), 0) << ruta.toStdString();
        return std::pair(info.st_mode & 0070, info.st_gid);
    };
    for (const bool hecha : {false, true}) {
        SCOPED_TRACE(hecha ? "a folder made earlier with the umask" : "a new folder");
        QDir(RegistroRetenidos::carpeta()).removeRecursively();
        if (hecha) {
            ASSERT_TRUE(QDir().mkdir(RegistroRetenidos::carpeta()));
        }
        ServidorCups::Lote lote(QStringLiteral("FV B-0001-00000008"));
        ServidorCups::enviar(kCola, QStringLiteral("FV B-0001-00000008"), kPdf, 1);
        const QStringList registros = QDir(RegistroRetenidos::carpeta()).entryList({"*.txt"}, QDir::Files);
        ASSERT_EQ(registros.size(), 1);
        EXPECT_EQ(modo(RegistroRetenidos::carpeta()), std::pair(mode_t(0070), grupo));
        EXPECT_EQ(modo(QDir(RegistroRetenidos::carpeta()).filePath(registros[0])),
                  std::pair(mode_t(0060), grupo));
        EXPECT_EQ(lote.liberar(), 1);
    }
}

// A cancel the server answers with an HTTP status in place of IPP is refused, as one refused in
// IPP: logged, dropped from the record, and not sent again. A server error, HTTP or IPP (one busy for
// the moment), is no answer: the cancel is kept and sent again in the background until the job is
// cancelled.
TEST_F(LoteTest, ACancelAnsweredWithAnHttpStatusIsRefusedButAServerErrorIsSentAgain) {
    const struct {
        const char *caso;
        int estadoHttp;  // or, from 0x0500 on, the IPP status of the answer
        bool rechazado;
        int cancelaciones;  // Cancel-Job requests the server got
        const char *destino;
    } casos[] = {
        {"refused", 403, true, 1, "retenido"},
        {"server busy", 503, false, 2, "cancelado"},
        {"IPP server-error-busy", 0x0507, false, 2, "cancelado"},
        {"IPP server-error-service-unavailable", 0x0502, false, 2, "cancelado"},
    };
    const QString noCancelo = QStringLiteral("El servidor de impresión no canceló el trabajo");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        log.clear();
        ServidorIppPrueba servidor(kCola);
        {
            ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000125"));
            ServidorCups::enviar(kCola, QStringLiteral("copia 1"), kPdf, 1);
            if (c.estadoHttp >= 0x0500)
                servidor.errorDelServidorEn(IPP_OP_CANCEL_JOB, c.estadoHttp, false);
            else
                servidor.fallarEn(IPP_OP_CANCEL_JOB, c.estadoHttp);
        }
        if (c.rechazado) {
            const QString rechazo =
                QStringLiteral(
                    "%1 'copia 1' de la impresora 'Oficina': el servidor de impresión contestó HTTP %2")
                    .arg(noCancelo)
                    .arg(c.estadoHttp);
            EXPECT_EQ(enElLog(rechazo).size(), 1) << log.join(" | ").toStdString();
            // Kept cancels are sent again every half second: several such turns go by.
            servirDurante(2000);
        } else {
            esperarCancelados(servidor, {0});
            // The record lets the job go once the thread of the cancels read the server's answer.
            esperarHasta([] { return listados().isEmpty(); });
            QCoreApplication::processEvents();
            EXPECT_TRUE(log.filter(noCancelo).isEmpty()) << log.join(" | ").toStdString();
        }
        EXPECT_EQ(servidor.operaciones().count(QStringLiteral("Cancel-Job")), c.cancelaciones)
            << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(destinos(servidor).join(','), c.destino);
        EXPECT_TRUE(listados().isEmpty()) << listados().join(" | ").toStdString();
    }
}

// A lote ended by an error still cancels its jobs, and its log line waits for the main thread's
// loop: nothing writes to the program's databases while the error unwinds.
TEST_F(LoteTest, TheLogOfALoteEndedByAnErrorIsWrittenAfterTheError) {
    ServidorIppPrueba servidor(kCola);
    QStringList durante;
    try {
        ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000126"));
        ServidorCups::enviar(kCola, QStringLiteral("copia 1"), kPdf, 1);
        throw std::runtime_error("falla de la prueba");
    } catch (const std::runtime_error &) {
        durante = log.filter(QStringLiteral("FV A-0001-00000126"));
    }
    EXPECT_TRUE(durante.isEmpty()) << durante.join(" | ").toStdString();
    EXPECT_EQ(enElLog(QStringLiteral("Se cancelan los trabajos retenidos de FV A-0001-00000126")).size(), 1)
        << log.join(" | ").toStdString();
    EXPECT_EQ(destinosFinales(servidor).join(','), "cancelado");
}

// A copy of this test program that holds a job and waits: the "program still running".
constexpr char kVariableCola[] = "TRAMVALE_PRUEBA_COLA_RETENIDA";
const QString kAnuncio = QStringLiteral("RETENIDO ");

// An answer that stops a while in the middle of its message, well within the bound, is waited for.
TEST_F(LoteTest, AnAnswerThatPausesInItsMiddleWithinTheBoundIsWaitedFor) {
    ServidorIppPrueba servidor(kCola);
    servidor.demorarRespuestas(300, true);
    const testsupport::RegistroDeEsperas esperas;
    EXPECT_NO_THROW(ServidorCups::enviar(kCola, QStringLiteral("Factura"), kPdf, 1));
    EXPECT_EQ(destinos(servidor), QStringList{QStringLiteral("impreso")});
    esperas.comprobar(ConexionCups::Espera::kLimitesPorDocumento);
    EXPECT_EQ(esperas.vencidas(), 0);
}

// The question to a server that went silent first sends it the cancels kept for it: one that
// answers them, however slowly, answered, and is not told silent when they fill the question's bound.
TEST_F(LoteTest, AServerThatAnswersTheKeptCancelsSlowlyIsNotToldSilent) {
    ServidorIppPrueba servidor(kCola);
    constexpr int kTrabajos = 12;
    servidor.callarEn({IPP_OP_CANCEL_JOB, Lectura::Nada, 1, false});
    {
        ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
        for (int i = 1; i <= kTrabajos; ++i)
            ServidorCups::enviar(kCola, QStringLiteral("copia %1").arg(i), kPdf, 1);
    }
    // Every cancel is kept; the server answers again, each answer taking long enough that they
    // fill the question's bound, before the background sends them.
    servidor.demorarRespuestas(150);
    servidor.responder();
    const testsupport::RegistroDeEsperas esperas;
    const ServidorCups::Listado listado = ServidorCups::listar();
    EXPECT_TRUE(listado.alcanzado) << listado.motivo.toStdString();
    esperas.comprobar();
    std::vector<qsizetype> todos(kTrabajos);
    std::iota(todos.begin(), todos.end(), 0);
    esperarCancelados(servidor, todos);
    EXPECT_EQ(destinos(servidor).count(QStringLiteral("cancelado")), kTrabajos);
}

// A server known by a name is reached by the addresses its lookup found earlier when a later
// lookup does not answer, by the call and by the background's cancels alike.
TEST_F(LoteTest, AServerKnownByNameIsReachedByWhatAnEarlierLookupFoundWhenALaterOneHangs) {
    ServidorIppPrueba servidor(kCola);
    testsupport::NombreServidorPrueba nombre(servidor);
    ASSERT_TRUE(ServidorCups::listar().alcanzado);
    nombre.callar();
    servidor.callarEn({IPP_OP_CANCEL_JOB, Lectura::Nada, 1, false});
    {
        const testsupport::RegistroDeEsperas esperas;
        ServidorCups::Lote lote(QStringLiteral("FV A-0001-00000124"));
        ServidorCups::enviar(kCola, QStringLiteral("copia 1"), kPdf, 1);
        // Not one wait of the call ran out its bound on the lookup.
        EXPECT_EQ(esperas.vencidas(), 0);
    }
    EXPECT_GE(nombre.busquedas(), 2);
    servidor.responder();
    esperarCancelados(servidor, {0});
    EXPECT_EQ(destinos(servidor), QStringList{QStringLiteral("cancelado")});
}

TEST(TrabajosDejados, DISABLED_RetieneYEspera) {
    const QString cola = qEnvironmentVariable(kVariableCola);
    if (cola.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    ServidorCups::Lote lote(QStringLiteral("hijo"));
    const int id = ServidorCups::enviar(cola, QStringLiteral("hijo"), kPdf, 1);
    std::printf("%s%d\n", kAnuncio.toUtf8().constData(), id);
    std::fflush(stdout);
    // Until the test closes the input, or kills it.
    while (std::fgetc(stdin) != EOF) {
    }
    lote.liberar();
}

// How a test changes the record a child process wrote, standing for a process of another kind.
enum class Registro {
    Propio,        // as written
    OtroInicio,    // a process that had the child's pid and another start time
    OtroArranque,  // a process of an earlier boot of this machine: another boot, written before this one
    Clon,          // a terminal cloned from this one's disk: this machine id, another boot, written since
    Antiguo,       // as written, but dated before this boot began
    OtraMaquina,   // a process of another machine, with the same host name as every row here
    PorNombre,     // an earlier version's record, naming the machine by its host name only
    LineaMala,     // a line that names no job whole, before the child's own
};

// The record the process `pid` wrote, changed as `registro` says.
void cambiarRegistro(qint64 pid, Registro registro) {
    if (registro == Registro::Propio) return;
    const QDir registros(RegistroRetenidos::carpeta());
    const QStringList suyos = registros.entryList({QStringLiteral("*-%1-*.txt").arg(pid)});
    ASSERT_EQ(suyos.size(), 1);
    QFile archivo(registros.filePath(suyos[0]));
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    QString texto = QString::fromUtf8(archivo.readAll());
    const auto cambiar = [&](const QString &clave, const QString &linea) {
        static const QString cualquiera = QStringLiteral("=[^\n]*");
        const QRegularExpression forma(QLatin1Char('^') + clave + cualquiera,
                                       QRegularExpression::MultilineOption);
        ASSERT_TRUE(texto.contains(forma)) << texto.toStdString();
        texto.replace(forma, linea);
    };
    switch (registro) {
        case Registro::OtroInicio:
            cambiar(QStringLiteral("inicio"), QStringLiteral("inicio=1"));
            break;
        case Registro::OtroArranque:
        case Registro::Clon:
            cambiar(QStringLiteral("arranque"), QStringLiteral("arranque=0123456789ab"));
            break;
        case Registro::OtraMaquina:
            cambiar(QStringLiteral("id-maquina"), QStringLiteral("id-maquina=0123456789abcdef"));
            break;
        case Registro::PorNombre:
            cambiar(QStringLiteral("id-maquina"), QStringLiteral("maquina=") + QSysInfo::machineHostName());
            break;
        case Registro::LineaMala:
            cambiar(QStringLiteral("pid"), QStringLiteral("pid=%1\ntrabajo=ipp://otro\tOficina").arg(pid));
            break;
        case Registro::Propio:
        case Registro::Antiguo:
            break;
    }
    // Both the time the writer wrote in it and the file's own time.
    const qint64 antes = EstaMaquina::comienzoDelArranque() - 3600 * 1000;
    const bool antiguo = registro == Registro::OtroArranque || registro == Registro::Antiguo;
    if (antiguo) cambiar(QStringLiteral("escrito"), QStringLiteral("escrito=%1").arg(antes));
    archivo.resize(0);
    archivo.write(texto.toUtf8());
    archivo.close();
    if (antiguo) {
        ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            archivo.setFileTime(QDateTime::fromMSecsSinceEpoch(antes), QFileDevice::FileModificationTime));
    }
}

// This process's reading of the start time of the processes `pids` fails, as for a process hidden
// from this account: for the life of the object.
class InicioIlegible {
public:
    explicit InicioIlegible(QStringList rutas) {
        EstaMaquina::setReaderForTests(
            [rutas = std::move(rutas)](const QString &ruta, QByteArray &contenido) {
                return rutas.contains(ruta) ? EACCES : EstaMaquina::leerDelSistema(ruta, contenido);
            });
    }
    ~InicioIlegible() { EstaMaquina::setReaderForTests(nullptr); }
    InicioIlegible(const InicioIlegible &) = delete;
    InicioIlegible &operator=(const InicioIlegible &) = delete;
};

TEST(TrabajosDejados, TheStartCancelsTheHeldJobsOfProgramsThatEndedOnlyAndOfThisMachineOnly) {
    testsupport::ProgramFolderScope carpeta;
    ServidorIppPrueba servidor(kCola);
    // A job released waits in the queue (busy with others) until it prints: a cancel would take it off.
    servidor.estadoTrasLiberar(IPP_JSTATE_PENDING);
    QStringList log;
    ServidorCups::establecerAviso([&log](const QString &texto) { log << texto; });
    const struct {
        const char *caso;
        bool muere;  // killed before the start's sweep
        Registro registro;
        bool inicioIlegible;  // the sweep cannot read its start time
        bool cancelado;
        bool liberado = false;  // its release reached the server before the program ended
    } casos[] = {
        {"killed", true, Registro::Propio, false, true},
        {"still running", false, Registro::Propio, false, false},
        {"its pid now another process's", false, Registro::OtroInicio, false, true},
        {"of an earlier boot of this machine", false, Registro::OtroArranque, false, true},
        {"a clone at work: another boot, written since this boot began", false, Registro::Clon, false, false},
        {"another machine with this host name", true, Registro::OtraMaquina, false, false},
        {"an earlier version's, naming this host name only", true, Registro::PorNombre, false, false},
        {"running, its start time unreadable", false, Registro::Propio, true, false},
        {"killed, with a line that names no job", true, Registro::LineaMala, false, true},
        // Released, it waits for the printer: its voucher may be marked, and a cancel would take it off.
        {"killed after its release reached the server", true, Registro::Propio, false, false, true},
    };
    std::vector<std::unique_ptr<QProcess>> hijos;
    std::vector<int> trabajos;
    QStringList ilegibles;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto hijo = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableCola), kCola);
        entorno.insert(QStringLiteral("CUPS_SERVER"), QString::fromUtf8(cupsServer()));
        hijo->setProcessEnvironment(entorno);
        hijo->setProgram(QCoreApplication::applicationFilePath());
        hijo->setArguments(
            {"--gtest_filter=TrabajosDejados.DISABLED_RetieneYEspera", "--gtest_also_run_disabled_tests"});
        hijo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo->start();
        ASSERT_TRUE(hijo->waitForStarted());
        int id = 0;
        QElapsedTimer reloj;
        reloj.start();
        while (id == 0 && hijo->state() == QProcess::Running && reloj.elapsed() < 120000) {
            hijo->waitForReadyRead(1000);
            while (hijo->canReadLine()) {
                const QString linea = QString::fromUtf8(hijo->readLine()).trimmed();
                if (linea.startsWith(kAnuncio)) id = linea.mid(kAnuncio.size()).toInt();
            }
        }
        ASSERT_GT(id, 0);
        trabajos.push_back(id);
        if (c.liberado) servidor.liberarDesdeFuera(id);
        cambiarRegistro(hijo->processId(), c.registro);
        if (c.inicioIlegible) ilegibles << QStringLiteral("/proc/%1/stat").arg(hijo->processId());
        if (c.muere) {
            hijo->kill();  // SIGKILL: nothing of the program runs after it
            hijo->waitForFinished();
        }
        hijos.push_back(std::move(hijo));
    }

    // Each row is cancelled or kept as it says; then the program still running ends too, and the
    // clone's is killed with its record dated before this boot: the next start cancels both.
    const size_t sigue = 1;
    const size_t clon = 4;
    for (const bool termino : {false, true}) {
        SCOPED_TRACE(termino ? "after the running program ended" : "first start");
        if (termino) {
            const qint64 pidDelClon = hijos[clon]->processId();
            for (const size_t i : {sigue, clon}) {
                hijos[i]->kill();
                hijos[i]->waitForFinished();
            }
            cambiarRegistro(pidDelClon, Registro::Antiguo);
        }
        {
            const InicioIlegible lectura(ilegibles);
            ServidorCups::cancelarDejados();
        }
        std::vector<qsizetype> cancelables;
        for (size_t i = 0; i < std::size(casos); ++i)
            if (casos[i].cancelado || (termino && (i == sigue || i == clon)))
                cancelables.push_back(qsizetype(i));
        esperarCancelados(servidor, cancelables);
        const auto lista = servidor.trabajos();
        ASSERT_EQ(lista.size(), qsizetype(std::size(casos)));
        for (size_t i = 0; i < std::size(casos); ++i) {
            SCOPED_TRACE(casos[i].caso);
            EXPECT_EQ(lista[qsizetype(i)].id, trabajos[i]);
            EXPECT_EQ(lista[qsizetype(i)].cancelado,
                      casos[i].cancelado || (termino && (i == sigue || i == clon)));
            EXPECT_EQ(lista[qsizetype(i)].liberado, casos[i].liberado);
        }
    }
    // The line that names no job is said once: its record went once its jobs were taken over.
    QElapsedTimer reloj;
    reloj.start();
    while (log.filter(QStringLiteral("trabajo=ipp://otro")).isEmpty() && reloj.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ServidorCups::establecerAviso(nullptr);
    EXPECT_EQ(log.filter(QStringLiteral("trabajo=ipp://otro")).size(), 1) << log.join(" | ").toStdString();
}

// A write of a record cut short (between its write and its rename) leaves a hidden temporary file
// beside it: the start clears those of programs of this machine that ended, as it clears the
// program folder's, and leaves writes in progress alone.
TEST(TrabajosDejados, TheStartClearsTheTemporaryFilesOfRecordsThatEndedProgramsLeft) {
    testsupport::ProgramFolderScope carpeta;
    const QDir registros(RegistroRetenidos::carpeta());
    ASSERT_TRUE(registros.mkpath(QStringLiteral(".")));
    // A name as this process gives it, made another process's.
    const EstaMaquina::Proceso yo = EstaMaquina::esteProceso();
    const QString propio =
        QFileInfo(platform::Paths::temporaryBeside(registros.filePath(QStringLiteral("r.txt")))).fileName();
    const QString deEste = QStringLiteral(".%1.%2-").arg(yo.pid).arg(yo.inicio);
    ASSERT_TRUE(propio.contains(deEste)) << propio.toStdString();
    const auto de = [&](qint64 pid, const QString &inicio, const QString &maquina) {
        return QString(propio)
            .replace(deEste, QStringLiteral(".%1.%2-").arg(pid).arg(inicio))
            .replace(QLatin1Char('.') + yo.maquina + QLatin1Char('-'),
                     QLatin1Char('.') + maquina + QLatin1Char('-'));
    };
    const qint64 muerto = testsupport::pidTerminado();
    const qint64 vivo = ::getppid();
    const struct {
        const char *caso;
        QString nombre;
        bool queda;
    } casos[] = {
        {"of a program that ended", de(muerto, QStringLiteral("4242"), yo.maquina), false},
        {"of a program running", de(vivo, EstaMaquina::inicio(vivo), yo.maquina), true},
        {"of this program, being written", propio, true},
        {"of another machine", de(muerto, QStringLiteral("4242"), QStringLiteral("0123456789abcdef")), true},
    };
    for (const auto &c : casos) {
        QFile archivo(registros.filePath(c.nombre));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly)) << c.caso;
        archivo.write("id-maquina=");
    }
    ServidorCups::cancelarDejados();
    for (const auto &c : casos)
        EXPECT_EQ(QFile::exists(registros.filePath(c.nombre)), c.queda)
            << c.caso << ": " << c.nombre.toStdString();
}

}  // namespace
