/*
 * Pins what clsGeneral does with a CUIT, the Argentine tax number, and with one printed line. The
 * CUIT tests pass the text by reference and compare three results: the verdict, the rewritten text
 * and the message box caught by the fixture's dialogos. The country comes from the ini value
 * IdIdioma at the time of the call, so one test changes it between calls. The printing test sends
 * strokes to a recording printer and reads them back once the document is ended.
 */
#include "common/ConsultasFixture.h"

#include "platform/dialogs/DialogService.h"
#include "platform/printer/ImpresoraGrabadora.h"
#include "session/mMainTramvaleIni.h"
#include "taxes/clsGeneral.h"

namespace {

using consultastest::ConsultasTest;

class CuitYLinea : public ConsultasTest {};

TEST_F(CuitYLinea, CheckDigitTable) {
    struct Caso {
        const char *cuit;
        bool conGuiones;
        bool valido;
        const char *devuelto;
        const char *estimado;  // the CUIT the message proposes; empty: no message
    };
    // The digit is 11 minus the weighted sum modulo 11, with weights 5,4,3,2,7,6,5,4,3,2. For
    // 20-12345678 the sum is 148, the remainder 5 and the digit 6. A dash among the ten counts as
    // 0: "20--1234567" sums 116, remainder 6, digit 5.
    const Caso casos[] = {
        {"20-12345678-6", true, true, "20-12345678-6", ""},
        {"  20123456786 ", false, true, "20-12345678-6", ""},
        {"20123456785", false, false, "20-12345678-5", "20-12345678-6"},
        {"20-00000000-6", true, false, "20-00000000-6", "20-00000000-1"},
        {"20-00000000-60", true, false, "20-00000000-60", ""},             // 14 characters: refused silently
        {"20000000060", false, true, "20-00000006-0", ""},                 // remainder 0: digit 0
        {"20000000017", false, false, "20-00000001-7", "20-00000001-10"},  // remainder 1: no digit fits
        {"201234567866", false, true, "20-12345678-6", ""},  // loses its 11th digit, then checks
        {"2012345", false, false, "20-12345-5", ""},
        {"20-1234567-86", false, false, "20--1234567-6", "20--1234567-5"},  // dashes where none were expected
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuit);
        dialogos.clear();
        QString cuit = QString::fromUtf8(c.cuit);
        EXPECT_EQ(clsGeneral().VerificarCUIT(cuit, c.conGuiones, true), c.valido);
        EXPECT_EQ(cuit, QString::fromUtf8(c.devuelto));
        const QString estimado = QString::fromUtf8(c.estimado);
        // An assertion that stops the test, because the lines below index the first message.
        ASSERT_EQ(dialogos.shown().size(), estimado.isEmpty() ? 0u : 1u);
        if (estimado.isEmpty()) continue;
        EXPECT_EQ(dialogos.shown()[0].text,
                  "El CUIT ingresado es incorrecto. Verifíquelo e intente nuevamente.\r\r"
                  "CUIT Ingresado: " +
                      cuit + "\rCUIT Estimativo: " + estimado);
        EXPECT_EQ(dialogos.shown()[0].title, "CUIT INCORRECTO!!!");
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    }
    // The table's last case left one message in dialogos, so a count still at 1 means this call
    // added none. A last case without a message would break that check.
    QString malo = QStringLiteral("20123456785");
    EXPECT_FALSE(clsGeneral().VerificarCUIT(malo, false, false));
    EXPECT_EQ(dialogos.shown().size(), 1u) << "no message unless asked";
}

TEST_F(CuitYLinea, AnotherCountryAcceptsAnythingUntouched) {
    mMainTramvale::EscribirIniServidor(QStringLiteral("IdIdioma"), QStringLiteral("2"));
    QString cuit = QStringLiteral("  cualquier cosa ");
    EXPECT_TRUE(clsGeneral().VerificarCUIT(cuit, false, true));
    EXPECT_EQ(cuit, "  cualquier cosa ");
    // A language that is not a number raises an error instead of counting as another country.
    mMainTramvale::EscribirIniServidor(QStringLiteral("IdIdioma"), QStringLiteral("uno"));
    EXPECT_THROW(clsGeneral().VerificarCUIT(cuit, false, true), platform::VbError);
}

TEST_F(CuitYLinea, PrintLinePutsTheTextWhereAndHowAsked) {
    platform::printer::ImpresoraGrabadora impresora;
    clsGeneral general;
    general.PrintLine(impresora, 1440, 2880, QStringLiteral("Total: 1.234,50"), QStringLiteral("Courier New"),
                      12, true, false);
    // The second call swaps bold and italic, so a style carried over from the first line would
    // show.
    general.PrintLine(impresora, 720, 300, QStringLiteral("Firma"), QStringLiteral("Arial"), 8, false, true);
    impresora.endDoc();
    ASSERT_EQ(impresora.documentos().size(), 1u);
    const auto &trazos = impresora.documentos()[0].paginas.at(0).trazos;
    ASSERT_EQ(trazos.size(), 2u);
    EXPECT_EQ(trazos[0].texto, "Total: 1.234,50");
    EXPECT_EQ(trazos[0].x, 1440);
    EXPECT_EQ(trazos[0].y, 2880);
    EXPECT_EQ(trazos[0].fuente.nombre, "Courier New");
    EXPECT_EQ(trazos[0].fuente.tamano, 12);
    EXPECT_TRUE(trazos[0].fuente.negrita);
    EXPECT_FALSE(trazos[0].fuente.cursiva);
    EXPECT_EQ(trazos[1].x, 720);
    EXPECT_EQ(trazos[1].y, 300);
    EXPECT_TRUE(trazos[1].fuente.cursiva);
    EXPECT_FALSE(trazos[1].fuente.negrita);
}

}  // namespace
