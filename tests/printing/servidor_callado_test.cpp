// A print server that stops answering at any request of a job (as one held still midway does) is
// told, within the bound, as a server that did not answer: the vouchers stay unmarked and listed
// as left, and a job it had made is cancelled as soon as it answers again, before anything else is
// asked of it. One that keeps reading the document, however slowly, is waited for and prints.
#include "ImpresionFixture.h"

#include "platform/db/BoundedWait.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/CorridaImpresion.h"
#include "support/CasosServidorImpresion.h"
#include "support/ServidorIppPrueba.h"

#include <cups/ipp.h>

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

TEST_F(ServidorCallado, AServerSilentAtAnyRequestIsToldMarksNothingAndItsJobIsCancelledWhenItAnswers) {
    const struct {
        const char *caso;
        std::optional<ServidorIppPrueba::Silencio> silencio;  // none: it reads slowly and answers
        bool creaTrabajo;                                     // whether it made a job before it went silent
    } casos[] = {
        {"before the printer query", {{IPP_OP_GET_PRINTER_ATTRIBUTES, Lectura::Nada}}, false},
        {"after the printer query", {{IPP_OP_CREATE_JOB, Lectura::Nada}}, false},
        {"after Create-Job", {{IPP_OP_SEND_DOCUMENT, Lectura::Nada}}, true},
        {"in the middle of the document", {{IPP_OP_SEND_DOCUMENT, Lectura::Parte}}, true},
        {"after the document's bytes", {{IPP_OP_SEND_DOCUMENT, Lectura::Todo}}, true},
        {"reading slowly past the bound", std::nullopt, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ServidorIppPrueba servidor(kCola);
        if (c.silencio)
            servidor.callarEn(*c.silencio);
        else
            servidor.leerDespacio(256, 60);
        imprimir();
        const auto trabajos = servidor.trabajos();

        if (!c.silencio) {
            EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
            EXPECT_EQ(marcas(), "S,S");
            ASSERT_EQ(trabajos.size(), 2);
            for (const auto &t : trabajos) {
                EXPECT_TRUE(t.completo && !t.cancelado) << t.id;
                EXPECT_TRUE(t.documento.startsWith("%PDF-") && t.documento.trimmed().endsWith("%%EOF"))
                    << t.id;
            }
            // The server took longer than the bound over each document, and the program waited.
            EXPECT_GT(trabajos[0].lecturaMs, kLimiteMs);
            EXPECT_GT(BoundedWait::longestMs(BoundedWait::Kind::PrintServer), kLimiteMs);
            EXPECT_FALSE(servidor.operaciones().contains("Cancel-Job"));
            continue;
        }

        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        const QString mensaje = dialogos.shown()[0].text;
        EXPECT_TRUE(
            mensaje.startsWith(testsupport::comienzoDelRechazo(kCola) +
                               QStringLiteral("el servidor de impresión no respondió en 2 segundos. ")))
            << mensaje.toStdString();
        EXPECT_TRUE(
            mensaje.contains(QStringLiteral("Quedaron sin imprimir: F/V A-0001-00000122, F/V "
                                            "A-0001-00000123.")))
            << mensaje.toStdString();
        EXPECT_EQ(marcas(), "N,N");
        EXPECT_LT(BoundedWait::longestMs(BoundedWait::Kind::PrintServer),
                  kLimiteMs + testsupport::kHolguraMs);
        ASSERT_EQ(trabajos.size(), c.creaTrabajo ? 1 : 0);
        if (c.creaTrabajo) {
            EXPECT_FALSE(trabajos[0].cancelado) << "nothing reaches a silent server";
        }

        // Back, the server is first asked to cancel what it was given up on; then both print.
        const qsizetype antes = servidor.operaciones().size();
        servidor.responder();
        imprimir();
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString() << "\n"
                                              << servidor.operaciones().join(", ").toStdString();
        EXPECT_EQ(marcas(), "S,S");
        const QStringList luego = servidor.operaciones().mid(antes);
        ASSERT_FALSE(luego.isEmpty());
        EXPECT_EQ(luego.first(), c.creaTrabajo ? "Cancel-Job" : "CUPS-Get-Default")
            << luego.join(", ").toStdString();
        EXPECT_EQ(luego.count("Cancel-Job"), c.creaTrabajo ? 1 : 0) << luego.join(", ").toStdString();
        const auto despues = servidor.trabajos();
        ASSERT_EQ(despues.size(), trabajos.size() + 2);
        if (c.creaTrabajo) {
            EXPECT_TRUE(despues[0].cancelado);
        }
        for (qsizetype i = trabajos.size(); i < despues.size(); ++i)
            EXPECT_TRUE(despues[i].completo && !despues[i].cancelado) << despues[i].id;
    }
}

}  // namespace
