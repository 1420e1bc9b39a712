// Printing where the print dialog says: a document counts printed only when all of it went (every
// page, every copy, every document of its name); what a printer took before a failure stays
// printed; a PDF file is whole or nothing. The dialog offers the server's default, else the
// printer proposed or the one chosen last, when listed, and never a file.
#include "platform/db/BoundedWait.h"
#include "platform/dialogs/DialogoImprimir.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "platform/printer/ImprimirConDialogo.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"
#include "support/QtPrinters.h"
#include "support/ServidorCupsPrueba.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace platform::printer;

namespace {

Documento documento(const QString &nombre, int paginas) {
    Documento d;
    d.nombre = nombre;
    for (int i = 0; i < paginas; ++i) {
        Pagina p;
        Trazo t;
        t.x = 900;
        t.y = 900 + 300 * i;
        t.texto = nombre + QStringLiteral(" página ") + QString::number(i + 1);
        p.trazos.push_back(t);
        d.paginas.push_back(p);
    }
    return d;
}

int paginasDelPdf(const QString &ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/"));
}

// A printers service whose listing is set by the test, counting how often it is asked.
class ListaFija : public ImpresorasGrabadas {
public:
    explicit ListaFija(ListaImpresoras lista)
        : ImpresorasGrabadas(lista.nombres), m_lista(std::move(lista)) {}
    ListaImpresoras listar() override {
        ++preguntas;
        return m_lista;
    }
    QString predeterminada() override {
        ++preguntas;
        return m_lista.predeterminada;
    }
    int preguntas = 0;

private:
    ListaImpresoras m_lista;
};

// Invoice A of three pages, then invoice B as two documents of one page each (its two copies, as a
// preview holds them): five pages in all.
std::vector<Documento> comprobantes() {
    return {documento(QStringLiteral("F/V A-0001-00000001"), 3),
            documento(QStringLiteral("F/V A-0001-00000002"), 1),
            documento(QStringLiteral("F/V A-0001-00000002"), 1)};
}

const QString kA = QStringLiteral("F/V A-0001-00000001");
const QString kB = QStringLiteral("F/V A-0001-00000002");

// The copies of a name go as one lote: none comes out until all reached the printer, so a failure
// before its release leaves none of them on paper (cancelled), and a release that stops midway says
// how many came out.
TEST(ImprimirConDialogo, ADocumentCountsPrintedOnlyWhenAllOfItWent) {
    const struct {
        const char *caso;
        int desde, hasta;          // the dialog's pages; 0: all
        int copias;                // the dialog's copies
        bool haceCopias;           // the printer makes the copies itself, else each is sent again
        int fallaDesde;            // the printer fails from this job on (0: never)
        bool rechaza;              // as a queue that refuses it, else as a printer that fails
        int liberacionFallaDesde;  // releasing the held jobs fails from this one on (0: never)
        QStringList impresos;
        int trabajos;            // the jobs that came out
        QStringList cancelados;  // the held jobs given up on
        QString enParte = {};    // the failure of a release that stopped midway
    } casos[] = {
        {"all of it", 0, 0, 1, true, 0, false, 0, {kA, kB}, 3, {}},
        {"pages 2 to 5: A in part", 2, 5, 1, true, 0, false, 0, {kB}, 3, {}},
        {"pages 1 to 4: one copy of B", 1, 4, 1, true, 0, false, 0, {kA}, 2, {}},
        {"the second copy of B refused", 0, 0, 1, true, 3, true, 0, {kA}, 1, {kB}},
        {"B refused from its first copy", 0, 0, 1, true, 2, true, 0, {kA}, 1, {}},
        {"a printer failure after A", 0, 0, 1, true, 2, false, 0, {kA}, 1, {}},
        {"copies 2 sent twice, the second copy of A failing", 0, 0, 2, false, 2, false, 0, {}, 0, {kA}},
        {"copies 2 sent twice, all of it", 0, 0, 2, false, 0, false, 0, {kA, kB}, 6, {}},
        {"the release of the second copy of B fails",
         0,
         0,
         1,
         true,
         0,
         false,
         3,
         {kA},
         2,
         {},
         "Se imprimió 1 de las 2 copias de " + kB + "; las demás no se imprimirán (error de impresora)."},
        {"copies 2 of A sent twice, its second release failing",
         0,
         0,
         2,
         false,
         0,
         false,
         2,
         {},
         1,
         {},
         "Se imprimió 1 de las 2 copias de " + kA + "; las demás no se imprimirán (error de impresora)."},
        {"the release of A fails: nothing came out", 0, 0, 1, true, 0, false, 1, {}, 0, {}},
        {"copies 2 made by the printer, B's second release failing",
         0,
         0,
         2,
         true,
         0,
         false,
         3,
         {kA},
         2,
         {},
         "Se imprimieron 2 de las 4 copias de " + kB + "; las demás no se imprimirán (error de impresora)."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        platform::ScriptedDialogService dialogos;
        ImpresorasGrabadas impresoras({QStringLiteral("Oficina")}, QStringLiteral("Oficina"));
        ImpresoraGrabadora::Opciones opciones;
        opciones.aceptaCopias = c.haceCopias;
        opciones.fallaDesde = c.fallaDesde;
        opciones.rechaza = c.rechaza;
        opciones.liberacionFallaDesde = c.liberacionFallaDesde;
        impresoras.configurar(QStringLiteral("Oficina"), opciones);
        dialogos.answerPrinter({true, {}, c.copias, {}, c.desde, c.hasta});
        ImpresionElegida impresion;
        bool fallo = false;
        QString enParte;
        try {
            EXPECT_TRUE(
                ImprimirConDialogo(QStringLiteral("Vista Previa"), QString(), comprobantes(), &impresion));
        } catch (const ServidorCups::ColaRechazada &e) {
            fallo = true;
            EXPECT_TRUE(c.rechaza) << e.description().toStdString();
        } catch (const ImpresionEnParte &e) {
            fallo = true;
            enParte = e.description();
            EXPECT_EQ(e.number(), 482);
        } catch (const platform::VbError &e) {
            fallo = true;
            EXPECT_FALSE(c.rechaza);
            EXPECT_EQ(e.number(), 482);
        }
        EXPECT_EQ(fallo, c.fallaDesde > 0 || c.liberacionFallaDesde > 0);
        EXPECT_EQ(enParte, c.enParte);
        EXPECT_EQ(impresion.impresora, "Oficina");
        EXPECT_TRUE(impresion.archivo.isEmpty());
        EXPECT_EQ(impresion.impresos, c.impresos);
        const QStringList registro = impresoras.registro();
        EXPECT_EQ(registro.count(QStringLiteral("fin")), c.trabajos) << registro.join('\n').toStdString();
        QStringList cancelados;
        for (const QString &l : registro)
            if (l.startsWith(QStringLiteral("cancelado \""))) cancelados << l.mid(11).chopped(1);
        cancelados.removeDuplicates();
        EXPECT_EQ(cancelados, c.cancelados) << registro.join('\n').toStdString();
    }
}

// A PDF file is written when all of it is drawn: a file that cannot be written prints nothing,
// whatever was drawn before. The folder of PDF files, not made yet on a new installation, is made
// for the file offered in it; a folder the user typed is not.
TEST(ImprimirConDialogo, APdfFileIsWrittenWholeOrNotAtAllAndTheOfferedFolderIsMade) {
    testsupport::TempDir dir;
    const QString propuesto =
        dir.file(QStringLiteral("Comprobantes/FV-A-0001-00000001 a FV-A-0001-00000002.pdf"));
    QFile estorbo(dir.file(QStringLiteral("estorbo")));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    const struct {
        const char *caso;
        QString archivo;
        bool escrito;
    } casos[] = {
        {"the file offered, its folder not made yet", propuesto, true},
        {"another name in the folder offered", dir.file(QStringLiteral("Comprobantes/otro.pdf")), true},
        {"a folder the user typed, missing", dir.file(QStringLiteral("no existe/a.pdf")), false},
        {"a folder that cannot be", dir.file(QStringLiteral("estorbo/a.pdf")), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        platform::ScriptedDialogService dialogos;
        ImpresorasGrabadas impresoras({QStringLiteral("Oficina")});
        dialogos.answerPrinter({true, {}, 1, c.archivo});
        ImpresionElegida impresion;
        try {
            EXPECT_TRUE(
                ImprimirConDialogo(QStringLiteral("Vista Previa"), propuesto, comprobantes(), &impresion));
            EXPECT_TRUE(c.escrito);
        } catch (const platform::VbError &e) {
            EXPECT_FALSE(c.escrito) << e.description().toStdString();
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().contains(c.archivo)) << e.description().toStdString();
        }
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(dialogos.shown()[0].text.isEmpty()) << "no printer offered: none is listed as default";
        EXPECT_EQ(dialogos.shown()[0].proposedFile, propuesto);
        EXPECT_EQ(impresion.archivo, c.archivo);
        EXPECT_TRUE(impresion.impresora.isEmpty());
        EXPECT_EQ(impresion.impresos, c.escrito ? QStringList({kA, kB}) : QStringList());
        EXPECT_EQ(paginasDelPdf(c.archivo), c.escrito ? 5 : -1);
        EXPECT_FALSE(QDir(dir.file(QStringLiteral("no existe"))).exists()) << "a typed folder is not made";
    }
}

// What the dialog offers first, from one listing of the server: its default; without one, the
// printer proposed (the letter's) or the one chosen last, when listed; else nothing, never the
// file. A server that did not answer is said above the list, with whether any printer of it is
// known.
TEST(ImprimirConDialogo, TheDialogOffersOnlyAListedPrinterAndNeverAFile) {
    const QStringList conocidas{QStringLiteral("Oficina"), QStringLiteral("Deposito"), kImpresoraPdf};
    const QString mudo = QStringLiteral("el servidor de impresión no respondió en 5 segundos");
    const ListaImpresoras conDefecto{conocidas, {}, QStringLiteral("Deposito"), 2};
    const ListaImpresoras sinDefecto{conocidas, {}, {}, 2};
    const ListaImpresoras mudoConocidas{conocidas, mudo, {}, 2};
    const ListaImpresoras mudoNinguna{{kImpresoraPdf}, mudo, {}, 0};
    const QString avisoConocidas =
        "No se pudo leer la lista de impresoras: " + mudo + ". Se muestran las impresoras que se conocían.";
    const QString avisoNinguna = "No se pudo leer la lista de impresoras: " + mudo +
                                 ". Todavía no se conoce ninguna impresora del servidor.";
    const struct {
        const char *caso;
        const ListaImpresoras &lista;
        const char *propuesta, *ultima, *ofrecida;
        QString aviso;
    } casos[] = {
        {"the server's default", conDefecto, "Oficina", "", "Deposito", {}},
        {"no default: the letter's printer", sinDefecto, "Oficina", "Deposito", "Oficina", {}},
        {"no default, no letter's printer: the one chosen last", sinDefecto, "", "Deposito", "Deposito", {}},
        {"a letter's printer the list lacks: the one chosen last", sinDefecto, "Caida", "PDF", "PDF", {}},
        {"nothing listed to offer", sinDefecto, "Caida", "Otra", "", {}},
        {"silent, printers known", mudoConocidas, "Deposito", "", "Deposito", avisoConocidas},
        {"silent, none known", mudoNinguna, "Deposito", "", "", avisoNinguna},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        platform::ScriptedDialogService dialogos;
        ListaFija servicio(c.lista);
        servicio.recordarElegida(QString::fromUtf8(c.ultima));
        dialogos.answerPrinter({false, {}, 1, {}});
        EXPECT_FALSE(ImprimirConDialogo(QStringLiteral("Informe"), QStringLiteral("/tmp/informe.pdf"),
                                        {documento(QStringLiteral("Informe"), 1)}, nullptr,
                                        QString::fromUtf8(c.propuesta)));
        EXPECT_EQ(servicio.preguntas, 1) << "one listing for the dialog";
        ASSERT_EQ(dialogos.shown().size(), 1u);
        const auto &dialogo = dialogos.shown()[0];
        EXPECT_EQ(dialogo.text, QString::fromUtf8(c.ofrecida));
        EXPECT_EQ(dialogo.printers, c.lista.nombres);
        EXPECT_EQ(dialogo.note, c.aviso);
        // The dialog itself, from that request: on the printer offered or on none, never on the file.
        platform::PrintRequest pedido;
        pedido.printers = dialogo.printers;
        pedido.printer = dialogo.text;
        pedido.proposedFile = dialogo.proposedFile;
        platform::DialogoImprimir ventana(pedido);
        EXPECT_EQ(ventana.impresora->currentText(), QString::fromUtf8(c.ofrecida));
        EXPECT_EQ(ventana.imprimir->isEnabled(), *c.ofrecida != '\0');
        EXPECT_FALSE(ventana.archivo->isEnabled());
        EXPECT_TRUE(ventana.eleccion().file.isEmpty());
    }
}

// The clerk's choice is remembered for the next dialog of the service in force, not before it was
// made; a file is no printer to remember.
TEST(ImprimirConDialogo, TheChoiceIsOfferedAgainNextTime) {
    platform::ScriptedDialogService dialogos;
    ImpresorasGrabadas impresoras({QStringLiteral("Oficina"), QStringLiteral("Deposito")});
    testsupport::TempDir dir;
    const std::vector<Documento> informe{documento(QStringLiteral("Informe"), 1)};
    dialogos.answerPrinter({true, QStringLiteral("Deposito"), 1, {}});
    ASSERT_TRUE(ImprimirConDialogo(QStringLiteral("Informe"), QString(), informe));
    dialogos.answerPrinter({true, {}, 1, dir.file(QStringLiteral("informe.pdf"))});
    ASSERT_TRUE(ImprimirConDialogo(QStringLiteral("Informe"), QString(), informe));
    dialogos.answerPrinter({false, {}, 1, {}});
    EXPECT_FALSE(ImprimirConDialogo(QStringLiteral("Informe"), QString(), informe));
    ASSERT_EQ(dialogos.shown().size(), 3u);
    EXPECT_EQ(dialogos.shown()[0].text, "") << "nothing chosen yet, no default";
    EXPECT_EQ(dialogos.shown()[1].text, "Deposito");
    EXPECT_EQ(dialogos.shown()[2].text, "Deposito");
}

// A silent print server: the dialog comes after one wait, with no printer and no file chosen.
TEST(ImprimirConDialogo, ASilentServersDialogOffersNoFile) {
    platform::ScriptedDialogService dialogos;
    setImpresoras(nullptr);
    using platform::db::BoundedWait;
    BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, 1000);
    testsupport::ServidorCaido servidor(testsupport::ServidorCaido::Modo::Mudo);
    dialogos.answerPrinter({false, {}, 1, {}});
    EXPECT_FALSE(ImprimirConDialogo(QStringLiteral("Informe"), QStringLiteral("/tmp/informe.pdf"),
                                    {documento(QStringLiteral("Informe"), 1)}));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    const auto &dialogo = dialogos.shown()[0];
    EXPECT_TRUE(dialogo.text.isEmpty()) << dialogo.text.toStdString();
    EXPECT_EQ(dialogo.printers, QStringList{kImpresoraPdf});
    EXPECT_TRUE(dialogo.note.endsWith(QStringLiteral("Todavía no se conoce ninguna impresora del servidor.")))
        << dialogo.note.toStdString();
    BoundedWait::setLimitMs(BoundedWait::Kind::PrintServer, 0);
}

}  // namespace
