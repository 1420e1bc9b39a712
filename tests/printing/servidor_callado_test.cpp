// A print server that stops answering at any request of a job (as one held still midway does) is
// told, within the bound, as a server that did not answer: the vouchers it did not print stay
// unmarked and listed as left, and a job it had made was made held, is never released and is
// cancelled: through another connection while the server keeps the stalled answer back, or, when it
// answers nothing, as soon as it answers again, with no further call of the program. A voucher is
// marked exactly when its job was released. A release the server got and left unanswered is never
// followed by a cancel of a job it may have released: the voucher counts printed when its state says
// so within the print, else it is told, in the message and in the status bar alike, that it may have
// printed, and the clerk learns later what the server did. One that keeps reading the document
// slowly is waited for, for a while, and prints. A server that answers a byte at a time for ever, or a
// name whose lookup never answers, is told within the bound as a silent one. The program ends
// within the bound with a cancel still going to such a server, and the next start cancels it.
#include "ImpresionFixture.h"

#include "common/mMainTramvaleInterfaz.h"
#include "platform/db/BoundedWait.h"
#include "platform/printer/Cancelaciones.h"
#include "platform/printer/ConexionCups.h"
#include "platform/printer/RegistroRetenidos.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ProgramEnd.h"
#include "printing/CorridaImpresion.h"
#include "support/CasosServidorImpresion.h"
#include "support/NombreServidorPrueba.h"
#include "support/ProgramFolderScope.h"
#include "support/RegistroDeEsperas.h"
#include "support/ServidorIppPrueba.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace impresiontest;

namespace {

using platform::db::BoundedWait;
using platform::printer::ConexionCups::Espera;
using testsupport::ServidorIppPrueba;
using Goteo = ServidorIppPrueba::Goteo;
using Lectura = ServidorIppPrueba::Lectura;

constexpr int kLimiteMs = 2000;
const QString kCola = QStringLiteral("Oficina");

// How the server fails the print: silent at a request, reading the document slowly, answering a
// request a byte at a time, or known by a name whose lookup never answers.
struct Falla {
    enum class Tipo { Callado, LeeDespacio, Gotea, NombreCallado };
    Tipo tipo;
    ServidorIppPrueba::Silencio silencio{};
    Goteo goteo = Goteo::Cabecera;  // at silencio.operacion
    // While silent, other requests on other connections are answered (a cancel reaches it).
    bool cancelaPasa() const { return tipo != Tipo::Callado || silencio.cancelaPasa; }
};

Falla callado(ServidorIppPrueba::Silencio silencio) {
    return {Falla::Tipo::Callado, silencio};
}
Falla gotea(int operacion, Goteo goteo) {
    return {Falla::Tipo::Gotea, {operacion, Lectura::Todo}, goteo};
}

// Sets the server to fail as the row says; the name it is known by, when that is what fails.
void fallar(const Falla &falla, ServidorIppPrueba &servidor,
            std::optional<testsupport::NombreServidorPrueba> &nombre) {
    switch (falla.tipo) {
        case Falla::Tipo::Callado:
            servidor.callarEn(falla.silencio);
            break;
        case Falla::Tipo::LeeDespacio:
            servidor.leerDespacio(256, 60);
            break;
        case Falla::Tipo::Gotea:
            servidor.gotearEn(falla.silencio.operacion, falla.goteo);
            break;
        case Falla::Tipo::NombreCallado:
            nombre.emplace(servidor);
            nombre->callar();
            break;
    }
}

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
    // Invoices A 122 to 123 (or from `desde` to `hasta`), unmarked, printed on the queue.
    void imprimir(int desde = 122, int hasta = 123) {
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        esperas.limpiar();
        CorridaImpresion(gruposDePrueba()).Ejecutar(porRango(kCola, QStringLiteral("A"), desde, hasta));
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

    // What every wait for the server kept of itself.
    testsupport::RegistroDeEsperas esperas;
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
    using Tipo = Falla::Tipo;
    const struct {
        const char *caso;
        Falla falla;
        int trabajos;      // jobs the server made before it went silent
        Luego luego;       // once it answers again: the clerk prints again, or the program asks nothing more
        int impresos = 0;  // vouchers released and marked before the server went silent
    } casos[] = {
        {"before the printer query", callado({IPP_OP_GET_PRINTER_ATTRIBUTES, Lectura::Nada, 1, true}), 0,
         Luego::ImprimeDeNuevo},
        {"after the printer query", callado({IPP_OP_CREATE_JOB, Lectura::Nada, 1, true}), 0,
         Luego::ImprimeDeNuevo},
        {"after Create-Job", callado({IPP_OP_SEND_DOCUMENT, Lectura::Nada, 1, true}), 1,
         Luego::ImprimeDeNuevo},
        {"in the middle of the document", callado({IPP_OP_SEND_DOCUMENT, Lectura::Parte, 1, true}), 1,
         Luego::ImprimeDeNuevo},
        {"after the document's bytes", callado({IPP_OP_SEND_DOCUMENT, Lectura::Todo, 1, true}), 1,
         Luego::ImprimeDeNuevo},
        {"at the second voucher", callado({IPP_OP_SEND_DOCUMENT, Lectura::Todo, 2, true}), 2,
         Luego::ImprimeDeNuevo, 1},
        {"after the whole document, answering again with no further call",
         callado({IPP_OP_SEND_DOCUMENT, Lectura::Todo, 1, false}), 1, Luego::NadaMas},
        {"header lines without end at the printer query",
         gotea(IPP_OP_GET_PRINTER_ATTRIBUTES, Goteo::Cabecera), 0, Luego::ImprimeDeNuevo},
        {"an answer to the document whose body never ends", gotea(IPP_OP_SEND_DOCUMENT, Goteo::Cuerpo), 1,
         Luego::ImprimeDeNuevo},
        {"a name whose lookup never answers", {Tipo::NombreCallado}, 0, Luego::ImprimeDeNuevo},
        {"reading slowly past the bound", {Tipo::LeeDespacio}, 2, Luego::NadaMas},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        std::optional<testsupport::NombreServidorPrueba> nombre;
        fallar(c.falla, servidor, nombre);
        imprimir();
        esperas.comprobar(Espera::kLimitesPorDocumento);

        if (c.falla.tipo == Tipo::LeeDespacio) {
            const auto trabajos = servidor.trabajos();
            EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
            EXPECT_EQ(marcas(), "S,S");
            ASSERT_EQ(trabajos.size(), c.trabajos);
            for (const auto &t : trabajos) {
                EXPECT_TRUE(t.retenido && t.liberado && ServidorIppPrueba::impreso(t)) << t.id;
                EXPECT_TRUE(t.documento.startsWith("%PDF-") && t.documento.trimmed().endsWith("%%EOF"))
                    << t.id;
            }
            // The server took longer than the bound over each document, and the program waited
            // while it took it, its bound counting again from each part taken.
            EXPECT_GT(trabajos[0].lecturaMs, kLimiteMs);
            const auto todas = esperas.esperas();
            EXPECT_TRUE(std::any_of(todas.begin(), todas.end(), [](const BoundedWait::Record &r) {
                return r.renewals > 0 && r.grantedMs > kLimiteMs && r.ending == BoundedWait::Ending::Answer;
            }));
            EXPECT_EQ(esperas.vencidas(), 0);
            EXPECT_FALSE(servidor.operaciones().contains("Cancel-Job"));
            continue;
        }

        // The call the server failed waited out its whole bound, and no more.
        EXPECT_GE(esperas.vencidas(), 1);
        // A cancel the server lets through while it keeps the stalled answer back reaches it now;
        // one it does not, only once it answers again.
        if (c.falla.cancelaPasa()) {
            const auto trabajos = trabajosAlFin(servidor);
            ASSERT_EQ(trabajos.size(), c.trabajos);
            EXPECT_TRUE(trabajos.isEmpty() || trabajos.last().cancelado)
                << servidor.operaciones().join(", ").toStdString();
        } else {
            ASSERT_EQ(servidor.trabajos().size(), c.trabajos);
            EXPECT_FALSE(servidor.trabajos().last().cancelado) << "a silent server took a cancel";
        }

        // Every voucher whose job was released is marked, the others are left and said to be.
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        const auto comprobante = [](int i) {
            return QStringLiteral("F/V A-0001-%1").arg(122 + i, 8, 10, QLatin1Char('0'));
        };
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
            if (!liberado) quedaron << comprobante(i);
        }
        EXPECT_EQ(marcas(), esperadas.join(','));
        EXPECT_TRUE(mensaje.contains(QStringLiteral("Quedaron sin imprimir: ") + quedaron.join(", ") + '.'))
            << mensaje.toStdString();
        EXPECT_FALSE(antes.isEmpty() ? false : antes.last().liberado) << "the job given up on was released";

        servidor.responder();
        if (nombre) nombre->responder();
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

// What the server did of a voucher's release decides its mark and what the clerk reads: released,
// though unanswered or answered with the server's own error, it counts printed once its state says
// so; never released, it is cancelled and told as a failure; not known, it stays unmarked and is
// told, in the box and the status bar alike, as one that may have printed, never as one that will
// not: the server is asked again once it answers, and the clerk told what it did. A job the server
// may have released is never cancelled. One the server stopped on its printer at once went to the
// printer: the status bar does not say it printed.
TEST_F(ServidorCallado, WhatTheServerDidOfAnUnansweredReleaseDecidesTheMarkAndWhatTheClerkReads) {
    const QString k122 = QStringLiteral("F/V A-0001-00000122");
    const QString puede = QStringLiteral("El servidor de impresión no contestó si liberó ") + k122;
    const QString revise =
        QStringLiteral(": puede imprimirse igual; revise la impresora antes de volver a imprimirlo.");
    const QString noRespondio = QStringLiteral(" (el servidor de impresión no respondió en 2 segundos)");
    struct Error {
        int operacion, estado;
        bool hecho;
    };
    const struct {
        const char *caso;
        std::optional<ServidorIppPrueba::Silencio> silencio;
        std::optional<Error> error;
        int estadoLiberado;  // the job's state once released (a busy queue: 0 prints at once)
        QByteArray razon;
        const char *marca;
        QString aviso;  // the message after the print; empty: none
        QString barra;
        bool cancelado;      // the job on the server, once it answers and the background settled it
        QString luego = {};  // the clerk's message once the server answered
    } casos[] = {
        {"carried out, its state told at once",
         {{IPP_OP_RELEASE_JOB, Lectura::Todo, 1, true}},
         std::nullopt,
         IPP_JSTATE_PENDING,
         {},
         "S",
         {},
         "Se imprimió 1 comprobante en la impresora Oficina.",
         false},
        {"carried out, the server silent until after the print",
         {{IPP_OP_RELEASE_JOB, Lectura::Todo, 1, false}},
         std::nullopt,
         IPP_JSTATE_PENDING,
         {},
         "N",
         puede + noRespondio + revise + QStringLiteral(" Queda sin marcar como impreso."),
         puede + revise,
         false,
         QStringLiteral("El servidor de impresión liberó el trabajo '") + k122 +
             "' de la impresora 'Oficina' aunque no lo había contestado: se imprime, y quedó sin marcar como "
             "impreso."},
        {"never arrived, its state told at once",
         {{IPP_OP_RELEASE_JOB, Lectura::Nada, 1, true}},
         std::nullopt,
         IPP_JSTATE_PENDING,
         {},
         "N",
         "Hubo un error al intentar imprimir",
         "No se imprimió: hubo un error al intentar imprimir.",
         true},
        {"never arrived, the server silent until after the print",
         {{IPP_OP_RELEASE_JOB, Lectura::Nada, 1, false}},
         std::nullopt,
         IPP_JSTATE_PENDING,
         {},
         "N",
         puede + noRespondio + revise + QStringLiteral(" Queda sin marcar como impreso."),
         puede + revise,
         true},
        {"answered server-error-busy, carried out",
         std::nullopt,
         Error{IPP_OP_RELEASE_JOB, 0x0507, true},
         IPP_JSTATE_PENDING,
         {},
         "S",
         {},
         "Se imprimió 1 comprobante en la impresora Oficina.",
         false},
        {"stopped by the server on its printer at once",
         std::nullopt,
         std::nullopt,
         IPP_JSTATE_PENDING,
         "printer-stopped",
         "S",
         {},
         "Se envió 1 comprobante a la impresora Oficina, pero el servidor de impresión lo detuvo: se imprime "
         "cuando la impresora vuelva a funcionar.",
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        servidor.estadoTrasLiberar(c.estadoLiberado, c.razon);
        if (c.silencio) servidor.callarEn(*c.silencio);
        if (c.error) servidor.errorDelServidorEn(c.error->operacion, c.error->estado, c.error->hecho);
        platform::printer::ServidorCups::tomarCancelacionesRechazadas();
        QStringList barra;
        mMainTramvale::EstablecerBarraEstado([&](int, const QString &texto) { barra << texto; });
        imprimir(122, 122);
        mMainTramvale::EstablecerBarraEstado(nullptr);
        esperas.comprobar(Espera::kLimitesPorDocumento);

        EXPECT_EQ(marcas().section(',', 0, 0), c.marca);
        EXPECT_EQ(dialogos.texts(), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        ASSERT_FALSE(barra.isEmpty());
        EXPECT_EQ(barra.last(), c.barra);

        servidor.responder();
        QStringList luego;
        const auto settled = [&] {
            luego << platform::printer::ServidorCups::tomarCancelacionesRechazadas();
            const auto trabajos = servidor.trabajos();
            return !trabajos.isEmpty() && trabajos[0].cancelado == c.cancelado &&
                   luego.size() >= (c.luego.isEmpty() ? 0 : 1);
        };
        QElapsedTimer reloj;
        reloj.start();
        while (!settled() && reloj.elapsed() < 20000) QThread::msleep(50);
        const auto trabajos = servidor.trabajos();
        ASSERT_EQ(trabajos.size(), 1);
        EXPECT_EQ(trabajos[0].cancelado, c.cancelado) << servidor.operaciones().join(", ").toStdString();
        // A job the server may have released is never sent a cancel.
        EXPECT_EQ(servidor.operaciones().contains(QStringLiteral("Cancel-Job")), c.cancelado)
            << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(luego, c.luego.isEmpty() ? QStringList() : QStringList{c.luego});
    }
}

// A server that does not hold jobs prints each copy as it comes: when a later copy of a voucher
// fails, the clerk is told the copies that printed, and the voucher is not listed among those left
// whole.
TEST_F(ServidorCallado, AServerThatDoesNotHoldJobsIsToldWithTheCopiesItPrinted) {
    ServidorIppPrueba servidor(kCola);
    servidor.noRetener();
    servidor.estadoTrasDocumento(IPP_JSTATE_CANCELED, 2);
    ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
    dialogos.clear();
    // From the preview each copy is a job of its own.
    dialogos.answerPreview(true);
    dialogos.answerPrinter({true, kCola, 1, {}});
    ParametrosImpresion p = porRango(kVistaPrevia, QStringLiteral("A"), 122, 123);
    p.cantidadCopias = QStringLiteral("2");
    QStringList barra;
    mMainTramvale::EstablecerBarraEstado([&](int, const QString &texto) { barra << texto; });
    CorridaImpresion(gruposDePrueba()).Ejecutar(p);
    mMainTramvale::EstablecerBarraEstado(nullptr);

    EXPECT_EQ(marcas(), "N,N");
    QStringList avisos;
    for (const auto &d : dialogos.shown())
        if (d.kind == QLatin1String("msgbox")) avisos << d.text;
    EXPECT_EQ(avisos,
              QStringList{QStringLiteral(
                  "Se imprimió 1 de las 2 copias de F/V A-0001-00000122; las demás no se imprimirán (no se "
                  "pudo imprimir en la impresora 'Oficina': el servidor de impresión canceló el trabajo). "
                  "Queda sin marcar como impreso. Quedaron sin imprimir: F/V A-0001-00000123. Pueden "
                  "imprimirse de nuevo desde \"Imprimir Comprobantes\".")});
    ASSERT_FALSE(barra.isEmpty());
    EXPECT_EQ(barra.last(),
              "No se imprimió: el comprobante F/V A-0001-00000122 entero, solo 1 de sus 2 copias.");
    const auto trabajos = servidor.trabajos();
    ASSERT_EQ(trabajos.size(), 2);
    EXPECT_TRUE(ServidorIppPrueba::impreso(trabajos[0]));
    EXPECT_FALSE(ServidorIppPrueba::impreso(trabajos[1]));
}

// What the clerk sees, by the wall clock: told within the bound and a second, whatever the server
// sends; when the list of queues met the silence first, the print's call after it asks only the
// short question. Run on its own (ctest's label "reloj"), never beside the other tests of a loaded
// machine.
class RelojServidorCallado : public ServidorCallado {};

TEST_F(RelojServidorCallado, TheClerkIsToldWithinTheBoundAndASecond) {
    const struct {
        const char *caso;
        Falla falla;
        bool enLaLista;  // the list of queues, asked first, meets it
    } casos[] = {
        {"silent at the printer query", callado({IPP_OP_GET_PRINTER_ATTRIBUTES, Lectura::Nada, 1, true}),
         false},
        {"header lines without end", gotea(IPP_OP_GET_PRINTER_ATTRIBUTES, Goteo::Cabecera), false},
        {"a body without end", gotea(IPP_OP_SEND_DOCUMENT, Goteo::Cuerpo), false},
        {"a name whose lookup never answers", {Falla::Tipo::NombreCallado}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        std::optional<testsupport::NombreServidorPrueba> nombre;
        fallar(c.falla, servidor, nombre);
        QElapsedTimer reloj;
        reloj.start();
        imprimir();
        EXPECT_LT(reloj.elapsed(),
                  kLimiteMs + (c.enLaLista ? platform::printer::Cancelaciones::sondeoMs() : 0) + 1000);
        EXPECT_EQ(marcas(), "N,N");
        EXPECT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    }
}

constexpr char kVariableHijo[] = "TRAMVALE_PRUEBA_FIN_CON_CANCELACION";
const QByteArray kPdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";

// The child: a held job its lote gives up on, whose cancel goes to the background; once the test
// closes its input, the program ends its own way.
TEST(RelojFinDelPrograma, DISABLED_TerminaConUnaCancelacionEnCurso) {
    if (qEnvironmentVariableIsEmpty(kVariableHijo)) GTEST_SKIP() << "solo como proceso hijo";
    BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, kLimiteMs);
    {
        platform::printer::ServidorCups::Lote lote(QStringLiteral("hijo"));
        platform::printer::ServidorCups::enviar(kCola, QStringLiteral("hijo"), kPdf, 1);
    }
    std::puts("listo");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    platform::ProgramEnd::setThrowOnEnd(false);
    platform::ProgramEnd::end(0);
}

// The program ends within the bound while the background sends a cancel to a server that answers
// it a byte at a time: the call under way is cut, not waited for. The job stays in the record of
// held jobs, and the next start cancels it.
TEST(RelojFinDelPrograma, TheProgramEndsWithinTheBoundWithACancelUnderWayAndTheNextStartCancelsIt) {
    testsupport::ProgramFolderScope carpeta;
    ServidorIppPrueba servidor(kCola);
    servidor.gotearEn(IPP_OP_CANCEL_JOB, Goteo::Cabecera, 20, true);
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariableHijo), QStringLiteral("1"));
    entorno.insert(QStringLiteral("CUPS_SERVER"), QString::fromUtf8(cupsServer()));
    hijo.setProcessEnvironment(entorno);
    hijo.setProgram(QCoreApplication::applicationFilePath());
    hijo.setArguments({"--gtest_filter=RelojFinDelPrograma.DISABLED_TerminaConUnaCancelacionEnCurso",
                       "--gtest_also_run_disabled_tests"});
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start();
    ASSERT_TRUE(hijo.waitForStarted());
    bool listo = false;
    QElapsedTimer espera;
    espera.start();
    while (!listo && hijo.state() == QProcess::Running && espera.elapsed() < 120000) {
        hijo.waitForReadyRead(1000);
        while (hijo.canReadLine()) listo = listo || hijo.readLine().trimmed() == "listo";
    }
    ASSERT_TRUE(listo);
    // The cancel the lote sent went unanswered; the background's is under way now.
    const auto cancelaciones = [&] { return servidor.operaciones().count(QStringLiteral("Cancel-Job")); };
    espera.restart();
    while (cancelaciones() < 2 && espera.elapsed() < 20000) QThread::msleep(10);
    ASSERT_GE(cancelaciones(), 2) << servidor.operaciones().join(", ").toStdString();

    QElapsedTimer reloj;
    reloj.start();
    hijo.closeWriteChannel();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // Less than the cancel's own bound: it was cut, not waited for.
    EXPECT_LT(reloj.elapsed(), platform::printer::Cancelaciones::sondeoMs() * 7 / 10);
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 0);

    // Its record still lists the job, which this start settles: asked first, as a job a program that
    // ended may have released, it is cancelled (the server had carried out the cut cancel).
    servidor.responder();
    ASSERT_EQ(servidor.trabajos().size(), 1);
    const auto dejados = platform::printer::RegistroRetenidos::dejados();
    ASSERT_EQ(dejados.size(), 1u);
    ASSERT_EQ(dejados[0].trabajos.size(), 1u);
    EXPECT_EQ(dejados[0].trabajos[0].trabajo, servidor.trabajos()[0].id);
    platform::printer::ServidorCups::cancelarDejados();
    EXPECT_TRUE(servidor.trabajos()[0].cancelado);
    EXPECT_FALSE(ServidorIppPrueba::impreso(servidor.trabajos()[0]));
    EXPECT_TRUE(platform::printer::RegistroRetenidos::dejados().empty());
}

}  // namespace
