// What the print server answers, as the clerk reads it (the known states and failures in Spanish,
// the server's words in parentheses, one closing period; every successful status is success), and
// a server that went silent: asked again briefly by the next call, its queues kept by the lists.
#include "platform/db/BoundedWait.h"
#include "platform/printer/Cancelaciones.h"
#include "platform/printer/RespuestaIpp.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "support/NombrePropio.h"
#include "support/RegistroDeEsperas.h"
#include "support/ServidorCupsPrueba.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>
#include <iostream>

using namespace platform::printer;
using platform::db::BoundedWait;
using testsupport::ServidorCaido;

namespace {

TEST(RespuestaIpp, EverySuccessfulStatusIsSuccessAndNoOtherIs) {
    const struct {
        int estado;
        bool exitosa;
    } casos[] = {
        {IPP_STATUS_OK, true},
        {IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, true},
        {IPP_STATUS_OK_CONFLICTING, true},
        {IPP_STATUS_OK_EVENTS_COMPLETE, true},
        {0x00FF, true},
        {0x0100, false},
        {IPP_STATUS_REDIRECTION_OTHER_SITE, false},
        {IPP_STATUS_ERROR_BAD_REQUEST, false},
        {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, false},
        {IPP_STATUS_CUPS_INVALID, false},
    };
    for (const auto &c : casos) EXPECT_EQ(RespuestaIpp::exitosa(c.estado), c.exitosa) << std::hex << c.estado;
}

// A known failure is said in Spanish; the server's words follow only where they can add a reason
// (the document it could not read, the option it refused, its own trouble), never where they only
// name again, in the server's language, what the Spanish says.
TEST(RespuestaIpp, KnownFailuresAreSaidInSpanishWithTheServersWordsOnlyWhenTheyAddAReason) {
    const struct {
        int estado;
        const char *servidor;
        const char *motivo;
    } casos[] = {
        {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "Unsupported document-format \"application/pdf\".",
         "no admite documentos PDF"},
        {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Destination \"Oficina\" is not accepting jobs.",
         "no acepta trabajos"},
        {IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.",
         "no está en el servidor de impresión"},
        {IPP_STATUS_ERROR_NOT_FOUND, "La impresora o clase no existe.",
         "no está en el servidor de impresión"},
        {IPP_STATUS_ERROR_FORBIDDEN, "Forbidden", "el servidor de impresión no permite imprimir en ella"},
        {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "", "el servidor de impresión no está disponible"},
        {IPP_STATUS_ERROR_INTERNAL, "Unable to write print file: No space left on device.",
         "el servidor de impresión tuvo un error interno (Unable to write print file: No space left on "
         "device)"},
        {IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "Bad copies value 1000.",
         "no admite las opciones del trabajo (Bad copies value 1000)"},
        {IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR, "Bad PDF file: no trailer..",
         "no pudo leer el documento (Bad PDF file: no trailer)"},
        {IPP_STATUS_ERROR_DEVICE, " ..", "la impresora informó un error"},
        {IPP_STATUS_ERROR_CHARSET, "Bad charset.",
         "el servidor de impresión no tomó el pedido (Bad charset)"},
    };
    for (const auto &c : casos) {
        const QString motivo = RespuestaIpp::motivo(c.estado, QString::fromUtf8(c.servidor));
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo));
        // The refusal the clerk reads ends with one period.
        const QString mensaje = ServidorCups::ColaRechazada(QStringLiteral("Oficina"), motivo).description();
        EXPECT_EQ(mensaje,
                  QStringLiteral("No se pudo imprimir en la impresora 'Oficina': ") + c.motivo + '.');
        EXPECT_FALSE(mensaje.endsWith(QStringLiteral(".."))) << mensaje.toStdString();
    }
}

// A queue's state: what the server says of it follows, unless it only names the state again.
TEST(RespuestaIpp, AQueuesStateIsSaidInSpanishAndTheServersNameForItIsNotRepeated) {
    const struct {
        QString (*estado)(const QString &);
        const char *mensaje;
        const char *motivo;
    } casos[] = {
        {RespuestaIpp::noAceptaTrabajos, "Rejecting Jobs", "no acepta trabajos"},
        {RespuestaIpp::noAceptaTrabajos, "sin papel.", "no acepta trabajos (sin papel)"},
        {RespuestaIpp::noAceptaTrabajos, "", "no acepta trabajos"},
        {RespuestaIpp::detenida, "Paused", "está detenida en el servidor de impresión"},
        {RespuestaIpp::detenida, "atasco", "está detenida en el servidor de impresión (atasco)"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.estado(QString::fromUtf8(c.mensaje)), QString::fromUtf8(c.motivo)) << c.mensaje;
}

class ServidorSilencioso : public ::testing::Test {
protected:
    static constexpr int kLimiteMs = 2500;
    void SetUp() override { BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, kLimiteMs); }
    void TearDown() override { BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, 0); }
};

// After a call that waited out its bound the next one asks the server again, briefly: a server
// still silent is told at once, one that stopped is told as such, one that is back answers.
TEST_F(ServidorSilencioso, TheCallAfterATimedOutOneAsksTheServerAgainBriefly) {
    enum class Luego { Mudo, Detenido, Responde };
    const struct {
        const char *caso;
        Luego luego;
        const char *motivo;  // the start of the reason; empty: the server answered
    } casos[] = {
        {"still silent", Luego::Mudo, "el servidor de impresión no responde"},
        {"stopped", Luego::Detenido, "no se pudo conectar con el servidor de impresión ("},
        {"back", Luego::Responde, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorCaido servidor(ServidorCaido::Modo::Mudo);
        testsupport::RegistroDeEsperas esperas;
        const ServidorCups::Listado primero = ServidorCups::listar();
        EXPECT_FALSE(primero.alcanzado);
        esperas.comprobar();
        EXPECT_EQ(esperas.vencidas(), 1);
        EXPECT_EQ(primero.motivo, "el servidor de impresión no respondió en 3 segundos");

        if (c.luego == Luego::Mudo) servidor.pasarA(ServidorCaido::Modo::Mudo);
        if (c.luego == Luego::Detenido) servidor.pasarA(ServidorCaido::Modo::Detenido);
        if (c.luego == Luego::Responde && !servidor.responder()) {
            std::cout << "no private print server: the server that is back is not tried\n";
            continue;
        }
        esperas.limpiar();
        const ServidorCups::Listado luego = ServidorCups::listar();
        // A short question, not the whole bound.
        esperas.comprobar();
        for (const BoundedWait::Record &r : esperas.esperas()) {
            if (r.ending == BoundedWait::Ending::Deadline) {
                EXPECT_LE(r.limitMs, Cancelaciones::sondeoMs());
            }
        }
        EXPECT_EQ(luego.alcanzado, QString::fromUtf8(c.motivo).isEmpty());
        const QString motivo = QString::fromUtf8(c.motivo);
        EXPECT_EQ(luego.motivo.left(motivo.size()), motivo) << luego.motivo.toStdString();
    }
}

// The lists keep the queues a server listed when it last answered, and say it did not answer.
TEST_F(ServidorSilencioso, ASilentServerKeepsTheQueuesItListedAndSaysItDidNotAnswer) {
    testsupport::ServidorCupsPrueba privado;
    ServidorCaido servidor(ServidorCaido::Modo::Mudo);
    setImpresoras(nullptr);
    QStringList conocidas{kImpresoraPdf};
    const QString cola = testsupport::NombrePropio(QStringLiteral("t88_conocida"));
    if (servidor.responder() && privado.crearCola(cola)) {
        const ListaImpresoras respondio = Impresoras().listar();
        EXPECT_TRUE(respondio.sinRespuesta.isEmpty()) << respondio.sinRespuesta.toStdString();
        EXPECT_TRUE(respondio.nombres.contains(cola));
        conocidas = respondio.nombres;
    }
    servidor.pasarA(ServidorCaido::Modo::Mudo);
    const ListaImpresoras callado = Impresoras().listar();
    EXPECT_EQ(callado.sinRespuesta, "el servidor de impresión no respondió en 3 segundos");
    EXPECT_EQ(callado.nombres, conocidas);
    EXPECT_EQ(callado.colasConocidas, conocidas.size() - 1);
    EXPECT_EQ(
        AvisoSinRespuesta(callado.sinRespuesta, callado.colasConocidas > 0),
        "No se pudo leer la lista de impresoras: el servidor de impresión no respondió en 3 segundos. " +
            QString(conocidas.size() > 1 ? "Se muestran las impresoras que se conocían."
                                         : "Todavía no se conoce ninguna impresora del servidor."));
}

}  // namespace
