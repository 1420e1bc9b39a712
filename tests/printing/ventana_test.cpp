/*
 * Drives the one instance of the print window and checks the outcome in the recording printers,
 * the scripted dialogs, the settings and the Facturas table. With SetTramelo(true), Mostrar prints
 * the voucher named by the setters and closes by itself, so every property has to be set before
 * it. With SetTramelo(false), Mostrar opens the window, whose boxes are loaded from the data and
 * settings, then checked by ValidarDatos and printed by cmdImprimir_Click. Because the instance is
 * shared by every call of v(), the test fixture hands it the test groups at the start and destroys
 * it at the end.
 */
#include "ImpresionFixture.h"

#include "controls/InputBox.h"
#include "platform/db/BoundedWait.h"
#include "platform/printer/ServicioImpresoras.h"
#include "printing/frmImprimirfacturas.h"
#include "selectors/EstadosComprobante.h"
#include "session/mMainTramvaleIni.h"
#include "support/GeometriaVentana.h"
#include "support/ServidorCupsPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace impresiontest;

namespace {

class Ventana : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        v().SetGrupos(gruposDePrueba());
    }
    // The window goes before the base fixture does, and with it the properties a test set.
    // CopiesNeverSetAreOne depends on that: a quantity left by another test would hide the default
    // it checks.
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        ImpresionTest::TearDown();
    }
    static frmImprimirfacturas &v() { return frmImprimirfacturas::Instancia(); }

    // Sets what a caller gives for an automatic print but does not start it: the test calls
    // Mostrar itself. The letter is used twice, as a property and, with the number, to look up the
    // NroInterno of the voucher.
    void automatico(const QString &letra, int numero, int copias = 1) {
        v().SetTramelo(true);
        v().SetImpresora(kEpson);
        v().SetCantidad(copias);
        v().SetLetra(letra);
        v().SetNroInterno(nroInterno(letra, numero));
        v().SetBoca(1);
        v().SetElectronica(false);
    }
    // The NroInterno goes back to 0 because a test may open the window after an automatic print,
    // on the same instance that still holds that voucher.
    void interactivo() {
        v().SetTramelo(false);
        v().SetNroInterno(0);
        v().Mostrar();
    }
    // Keeps the order of the combo box, so comparing the result checks the sorting as well as the
    // contents.
    QStringList impresoras_() const {
        QStringList l;
        for (int i = 0; i < v().cboImpresoras->count(); ++i) l << v().cboImpresoras->itemText(i);
        return l;
    }
    // Returns the printed mark as stored, "S" or "N"; `nro` is the NroInterno, not the number
    // shown on the voucher.
    QString impreso(int nro) {
        return consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1").arg(nro))
            .toString();
    }
};

TEST_F(Ventana, AutomaticModePrintsWithoutAskingMarksAndCloses) {
    // The letter of the voucher chooses its layout, whatever the letter box showed.
    automatico(QStringLiteral("X"), 10);
    // The whole automatic print runs inside this call, so the register can be read on the next
    // line.
    v().Mostrar();
    // One document with 1 copy is expected although layout 28 has two: both are drawn inside the
    // same document, which gives 2 x 6 = 12 texts.
    EXPECT_EQ(impresoras.registro().filter("documento"),
              QStringList{"documento \"F/V X-0001-00000010\" copias 1"});
    // Six of the test groups' keys on each copy of layout 28 (it has no purchase order).
    EXPECT_EQ(impresoras.registro().filter("texto").size(), 12) << "both copies of layout 28";

    // Without clearing, the register would still hold the document of X 10 and the exact
    // comparison below would fail.
    impresoras.limpiar();
    automatico(QStringLiteral("A"), 123, 2);
    v().Mostrar();
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    EXPECT_FALSE(v().isVisible());
    EXPECT_EQ(impresoras.registro().filter("documento"),
              QStringList{"documento \"F/V A-0001-00000123\" copias 2"});
    EXPECT_EQ(impreso(nroInterno("A", 123)), "S");
    // The copies of an automatic print are saved as a server setting, and the interactive window
    // opened below takes its starting value from there.
    EXPECT_EQ(mMainTramvale::LeerIniServidor(QStringLiteral("CantCopias"), QString()), "2");
    EXPECT_EQ(v().Facturas(), nullptr) << "unloaded";

    // The next interactive window starts with the copies of the last print.
    interactivo();
    EXPECT_EQ(v().txtCantCopias->text(), "2");
}

// The 0 copies fail the same check as in the interactive window, but here the window closes after
// the message and does not wait for a correction. The voucher stays "N", so it can still be
// printed later.
TEST_F(Ventana, AutomaticModeWithAFailingCheckPrintsNothingAndCloses) {
    automatico(QStringLiteral("A"), 123, 0);
    v().Mostrar();
    EXPECT_EQ(dialogos.texts(), QStringList{"Ingrese una cantidad de copias válida!"});
    EXPECT_TRUE(impresoras.registro().isEmpty());
    EXPECT_EQ(impreso(nroInterno("A", 123)), "N");
    EXPECT_FALSE(v().isVisible());
}

// SetCantidad is left out on purpose. A quantity never set prints 1 copy, while a 0 that was set
// is refused, as the test above shows; the two cases must stay distinct.
TEST_F(Ventana, CopiesNeverSetAreOne) {
    v().SetTramelo(true);
    v().SetImpresora(kEpson);
    v().SetLetra(QStringLiteral("A"));
    v().SetNroInterno(nroInterno("A", 123));
    v().Mostrar();
    EXPECT_EQ(impresoras.registro().filter("documento"),
              QStringList{"documento \"F/V A-0001-00000123\" copias 1"});
}

TEST_F(Ventana, PropertiesOfSixteenBitsRefuseLargerValues) {
    v().SetBoca(32767);
    v().SetCantidad(3);
    // 32768 and -32769 are the first values outside the 16-bit range on each side. Each must raise
    // error 6, overflow in Visual Basic, and not wrap round; the checks after the loop show that a
    // refused value leaves the earlier one in place.
    for (const std::int32_t valor : {32768, -32769, 100000}) {
        try {
            v().SetBoca(valor);
            ADD_FAILURE() << valor;
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), 6);
        }
        EXPECT_THROW(v().SetCantidad(valor), platform::VbError);
    }
    EXPECT_EQ(v().Boca(), 32767);
    EXPECT_EQ(v().Cantidad(), 3);
}

// Parts are counted from 0 and keep their spaces: "10 y 5 y 2" cut at "y" gives "10 ", " 5 " and "
// 2". An index below 0 or past the last part gives an empty text, as does the gap between two
// adjoining separators. The separator is case sensitive and may be longer than one character.
TEST_F(Ventana, CampoCutsTheLineAtEverySeparator) {
    const struct {
        const char *linea;
        int nro;
        const char *sep;
        const char *parte;
    } casos[] = {
        {"10 y 5 y 2", 0, "y", "10 "},
        {"10 y 5 y 2", 1, "y", " 5 "},
        {"10 y 5 y 2", 2, "y", " 2"},
        {"10 y 5 y 2", 3, "y", ""},
        {"10 y 5 y 2", -1, "y", ""},
        {"", 0, "y", ""},
        {"", 2, "y", ""},
        {"10 Y 5", 0, "y", "10 Y 5"},
        {"a;;b", 1, ";", ""},
        {"a;;b", 2, ";", "b"},
        {"uno--dos", 1, "--", "dos"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(frmImprimirfacturas::Campo(QString::fromLatin1(c.linea), static_cast<std::int16_t>(c.nro),
                                             QString::fromLatin1(c.sep)),
                  QString::fromLatin1(c.parte))
            << c.linea << " [" << c.nro << "]";
}

TEST_F(Ventana, ThePrinterListHoldsThePreviewTheInstalledAndTheFiscalPrintersSorted) {
    v().CargarImpresoras();
    EXPECT_EQ(impresoras_(), (QStringList{"EPSON LX-300", kEpson, "HASAR SMH/P-441F", kHp, "Vista Previa"}));
    // With both sources emptied only the preview is left, which shows that it depends on neither
    // and that a reload replaces the old entries instead of adding to them.
    impresoras.setInstaladas({});
    ejecutar("DELETE FROM ImpresorasFiscales");
    v().CargarImpresoras();
    EXPECT_EQ(impresoras_(), QStringList{"Vista Previa"});
}

// With the print server silent or down the list says once that it did not answer and offers what
// it knew; the automatic print of a generation says nothing of it (its run tells its refusal).
TEST_F(Ventana, ThePrinterListSaysOnceThatTheServerDidNotAnswer) {
    const struct {
        const char *caso;
        testsupport::ServidorCaido::Modo modo;
        const char *motivo;
    } casos[] = {
        {"silent", testsupport::ServidorCaido::Modo::Mudo,
         "el servidor de impresión no respondió en 2 segundos"},
        {"down", testsupport::ServidorCaido::Modo::Detenido,
         "no se pudo conectar con el servidor de impresión ("},
    };
    // The null pointer puts the program's own printers in place of the recording ones, which never
    // ask a print server. The fiscal printers are deleted too, so that "PDF" and the preview are
    // all that can be listed.
    platform::printer::setImpresoras(nullptr);
    ejecutar("DELETE FROM ImpresorasFiscales");
    // The limit of 2000 ms is the one quoted in the expected message, "2 segundos"; change both
    // together.
    platform::db::BoundedWait::setLimitMs(platform::db::BoundedWait::Kind::PrintServer, 2000);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const testsupport::ServidorCaido servidor(c.modo);
        // The same failure is met in both modes and the list must come out equal; only the message
        // differs. The dialogs are cleared on each pass, so the count of one belongs to a single
        // load.
        for (const bool tramelo : {false, true}) {
            dialogos.clear();
            v().SetTramelo(tramelo);
            v().CargarImpresoras();
            EXPECT_EQ(impresoras_(), (QStringList{"PDF", "Vista Previa"}));
            if (tramelo) {
                EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
                continue;
            }
            ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
            EXPECT_TRUE(dialogos.shown()[0].text.startsWith(
                QStringLiteral("No se pudo leer la lista de impresoras: ") + QString::fromUtf8(c.motivo)))
                << dialogos.shown()[0].text.toStdString();
            EXPECT_TRUE(dialogos.shown()[0].text.endsWith(
                QStringLiteral(". Todavía no se conoce ninguna impresora del servidor.")))
                << dialogos.shown()[0].text.toStdString();
        }
    }
    // The limit and the printers are set outside the window and would outlast it, so they are
    // replaced here for the tests that follow.
    v().SetTramelo(false);
    platform::db::BoundedWait::setLimitMs(platform::db::BoundedWait::Kind::PrintServer, 0);
    platform::printer::setImpresoras(&impresoras);
}

TEST_F(Ventana, TheDatesFrameFollowsThePaymentNetworkModule) {
    for (const bool pagoFacil : {false, true}) {
        sesion.ModulosActivos.set(59, pagoFacil);
        // Unchecked beforehand, so that a tick found after MostrarFechas can only have been put
        // there by it.
        v().chkImprimirFechas->setChecked(false);
        v().MostrarFechas();
        // isHidden is asked because the window is not shown in this test: Qt's isVisible is false
        // for any control of a window that is not on screen, whatever MostrarFechas did.
        EXPECT_EQ(!v().fraFechas->isHidden(), pagoFacil);
        EXPECT_EQ(!v().chkImprimirFechasOriginales->isHidden(), pagoFacil);
        EXPECT_EQ(!v().chkImprimirFechas->isHidden(), pagoFacil);
        EXPECT_EQ(v().chkImprimirFechas->isChecked(), pagoFacil);
    }
}

TEST_F(Ventana, InteractiveWindowStartsFromTheVouchersAndTheSettings) {
    // The settings are written before the window opens, since opening is what reads them. "diez"
    // stands for a value that cannot be read as a number.
    mMainTramvale::EscribirIniServidor(QStringLiteral("DiasPrimero"), QStringLiteral("10"));
    mMainTramvale::EscribirIniServidor(QStringLiteral("DiasSegundo"), QStringLiteral("diez"));
    mMainTramvale::EscribirIniServidor(QStringLiteral("RecargoSegundo"), QStringLiteral("5"));
    mMainTramvale::EscribirIniLocal(QStringLiteral("ImprimirFacturas_IdEstado"), QStringLiteral("3"));
    interactivo();
    EXPECT_TRUE(v().isVisible());
    EXPECT_EQ(v().Label6->text(), "Esta función no es compatible con controladores fiscales");
    EXPECT_EQ(v().FiltroEmpresaSucursal(), " Empresa = 1  AND Sucursal = 2 ");
    EXPECT_EQ(v().ibxLetra->Text(), "A");
    EXPECT_EQ(v().ibxSucursal->Text(), "0001");
    EXPECT_EQ(v().ibxDesdeNumero->Text(), "00000001") << "the invoice of the delivery note of order 100";
    EXPECT_EQ(v().ibxHastaNumero->Text(), "00000123");
    // The first due date is the issue date plus DiasPrimero: 25/11 plus 10 days passes the 30 of
    // November and gives 05/12. The second is counted from the first, not from the issue date, so
    // with no days added it is also 05/12.
    EXPECT_EQ(v().med[0]->text(), "25/11/2026");
    EXPECT_EQ(v().med[1]->text(), "05/12/2026");
    EXPECT_EQ(v().med[2]->text(), "05/12/2026") << "days that are no number count as none";
    EXPECT_EQ(v().txtPorcentaje->text(), "5");
    EXPECT_EQ(v().txtCantCopias->text(), "1");
    EXPECT_EQ(v().EstadosComprobante1->idEstado(), 3);
    EXPECT_EQ(v().EstadosComprobante2->idEstado(), 0);
    EXPECT_EQ(v().EstadosComprobante1->cboEstados->itemText(0), "(TODOS)") << "no user: every state";
    EXPECT_EQ(v().cboImpresoras->currentIndex(), -1) << "no printer chosen: the current one prints";
}

// Opened from the menu of the main window, every caption whole and no control over another.
TEST_F(Ventana, TheInteractiveWindowShowsEveryCaptionWhole) {
    interactivo();
    testsupport::MostrarEnPantalla(v());
    testsupport::CapturarVentana(v(), QStringLiteral("frmImprimirfacturas"));
    // The window has to fit a screen of 1024 by 768 with 60 pixels of height left over, so it may
    // be at most 708 high.
    EXPECT_LE(v().width(), 1024);
    EXPECT_LE(v().height(), 768 - 60);
    const QStringList problemas = testsupport::ProblemasDeGeometria(v());
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

// The handlers are called directly, as SetText alone does not format. Leaving the letter box puts
// the letter in upper case and looks up the numbers again, falling back to 1 when there is no
// voucher; the point of sale is padded to 4 digits and the numbers to 8.
TEST_F(Ventana, LeavingTheBoxesFormatsThemAndRefillsTheNumbers) {
    interactivo();
    v().ibxLetra->SetText(QStringLiteral("x"));
    v().ibxLetra_AlSalir();
    EXPECT_EQ(v().ibxLetra->Text(), "X");
    EXPECT_EQ(v().ibxDesdeNumero->Text(), "00000010");
    v().ibxLetra->SetText(QStringLiteral("b"));
    v().ibxLetra_AlSalir();
    EXPECT_EQ(v().ibxLetra->Text(), "B");
    EXPECT_EQ(v().ibxDesdeNumero->Text(), "00000001") << "no voucher of letter B";
    EXPECT_EQ(v().ibxHastaNumero->Text(), "00000001");
    v().ibxSucursal->SetText(QStringLiteral("1"));
    v().ibxSucursal_AlSalir();
    EXPECT_EQ(v().ibxSucursal->Text(), "0001");
    v().ibxDesdeNumero->SetText(QStringLiteral("15"));
    v().ibxNumero_AlSalir(v().ibxDesdeNumero);
    EXPECT_EQ(v().ibxDesdeNumero->Text(), "00000015");

    // The letter returns to A because the list follows it, and letter B, chosen above, has no
    // vouchers to count.
    v().ibxLetra->SetText(QStringLiteral("A"));
    v().ibxLetra_AlSalir();
    v().chkMostrarNoImpresas->setChecked(true);
    v().chkMostrarNoImpresas_Click();
    EXPECT_EQ(v().Facturas()->recordCount(), 2) << "A 1 and A 123 are not printed yet";
}

// Each case spoils one thing in a window otherwise valid and expects exactly one message. The
// boxes must already hold the padded form: "1" as point of sale and the seven digits of "0000001"
// are refused, because SetText skips the formatting done on leaving a box.
TEST_F(Ventana, TheChecksStopAtTheFirstFailure) {
    interactivo();
    const struct {
        const char *caso;
        std::function<void()> preparar;
        const char *mensaje;
        int estilo;
    } casos[] = {
        {"letter", [] { v().ibxLetra->SetText(QString()); }, "Ingrese una 'Letra' válida.", 48},
        {"point of sale", [] { v().ibxSucursal->SetText(QStringLiteral("1")); },
         "Ingrese una 'Boca/Sucursal' válida.", 48},
        {"from", [] { v().ibxDesdeNumero->SetText(QStringLiteral("0000001")); },
         "Ingrese un 'Número Desde' válido.", 48},
        {"to", [] { v().ibxHastaNumero->SetText(QStringLiteral("0000010")); },
         "Ingrese un 'Número Hasta' válido.", 48},
        {"range",
         [] {
             // Both numbers have their eight digits and pass their own checks, so only the
             // comparison of 9 with 10 can fail.
             v().ibxDesdeNumero->SetText(QStringLiteral("00000010"));
             v().ibxHastaNumero->SetText(QStringLiteral("00000009"));
         },
         "Ingrese un 'Número Hasta' mayor al 'Número Desde'.", 48},
        {"copies", [] { v().txtCantCopias->clear(); }, "Ingrese una cantidad de copias válida!", 64},
        {"no copies", [] { v().txtCantCopias->setText(QStringLiteral("0")); },
         "Ingrese una cantidad de copias válida!", 64},
    };
    for (const auto &c : casos) {
        interactivo();
        // Loads good values again before each case; otherwise the "1" left in the point of sale by
        // the second case would still be wrong in the third. The dialogs are cleared after it, so
        // that only messages of ValidarDatos are counted.
        v().Form_Load();
        dialogos.clear();
        c.preparar();
        EXPECT_FALSE(v().ValidarDatos()) << c.caso;
        ASSERT_EQ(dialogos.shown().size(), 1u) << c.caso;
        EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8(c.mensaje)) << c.caso;
        EXPECT_EQ(dialogos.shown()[0].style, c.estilo) << c.caso;
    }
}

TEST_F(Ventana, TheDateChecksApplyOnlyWithTheDatesFrame) {
    interactivo();
    v().med[0]->setText(QStringLiteral("31/02/2026"));
    EXPECT_TRUE(v().ValidarDatos()) << "frame hidden: dates not checked";
    sesion.ModulosActivos.set(59, true);
    // The window was opened with the module off, so the frame has to be refreshed after switching
    // it on; the wrong date accepted just before would now be refused.
    v().MostrarFechas();
    // Covers a day that its month does not have, an empty mask and numbers out of range. Boxes 1
    // and 2, the two due dates, share one message, so the box number is printed to tell a failure
    // apart.
    const struct {
        int caja;
        const char *texto;
        const char *mensaje;
    } casos[] = {{0, "31/02/2026", "Debe ingresar una fecha de emisión correcta"},
                 {1, "  /  /    ", "Debe ingresar una fecha de vencimiento correcta"},
                 {2, "99/99/2026", "Debe ingresar una fecha de vencimiento correcta"}};
    for (const auto &c : casos) {
        v().Form_Load();
        dialogos.clear();
        v().med[c.caja]->setText(QString::fromLatin1(c.texto));
        EXPECT_FALSE(v().ValidarDatos()) << c.caja;
        EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(c.mensaje)}) << c.caja;
    }
    v().Form_Load();
    dialogos.clear();
    v().txtPorcentaje->setText(QStringLiteral("-3"));
    EXPECT_FALSE(v().ValidarDatos());
    EXPECT_EQ(dialogos.texts(), QStringList{"Porcentaje incorrecto"});
}

TEST_F(Ventana, ThePercentageBoxTakesTheKeysOfADecimalNumber) {
    sesion.ModulosActivos.set(59, true);
    interactivo();
    v().txtPorcentaje->clear();
    v().txtPorcentaje->setFocus();
    // The point is turned into a decimal comma, the letter is dropped, and so is the second comma
    // because the text already has one. The minus sign is taken even at the end, which leaves
    // "1,5-": this filter looks at single keys, and the value is checked in ValidarDatos.
    for (const QString tecla : {"1", ".", "5", "a", ",", "-"}) {
        // The key code is 0 because the character travels in the text of the event; sendEvent
        // delivers it at once, so the box can be read after the loop.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, tecla);
        QCoreApplication::sendEvent(v().txtPorcentaje, &e);
    }
    EXPECT_EQ(v().txtPorcentaje->text(), "1,5-");
}

TEST_F(Ventana, InteractivePrintingAsksFirstAndSavesTheSettings) {
    interactivo();
    v().cboImpresoras->setCurrentText(kEpson);
    v().txtCantCopias->setText(QStringLiteral("2"));
    v().EstadosComprobante1->SetidEstado(4);
    // Answering No to the first question ends the print there: the second question is not asked
    // and nothing reaches the printer.
    dialogos.answer(platform::MsgAnswer::No);
    v().cmdImprimir_Click();
    EXPECT_EQ(dialogos.texts(), QStringList{"¿ Comienza con la Impresión ?"});
    EXPECT_TRUE(impresoras.registro().isEmpty());

    dialogos.clear();
    // Answers are used in the order they are queued: the first Yes starts the print, the second
    // accepts the vouchers of the range that were already printed.
    dialogos.answer(platform::MsgAnswer::Yes);
    dialogos.answer(platform::MsgAnswer::Yes);
    v().cmdBotones[5]->click();
    EXPECT_EQ(dialogos.texts(),
              (QStringList{"¿ Comienza con la Impresión ?",
                           "Hay Facturas que ya fueron impresas, ¿desea continuar de todas maneras?"}));
    // Four vouchers give four documents, not eight: the 2 copies are a property of each document.
    // The state chosen in EstadosComprobante1 is both saved as a local setting and written to
    // those same four vouchers.
    EXPECT_EQ(impresoras.registro().filter("documento").size(), 4);
    EXPECT_EQ(mMainTramvale::LeerIniServidor(QStringLiteral("CantCopias"), QString()), "2");
    EXPECT_EQ(mMainTramvale::LeerIniLocal(QStringLiteral("ImprimirFacturas_IdEstado"), QString()), "4");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND IdEstado = 4"), 4);
    EXPECT_TRUE(v().isVisible()) << "the interactive window stays open";
    v().cmdBotones[1]->click();
    EXPECT_FALSE(v().isVisible());
    EXPECT_EQ(v().Facturas(), nullptr);
}

}  // namespace
