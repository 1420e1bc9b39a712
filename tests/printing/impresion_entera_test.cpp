// A voucher counts printed only when all of it went, from the preview's print dialog as from the
// direct road: every copy of the letter, every page chosen. Its copies are held until all reached
// the printer, so a refusal midway leaves none of it on paper, unmarked and listed as left; any other
// failure keeps the vouchers that went before it and names those left; a release that stops midway
// names the voucher with the copies that came out; and the status bar says what the print did,
// where.
#include "ImpresionFixture.h"

#include "common/mMainTramvaleInterfaz.h"
#include "platform/printer/AvisoServidor.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServidorCups.h"
#include "printing/CorridaImpresion.h"
#include "printing/ImpresorasPorLetra.h"
#include "session/mMainTramvaleIni.h"

using namespace impresiontest;
using platform::printer::ImpresoraGrabadora;

namespace {

const QString kOficina = QStringLiteral("Oficina");
const QString k122 = QStringLiteral("F/V A-0001-00000122");
const QString k123 = QStringLiteral("F/V A-0001-00000123");

// Recording printers whose preview is the program's own: its print goes through the print dialog.
class GrabadasConVistaPrevia : public platform::printer::ImpresorasGrabadas {
public:
    using ImpresorasGrabadas::ImpresorasGrabadas;
    std::unique_ptr<platform::printer::Impresora> abrirVistaPrevia(const QString &titulo) override {
        return platform::printer::ImpresoraQt::VistaPrevia(titulo);
    }
};

class ImpresionEntera : public ImpresionTest {
protected:
    // The printed marks of A 122 and A 123: "S,N".
    QString marcas() {
        QStringList m;
        for (const int numero : {122, 123})
            m << consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1")
                               .arg(nroInterno(QStringLiteral("A"), numero)))
                     .toString();
        return m.join(',');
    }
};

TEST_F(ImpresionEntera, EachVoucherIsMarkedExactlyWhenAllOfItWent) {
    const QString rechazo = QStringLiteral("impresora 'Oficina', no acepta trabajos");
    const QString avisoRechazo = QStringLiteral(
        "No se pudo imprimir en la impresora 'Oficina': no acepta trabajos. Quedaron sin imprimir: ");
    const QString deNuevo = QStringLiteral(". Pueden imprimirse de nuevo desde \"Imprimir Comprobantes\".");
    const QString copias123 =
        QStringLiteral("Se imprimió 1 de las 2 copias de ") + k123 +
        "; las demás no se imprimirán (error de impresora). Queda sin marcar como impreso.";
    const QString barra123 =
        "Se imprimió 1 comprobante en la impresora Oficina. No se imprimió: el comprobante " + k123 +
        " entero, solo 1 de sus 2 copias.";
    const struct {
        const char *caso;
        bool vista;                // printed from the preview, else straight to the printer
        int copias;                // the letter's copies: two jobs of each voucher
        int desde, hasta;          // the pages chosen in the preview's print dialog; 0: all
        int fallaDesde;            // the printer fails from this job on (0: never)
        bool rechaza;              // as a queue that refuses it, else as a printer that fails
        int liberacionFallaDesde;  // releasing the held jobs fails from this one on (0: never)
        const char *marcas;        // A 122, A 123
        int salen;                 // the jobs that came out of the printer
        QStringList sinImprimir;
        QString barra;
        QString aviso = {};  // the message after the print; empty: none
    } casos[] = {
        {"preview, all of it",
         true,
         2,
         0,
         0,
         0,
         false,
         0,
         "S,S",
         4,
         {},
         "Se imprimieron 2 comprobantes en la impresora Oficina."},
        // The first copy, held, is cancelled: printed again, the voucher gives its two copies only.
        {"preview, the second copy of the first refused",
         true,
         2,
         0,
         0,
         2,
         true,
         0,
         "N,N",
         0,
         {k122, k123},
         "No se imprimió: " + rechazo + ".",
         avisoRechazo + k122 + ", " + k123 + deNuevo},
        {"preview, the first copy of the second refused",
         true,
         2,
         0,
         0,
         3,
         true,
         0,
         "S,N",
         2,
         {k123},
         "Se imprimió 1 comprobante en la impresora Oficina. No se imprimió: " + rechazo + ".",
         avisoRechazo + k123 + deNuevo},
        {"direct, the second copy of the first refused",
         false,
         2,
         0,
         0,
         2,
         true,
         0,
         "N,N",
         0,
         {k122, k123},
         "No se imprimió: " + rechazo + ".",
         avisoRechazo + k122 + ", " + k123 + deNuevo},
        {"direct, the first copy of the second refused",
         false,
         2,
         0,
         0,
         3,
         true,
         0,
         "S,N",
         2,
         {k123},
         "Se imprimió 1 comprobante en la impresora Oficina. No se imprimió: " + rechazo + ".",
         avisoRechazo + k123 + deNuevo},
        {"preview, pages 2 to 3: a copy of each",
         true,
         2,
         2,
         3,
         0,
         false,
         0,
         "N,N",
         2,
         {},
         "No se imprimió: no se eligieron todas las páginas de " + k122 + ", " + k123 +
             ", que quedan sin marcar como impresos."},
        {"preview, pages 1 to 2: the first whole",
         true,
         2,
         1,
         2,
         0,
         false,
         0,
         "S,N",
         2,
         {},
         "Se imprimió 1 comprobante en la impresora Oficina. No se imprimió: no se eligieron todas las "
         "páginas de " +
             k123 + ", que queda sin marcar como impreso."},
        {"preview, a printer failure after the first",
         true,
         1,
         0,
         0,
         2,
         false,
         0,
         "S,N",
         1,
         {},
         "Se imprimió 1 comprobante en la impresora Oficina. No se imprimió: error de impresora.",
         "Error de impresora. Quedaron sin imprimir: " + k123 + deNuevo},
        {"direct, a printer failure after the first",
         false,
         1,
         0,
         0,
         2,
         false,
         0,
         "S,N",
         1,
         {},
         "Se imprimió 1 comprobante en la impresora Oficina. No se imprimió: hubo un error al intentar "
         "imprimir.",
         "Hubo un error al intentar imprimir"},
        // A release that stops midway: the copies that came out are told, the voucher stays unmarked.
        {"preview, the release of the second copy of the first fails",
         true,
         2,
         0,
         0,
         0,
         false,
         2,
         "N,N",
         1,
         {},
         "No se imprimió: el comprobante " + k122 + " entero, solo 1 de sus 2 copias.",
         "Se imprimió 1 de las 2 copias de " + k122 +
             "; las demás no se imprimirán (error de impresora). Queda sin marcar como impreso. Quedaron sin "
             "imprimir: " +
             k123 + deNuevo},
        {"preview, the release of the second copy of the second fails",
         true,
         2,
         0,
         0,
         0,
         false,
         4,
         "S,N",
         3,
         {},
         barra123,
         copias123},
        {"direct, the release of the second copy of the second fails",
         false,
         2,
         0,
         0,
         0,
         false,
         4,
         "S,N",
         3,
         {},
         barra123,
         copias123},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        GrabadasConVistaPrevia servidor({kOficina});
        ImpresoraGrabadora::Opciones opciones;
        opciones.aceptaCopias = false;
        opciones.fallaDesde = c.fallaDesde;
        opciones.rechaza = c.rechaza;
        opciones.liberacionFallaDesde = c.liberacionFallaDesde;
        servidor.configurar(kOficina, opciones);
        // The letter's printer: what the preview's print dialog offers with no default to give.
        mMainTramvale::EscribirIniLocal(ImpresorasPorLetra::ClaveImpresora(QStringLiteral("A")), kOficina);
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        if (c.vista) {
            dialogos.answerPreview(true);
            dialogos.answerPrinter({true, {}, 1, {}, c.desde, c.hasta});
        }
        QStringList barra{QStringLiteral("No se imprimió: impresora 'Deposito', está detenida.")};
        mMainTramvale::EstablecerBarraEstado([&](int, const QString &texto) { barra << texto; });
        ParametrosImpresion p = porRango(c.vista ? kVistaPrevia : kOficina, QStringLiteral("A"), 122, 123);
        p.cantidadCopias = QString::number(c.copias);
        CorridaImpresion corrida(gruposDePrueba());
        corrida.Ejecutar(p);
        mMainTramvale::EstablecerBarraEstado(nullptr);

        EXPECT_EQ(marcas(), c.marcas);
        EXPECT_EQ(servidor.registro().count(QStringLiteral("fin")), c.salen)
            << servidor.registro().join('\n').toStdString();
        EXPECT_EQ(corrida.Rechazo().has_value(), c.rechaza);
        EXPECT_EQ(corrida.Rechazo() ? corrida.Rechazo()->sinImprimir : QStringList(), c.sinImprimir);
        QStringList avisos;
        for (const auto &d : dialogos.shown())
            if (d.kind == QLatin1String("msgbox")) avisos << d.text;
        EXPECT_EQ(avisos, c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        EXPECT_EQ(barra.last(), c.barra);
        if (c.vista) {
            ASSERT_GE(dialogos.shown().size(), 2u);
            EXPECT_EQ(dialogos.shown()[1].kind, "printer");
            EXPECT_EQ(dialogos.shown()[1].text, kOficina) << "the letter's printer offered";
        }
    }
}

// A job given up on whose cancel the server refused (it had printed already) is on paper though the
// print said otherwise: every road tells it at the end of the print, after its own messages.
TEST_F(ImpresionEntera, ACancelTheServerRefusedBecauseTheJobPrintedIsToldAtTheEnd) {
    const QString yaImpreso = QStringLiteral("El trabajo '") + k122 +
                              "' ya se había impreso en la impresora 'Oficina' cuando se lo quiso cancelar.";
    const struct {
        const char *caso;
        bool vista;
        int fallaDesde;
        QStringList avisos;  // before the refused cancel
    } casos[] = {
        {"direct", false, 0, {}},
        {"direct, a printer failure after the first", false, 2, {"Hubo un error al intentar imprimir"}},
        {"preview", true, 0, {}},
        {"preview, a printer failure after the first",
         true,
         2,
         {"Error de impresora. Quedaron sin imprimir: " + k123 +
          ". Pueden imprimirse de nuevo desde \"Imprimir Comprobantes\"."}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        GrabadasConVistaPrevia servidor({kOficina});
        ImpresoraGrabadora::Opciones opciones;
        opciones.fallaDesde = c.fallaDesde;
        servidor.configurar(kOficina, opciones);
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE Tipo = 1 AND Letra = 'A'"));
        dialogos.clear();
        if (c.vista) {
            dialogos.answerPreview(true);
            dialogos.answerPrinter({true, kOficina, 1, {}});
        }
        // As the server's refusal is noticed, while the print runs.
        platform::printer::AvisoServidor::rechazada(yaImpreso);
        CorridaImpresion(gruposDePrueba())
            .Ejecutar(porRango(c.vista ? kVistaPrevia : kOficina, "A", 122, 123));
        QStringList avisos;
        for (const auto &d : dialogos.shown())
            if (d.kind == QLatin1String("msgbox")) avisos << d.text;
        EXPECT_EQ(avisos, c.avisos + QStringList{yaImpreso});
        ASSERT_FALSE(dialogos.shown().empty());
        EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
        EXPECT_TRUE(platform::printer::ServidorCups::tomarCancelacionesRechazadas().isEmpty()) << "told once";
    }
}

}  // namespace
