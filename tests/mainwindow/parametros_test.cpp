/*
 * Drives two settings dialogs by calling their handlers directly: one gives each voucher letter a
 * printer and a number of copies, the other holds general options. A test seeds keys with
 * EscribirIniLocal, or rows in Facturas, and only then calls its fixture's cargar(), because
 * Form_Load is what reads them. After the edits it presses OK, accept, exit or cancel and reads
 * the keys back through opcion(). The ini file lives in the fixture's own program folder, so a
 * check that it does not exist proves nothing was written. Message boxes are answered by the
 * scripted `dialogos`, and the installed printers come from a replaceable function.
 */
#include "common/ConsultasFixture.h"
#include "common/mABM.h"
#include "controls/Botones.h"
#include "controls/InputBox.h"
#include "mainwindow/frmParametros.h"
#include "mainwindow/frmParametrosGenerales.h"
#include "platform/db/BoundedWait.h"
#include "platform/printer/Impresora.h"
#include "platform/printer/ServicioImpresoras.h"
#include "session/mMainTramvaleIni.h"
#include "support/Captura.h"
#include "support/GeometriaVentana.h"
#include "support/NombrePropio.h"
#include "support/ProgramFolderScope.h"
#include "support/QtPrinters.h"
#include "support/ServidorCupsPrivado.h"
#include "support/ServidorCupsPrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

namespace {

using consultastest::Base;
using mMainTramvale::EscribirIniLocal;
using mMainTramvale::LeerIniLocal;

// Default handed to LeerIniLocal. A key stored empty reads back as this text too, so a check
// against it covers both an absent key and an emptied one, but cannot tell them apart.
const QString Falta = QStringLiteral("<falta>");

QString opcion(const QString &clave) {
    return LeerIniLocal(clave, Falta);
}

// The family database with vouchers of letters A, B and X (and some without letter), a program
// folder of its own for VornLocal.ini and two installed printers.
class ImpresorasTest : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip raised in the base SetUp only returns from that function. Without this check the
        // inserts below would still run.
        if (IsSkipped()) return;
        // Fixed names keep the choices the same whatever printers the machine running the tests
        // has.
        mABM::EstablecerImpresorasInstaladas([] { return QStringList{"HP LaserJet", "Epson FX"}; });
        // Six vouchers give three rows in the dialog: letter A appears twice but is listed once,
        // and the empty and the NULL letter are not listed. The second fiscal printer has no name
        // on purpose; it shows up as an empty choice at the end of the combo.
        ejecutar({"INSERT INTO Facturas (NroInterno, Tipo, Letra) VALUES (1, 1, 'A')",
                  "INSERT INTO Facturas (NroInterno, Tipo, Letra) VALUES (2, 1, 'B')",
                  "INSERT INTO Facturas (NroInterno, Tipo, Letra) VALUES (3, 1, 'A')",
                  "INSERT INTO Facturas (NroInterno, Tipo, Letra) VALUES (4, 11, 'X')",
                  "INSERT INTO Facturas (NroInterno, Tipo, Letra) VALUES (5, 11, '')",
                  "INSERT INTO Facturas (NroInterno, Tipo) VALUES (6, 11)",
                  "INSERT INTO ImpresorasFiscales (ImpresoraID, Nombre) VALUES (1, 'HASAR SMH/P-441F')",
                  "INSERT INTO ImpresorasFiscales (ImpresoraID) VALUES (2)"});
    }
    void TearDown() override {
        // Passing nullptr removes the fixed list, so a later test does not inherit these two
        // printers.
        mABM::EstablecerImpresorasInstaladas(nullptr);
        ConsultasAmbasBases::TearDown();
    }
    // Form_Load is called by hand because the dialog is not shown here. Each call replaces
    // `ventana` and destroys the dialog before it, so a reference kept from an earlier call must
    // not be used again.
    frmParametros &cargar() {
        ventana = std::make_unique<frmParametros>();
        ventana->Form_Load();
        return *ventana;
    }
    // Gives one text per row in display order, as letter|printer|copies. A row without a printer
    // keeps its empty middle part, as in "A||1".
    static QStringList filas(const frmParametros &v) {
        QStringList texto;
        for (int i = 0; i < v.lstImpresoras->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = v.lstImpresoras->topLevelItem(i);
            texto << item->text(0) + '|' + item->text(1) + '|' + item->text(2);
        }
        return texto;
    }
    // setCurrentItem selects the row but emits no click, so the click handler has to be called as
    // well; it works on the current row, which is why the selection comes first.
    static void elegirFila(frmParametros &v, int fila) {
        v.lstImpresoras->setCurrentItem(v.lstImpresoras->topLevelItem(fila));
        v.lstImpresoras_Click();
    }
    // Goes through the same fields the user fills, then through cmdAdd_Click, where 0 adds or
    // updates and 1 removes. A printer that is not among the choices makes findText return -1,
    // which leaves the combo with nothing selected.
    static void agregar(frmParametros &v, const QString &letra, const QString &impresora,
                        const QString &copias) {
        v.ibxLetra->SetText(letra);
        v.cboImpresoras->setCurrentIndex(v.cboImpresoras->findText(impresora));
        v.ibxCantidad->SetText(copias);
        v.cmdAdd_Click(0);
    }
    static QStringList sorted(QStringList l) {
        l.sort();
        return l;
    }

    // Declared before `ventana`, so it is destroyed after it and the dialog does not outlive its
    // program folder.
    testsupport::ProgramFolderScope programa;
    std::unique_ptr<frmParametros> ventana;
};

// The dialog is put on screen before it is measured, because a widget that was never shown may not
// have its final sizes yet. The list of problems is printed on failure, one per line.
TEST_P(ImpresorasTest, FitsTheScreenWithEveryCaptionWhole) {
    frmParametros &v = cargar();
    testsupport::MostrarEnPantalla(v);
    testsupport::CapturarVentana(v, QStringLiteral("frmParametros"));
    const QStringList problemas = testsupport::ProblemasDeGeometria(v);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    v.hide();
}

TEST_P(ImpresorasTest, OpensWithThePrintersTheLettersOfTheVouchersAndTheCaeWait) {
    // Only B gets keys. A and X therefore show what a letter without keys gets, which is no
    // printer and 1 copy.
    EscribirIniLocal("PC_Impresora_B", "HP LaserJet");
    EscribirIniLocal("PC_Impresora_CantidadB", "3");
    frmParametros &v = cargar();
    EXPECT_EQ(v.windowTitle(), "Definir Impresoras");
    QStringList elecciones;
    for (int i = 0; i < v.cboImpresoras->count(); ++i) elecciones << v.cboImpresoras->itemText(i);
    // The order matters here: the preview first, then the installed printers, then the names from
    // ImpresorasFiscales, where the row without a name gives the last, empty text.
    EXPECT_EQ(elecciones, QStringList({"Vista Previa", "HP LaserJet", "Epson FX", "HASAR SMH/P-441F", ""}));
    // Sorted before comparing, so the check does not depend on the order in which either database
    // returns the letters.
    EXPECT_EQ(sorted(filas(v)), QStringList({"A||1", "B|HP LaserJet|3", "X||1"}));
    // No PC_Time_CAE was stored, so this is the dialog's default.
    EXPECT_EQ(v.TxtTiempo->text(), "30");
    EXPECT_TRUE(v.Botones1->VisibleAdd());
    EXPECT_TRUE(v.Botones1->VisibleExit());
    EXPECT_FALSE(v.Botones1->VisibleEdit());
    EXPECT_FALSE(v.Botones1->VisibleFind());
}

INSTANTIATE_TEST_SUITE_P(Bases, ImpresorasTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// For tests that need one database only. TEST_F supplies no parameter, so SetUp opens Jet itself
// instead of calling the parent's SetUp, and inserts one voucher for each of A, B and X. TearDown
// is still the inherited one.
class ImpresorasJet : public ImpresorasTest {
protected:
    void SetUp() override {
        abrir(Base::Jet);
        mABM::EstablecerImpresorasInstaladas([] { return QStringList{"HP LaserJet", "Epson FX"}; });
        // The character code doubles as NroInterno, which gives each voucher a different number:
        // 65 for A, 66 for B and 88 for X.
        for (const char *letra : {"A", "B", "X"})
            ejecutar(QStringLiteral("INSERT INTO Facturas (NroInterno, Tipo, Letra) VALUES (%1, 1, '%2')")
                         .arg(int(letra[0]))
                         .arg(QLatin1String(letra)));
    }
};

TEST_F(ImpresorasJet, ATypedLetterUpdatesItsRowWhereverItStandsOrIsAppended) {
    // Tries the first, middle and last row in turn. The letter is typed in lower case, so "a" has
    // to find row "A" and change it in place; a fourth row would mean the match was missed.
    // Nothing is accepted inside the loop, so each load starts again from the same three rows.
    for (int posicion = 0; posicion < 3; ++posicion) {
        frmParametros &v = cargar();
        const QString letra = v.Filas()[static_cast<std::size_t>(posicion)].Letra;
        agregar(v, letra.toLower(), "Epson FX", "2");
        EXPECT_EQ(v.Filas().size(), 3u) << posicion;
        EXPECT_EQ(filas(v).at(posicion), letra + "|Epson FX|2");
        EXPECT_TRUE(v.ibxLetra->Text().isEmpty());
        EXPECT_TRUE(v.ibxCantidad->Text().isEmpty()) << "the copies are cleared with the letter";
    }
    // A fresh load drops the edits of the loop. This is why A has no printer when OK is pressed
    // below, while its number of copies is still written as 1.
    frmParametros &v = cargar();
    agregar(v, "m", "HP LaserJet", "4");
    EXPECT_EQ(filas(v).last(), "M|HP LaserJet|4");
    testsupport::Capturar(&v, QStringLiteral("frmParametros_fila_agregada"));
    v.TxtTiempo->setText("45");
    v.Botones1_OnClick("OK");
    EXPECT_EQ(opcion("PC_Impresora_M"), "HP LaserJet");
    EXPECT_EQ(opcion("PC_Impresora_CantidadM"), "4");
    EXPECT_EQ(opcion("PC_Impresora_A"), Falta);  // an empty printer reads as missing
    EXPECT_EQ(opcion("PC_Impresora_CantidadA"), "1");
    EXPECT_EQ(opcion("PC_Time_CAE"), "45");
    EXPECT_EQ(cargar().TxtTiempo->text(), "45");
}

TEST_F(ImpresorasJet, ClickingARowFillsTheFieldsUnlessItsPrinterIsEmptyOrGone) {
    EscribirIniLocal("PC_Impresora_A", "Impresora retirada");
    EscribirIniLocal("PC_Impresora_CantidadA", "5");
    EscribirIniLocal("PC_Impresora_B", "HP LaserJet");
    EscribirIniLocal("PC_Impresora_CantidadB", "2");
    frmParametros &v = cargar();
    // Starts on "Epson FX", so that the move to "HP LaserJet" on the first click can be seen.
    v.cboImpresoras->setCurrentIndex(2);
    elegirFila(v, 1);
    EXPECT_EQ(v.ibxLetra->Text(), "B");
    EXPECT_EQ(v.cboImpresoras->currentText(), "HP LaserJet");
    EXPECT_EQ(v.ibxCantidad->Text(), "2");
    // A's stored printer is not among the choices, so the combo stays on the "HP LaserJet" left by
    // the click on B, while the letter and the copies do change.
    elegirFila(v, 0);
    EXPECT_EQ(v.ibxLetra->Text(), "A");
    EXPECT_EQ(v.cboImpresoras->currentText(), "HP LaserJet");
    EXPECT_EQ(v.ibxCantidad->Text(), "5");
    elegirFila(v, 2);  // X has no printer: only the letter changes
    EXPECT_EQ(v.ibxLetra->Text(), "X");
    EXPECT_EQ(v.cboImpresoras->currentText(), "HP LaserJet");
    EXPECT_EQ(v.ibxCantidad->Text(), "5");
}

// A letter whose printer is not among those listed is marked; its stored name stays its choice.
TEST_F(ImpresorasJet, ALetterWhosePrinterIsNotOnTheServerIsMarked) {
    EscribirIniLocal("PC_Impresora_A", "Impresora retirada");
    EscribirIniLocal("PC_Impresora_B", "HP LaserJet");
    frmParametros &v = cargar();
    EXPECT_EQ(filas(v),
              QStringList({"A|Impresora retirada (no está en el servidor)|1", "B|HP LaserJet|1", "X||1"}));
    EXPECT_FALSE(v.lstImpresoras->topLevelItem(0)->icon(1).isNull());
    EXPECT_TRUE(
        v.lstImpresoras->topLevelItem(0)->toolTip(1).contains("'Impresora retirada' no está en el servidor"));
    EXPECT_TRUE(v.lstImpresoras->topLevelItem(1)->icon(1).isNull());
    EXPECT_TRUE(v.lstImpresoras->topLevelItem(1)->toolTip(1).isEmpty());
    testsupport::Capturar(&v, QStringLiteral("frmParametros_impresora_ausente"));
    // The note "(no está en el servidor)" belongs to the displayed text only. OK must write back
    // the plain name, or the next load would look for a printer with the note in its name.
    v.Botones1_OnClick("OK");
    EXPECT_EQ(opcion("PC_Impresora_A"), "Impresora retirada");
}

// Whether a letter's printer is missing is the server's word: with the server silent or down the
// dialog says once that it did not answer, marks no letter and keeps every stored printer among the
// choices; a server that answered without the printer marks it.
TEST_F(ImpresorasJet, ALetterIsMarkedMissingOnlyWhenTheServerAnsweredWithoutItsPrinter) {
    // `caido` says how the server fails. Without a value the test server is expected to answer,
    // and that is the one case where the letter must be marked.
    const struct {
        const char *caso;
        std::optional<testsupport::ServidorCaido::Modo> caido;
        bool marcada;
    } casos[] = {
        {"silent", testsupport::ServidorCaido::Modo::Mudo, false},
        {"down", testsupport::ServidorCaido::Modo::Detenido, false},
        {"answered", std::nullopt, true},
    };
    // With the fixed list removed, the dialog asks the print server itself, and the limit set next
    // bounds how long the silent case can wait.
    mABM::EstablecerImpresorasInstaladas(nullptr);
    platform::db::BoundedWait::setLimitMs(platform::db::BoundedWait::Kind::PrintServer, 2000);
    // A queue name no other test makes: the server is shared.
    const QString retirada = testsupport::NombrePropio(QStringLiteral("t88_retirada"));
    EscribirIniLocal("PC_Impresora_A", retirada);
    EscribirIniLocal("PC_Impresora_B", "PDF");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Only the case that needs an answering server is left out when there is none. The other
        // two bring their own failing server and still count.
        if (!c.caido && !testsupport::ServidorCupsPrueba::disponible()) continue;
        std::optional<testsupport::ServidorCaido> servidor;
        // Lives for one turn of the loop, so the failing server is gone before the next case
        // begins.
        if (c.caido) servidor.emplace(*c.caido);
        // Boxes from the previous case are dropped, so the count below belongs to this load alone.
        dialogos.clear();
        frmParametros &v = cargar();
        const QString sinRespuesta = dialogos.texts().join(" | ");
        if (c.marcada) {
            EXPECT_TRUE(dialogos.shown().empty()) << sinRespuesta.toStdString();
            // B is not marked although no queue was made for it here: "PDF" is the program's own
            // printer and does not depend on the server's answer.
            EXPECT_EQ(filas(v),
                      QStringList({"A|" + retirada + " (no está en el servidor)|1", "B|PDF|1", "X||1"}));
            EXPECT_FALSE(v.lstImpresoras->topLevelItem(0)->icon(1).isNull());
            continue;
        }
        ASSERT_EQ(dialogos.shown().size(), 1u) << sinRespuesta.toStdString();
        EXPECT_TRUE(sinRespuesta.startsWith("No se pudo leer la lista de impresoras: "))
            << sinRespuesta.toStdString();
        // The stored printers are the letters', not the server's: none of it is known yet.
        EXPECT_TRUE(sinRespuesta.endsWith(". Todavía no se conoce ninguna impresora del servidor."))
            << sinRespuesta.toStdString();
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
        EXPECT_EQ(filas(v), QStringList({"A|" + retirada + "|1", "B|PDF|1", "X||1"}));
        for (int fila = 0; fila < v.lstImpresoras->topLevelItemCount(); ++fila) {
            EXPECT_TRUE(v.lstImpresoras->topLevelItem(fila)->icon(1).isNull()) << fila;
            EXPECT_TRUE(v.lstImpresoras->topLevelItem(fila)->toolTip(1).isEmpty()) << fila;
        }
        // Chosen and added again, the letter keeps its printer.
        elegirFila(v, 0);
        // Unlike a printer the server is known not to have, this one is still among the choices.
        // Otherwise the click would leave the combo on another text and adding the row again would
        // replace A's printer.
        EXPECT_EQ(v.cboImpresoras->currentText(), retirada);
        v.cmdAdd_Click(0);
        EXPECT_EQ(filas(v).front(), "A|" + retirada + "|1");
        if (QLatin1String(c.caso) == QLatin1String("silent")) {
            testsupport::MostrarEnPantalla(v);
            testsupport::CapturarVentana(v, QStringLiteral("frmParametros_servidor_mudo"));
            v.hide();
        }
    }
    platform::db::BoundedWait::setLimitMs(platform::db::BoundedWait::Kind::PrintServer, 0);
}

// A queue of the print server named "PDF" is listed apart from the program's own "PDF", and each
// choice prints where it says: the server's queue, or the folder of PDF files. The queue's name is
// not the test's own, so the server is: another test's "PDF" queue would be this one.
TEST_F(ImpresorasJet, AServerQueueNamedPdfIsListedBesideTheBuiltInOneAndPrintsThere) {
    // Started before `servidor`, so the queue is created with the private server already up, and
    // destroyed after it because locals go in reverse order.
    const testsupport::ServidorCupsPrivado propio;
    ASSERT_TRUE(propio.iniciado()) << propio.motivo();
    mABM::EstablecerImpresorasInstaladas(nullptr);
    testsupport::ServidorCupsPrueba servidor;
    ASSERT_TRUE(servidor.crearCola("PDF"));
    frmParametros &v = cargar();
    QStringList elecciones;
    for (int i = 0; i < v.cboImpresoras->count(); ++i) elecciones << v.cboImpresoras->itemText(i);
    // count() compares whole texts, so "PDF (servidor)" is not counted as "PDF" and each must
    // appear exactly once.
    EXPECT_EQ(elecciones.count("PDF (servidor)"), 1) << elecciones.join(" | ").toStdString();
    EXPECT_EQ(elecciones.count("PDF"), 1) << elecciones.join(" | ").toStdString();
    agregar(v, "A", "PDF (servidor)", "1");
    agregar(v, "B", "PDF", "1");
    EXPECT_EQ(filas(v).mid(0, 2), QStringList({"A|PDF (servidor)|1", "B|PDF|1"}));
    v.cboImpresoras->setCurrentIndex(v.cboImpresoras->findText("PDF (servidor)"));
    testsupport::Capturar(&v, QStringLiteral("frmParametros_pdf_servidor"));
    v.Botones1_OnClick("OK");
    EXPECT_EQ(opcion("PC_Impresora_A"), "PDF (servidor)");
    EXPECT_EQ(opcion("PC_Impresora_B"), "PDF");

    platform::printer::setCarpetaPdf(programa.file("Comprobantes"));
    // Each printer is opened with the text just read from the ini, which shows that the stored
    // name alone is enough to tell the queue from the folder. Both jobs use the file name
    // "prueba"; one job on the queue and one file in the folder mean neither letter took the
    // other's way.
    for (const char *letra : {"A", "B"}) {
        auto impresora =
            platform::printer::Impresoras().abrir(opcion(QStringLiteral("PC_Impresora_") + letra));
        ASSERT_TRUE(impresora) << letra;
        impresora->setNombreArchivo(QStringLiteral("prueba"));
        impresora->printLine(QStringLiteral("Letra ") + letra);
        EXPECT_EQ(impresora->endDoc(), platform::printer::Entrega::Impreso) << letra;
    }
    platform::printer::setCarpetaPdf(QString());
    EXPECT_EQ(servidor.trabajos("PDF").size(), 1) << "letter A, on the server's queue";
    EXPECT_TRUE(QFile::exists(programa.file("Comprobantes/prueba.pdf"))) << "letter B, in the folder";
}

TEST_F(ImpresorasJet, RemovingAsksForTheLetterAndNeedsARow) {
    EscribirIniLocal("PC_Impresora_B", "HP LaserJet");
    frmParametros &v = cargar();
    // No row is selected after a load, so this only brings up the notice and asks for no
    // confirmation.
    v.cmdAdd_Click(1);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Seleccione una Letra a quitar de la lista");
    EXPECT_EQ(dialogos.shown()[0].style, 64);
    elegirFila(v, 1);
    // The answer is queued before the click, because the box takes it at the moment it is shown.
    // "No" must leave all three rows, and the same click with "Yes" then removes B.
    dialogos.answer(platform::MsgAnswer::No);
    v.cmdAdd_Click(1);
    EXPECT_EQ(dialogos.shown().back().text, "¿Desea eliminar el registro? 'B'?");
    EXPECT_EQ(dialogos.shown().back().style, 36);
    EXPECT_EQ(v.Filas().size(), 3u);
    dialogos.answer(platform::MsgAnswer::Yes);
    v.cmdAdd_Click(1);
    EXPECT_EQ(filas(v), QStringList({"A||1", "X||1"}));
    v.Botones1_OnClick("OK");
    // The keys of a removed letter stay; it comes back while vouchers of it exist.
    EXPECT_EQ(opcion("PC_Impresora_B"), "HP LaserJet");
    EXPECT_EQ(filas(cargar()).size(), 3);
}

// An empty letter is accepted as a row of its own. The keys are a prefix plus the letter, so they
// end at the prefix: "PC_Impresora_" and "PC_Impresora_Cantidad".
TEST_F(ImpresorasJet, AnEmptyLetterGivesKeysWithNothingAfterThem) {
    frmParametros &v = cargar();
    agregar(v, "", "Epson FX", "1");
    v.Botones1_OnClick("OK");
    EXPECT_EQ(opcion("PC_Impresora_"), "Epson FX");
    EXPECT_EQ(opcion("PC_Impresora_Cantidad"), "1");
}

TEST_F(ImpresorasJet, ExitOrTheCloseBoxSaveNothing) {
    // Mostrar does not return until the dialog closes, so the steps are queued first and run
    // inside its event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [this] {
        auto *v = qobject_cast<frmParametros *>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        agregar(*v, "A", "HP LaserJet", "9");
        v->TxtTiempo->setText("99");
        v->Botones1->Click(7);  // EXIT
    });
    frmParametros::Mostrar(nullptr);
    QTimer::singleShot(0, [this] {
        auto *v = qobject_cast<frmParametros *>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        agregar(*v, "A", "HP LaserJet", "9");
        v->close();
    });
    frmParametros::Mostrar(nullptr);
    // No key was seeded in this test, so a missing file shows that neither opening, editing nor
    // the two ways of leaving wrote anything.
    EXPECT_FALSE(QFile::exists(programa.file("VornLocal.ini")));
}

TEST_F(ImpresorasJet, WithoutAnyVoucherTheListIsEmptyAndOkWritesNothing) {
    ejecutar("DELETE FROM Facturas");
    frmParametros &v = cargar();
    EXPECT_EQ(v.lstImpresoras->topLevelItemCount(), 0);
    v.Botones1_OnClick("OK");
    // The wait is not stored either, although it belongs to no letter: with no rows, OK leaves the
    // ini as it was.
    EXPECT_EQ(opcion("PC_Time_CAE"), Falta);
}

// Opens no database; these tests need only the ini file and scripted answers. `ventana` comes
// last, so it is destroyed before the folder and the dialogs' service. As in the printer fixture,
// a new cargar() invalidates the reference from the one before.
class ParametrosGeneralesTest : public ::testing::Test {
protected:
    frmParametrosGenerales &cargar() {
        ventana = std::make_unique<frmParametrosGenerales>();
        ventana->Form_Load();
        return *ventana;
    }
    testsupport::ProgramFolderScope programa;
    platform::ScriptedDialogService dialogos;
    std::unique_ptr<frmParametrosGenerales> ventana;
};

TEST_F(ParametrosGeneralesTest, MissingKeysShowTheRunsDefaultsAndAcceptingKeepsThem) {
    frmParametrosGenerales &v = cargar();
    EXPECT_EQ(v.windowTitle(), "Parametros Generales");
    EXPECT_TRUE(v.txtCodProdUnSoloItem->text().isEmpty());
    EXPECT_TRUE(v.txtComodin->text().isEmpty());
    EXPECT_TRUE(v.chkgravamen->isChecked());  // the run calculates the VAT unless told "N"
    EXPECT_FALSE(v.chkAplicaIVA->isChecked());
    // Accepting untouched defaults writes both flags out as "S" and "N", though their keys were
    // absent, while the two empty texts go on reading as missing.
    v.cmdAceptar_Click();
    EXPECT_EQ(opcion("CodProdUnSoloItem"), Falta);
    EXPECT_EQ(opcion("PF_Comodin"), Falta);
    EXPECT_EQ(opcion("PF_AFECTA_GRAVAMEN"), "S");
    EXPECT_EQ(opcion("PF_FACT_X_IVAINCLUIDO"), "N");
}

TEST_F(ParametrosGeneralesTest, TheBoxesReadTheFlagsAsTheRunDoes) {
    const struct {
        const char *gravamen, *ivaIncluido;
        bool gravamenMarcado, ivaMarcado;
        const char *gravamenGuardado, *ivaGuardado;
    } casos[] = {
        {"S", "S", true, true, "S", "S"},
        {"N", "N", false, false, "N", "N"},
        {"s", "s", true, false, "S", "N"},  // only "N" stops the VAT, only "S" includes it
        {"n", "x", true, false, "S", "N"},
    };
    // Each case overwrites both keys, loads, and accepts without edits, which brings odd values
    // back to "S" or "N". In the last one "n" is not exactly "N", so the box is ticked and "S" is
    // saved; "x" is not "S", so the other is clear and "N" is saved.
    for (const auto &c : casos) {
        EscribirIniLocal("PF_AFECTA_GRAVAMEN", c.gravamen);
        EscribirIniLocal("PF_FACT_X_IVAINCLUIDO", c.ivaIncluido);
        frmParametrosGenerales &v = cargar();
        EXPECT_EQ(v.chkgravamen->isChecked(), c.gravamenMarcado) << c.gravamen;
        EXPECT_EQ(v.chkAplicaIVA->isChecked(), c.ivaMarcado) << c.ivaIncluido;
        v.cmdAceptar_Click();
        EXPECT_EQ(opcion("PF_AFECTA_GRAVAMEN"), c.gravamenGuardado) << c.gravamen;
        EXPECT_EQ(opcion("PF_FACT_X_IVAINCLUIDO"), c.ivaGuardado) << c.ivaIncluido;
    }
}

TEST_F(ParametrosGeneralesTest, TextsAreStoredAsTypedAndAnEmptyOneReadsAsMissing) {
    EscribirIniLocal("PF_Comodin", "Categoria");
    frmParametrosGenerales &v = cargar();
    EXPECT_EQ(v.txtComodin->text(), "Categoria");
    EXPECT_EQ(v.txtCodProdUnSoloItem->maxLength(), 15);
    v.txtCodProdUnSoloItem->setFocus();
    // insert() behaves like typing and stops at maxLength: of these 18 characters the first 15
    // stay, "GEN-0001-SUBTOT".
    v.txtCodProdUnSoloItem->insert("GEN-0001-SUBTOTAL2");
    EXPECT_EQ(v.txtCodProdUnSoloItem->text(), "GEN-0001-SUBTOT");
    v.txtComodin->clear();
    v.cmdAceptar_Click();
    EXPECT_EQ(opcion("CodProdUnSoloItem"), "GEN-0001-SUBTOT");
    EXPECT_EQ(opcion("PF_Comodin"), Falta);
}

TEST_F(ParametrosGeneralesTest, ALongerStoredCodeIsKeptWholeOnAcceptance) {
    // 19 characters, over the 15 that can be typed. QLineEdit also cuts setText at maxLength, so
    // the dialog has to make room for a longer stored code; otherwise accepting without edits
    // would shorten it in the ini.
    EscribirIniLocal("CodProdUnSoloItem", "GENERICO-SUBTOTAL-2");
    frmParametrosGenerales &v = cargar();
    EXPECT_EQ(v.txtCodProdUnSoloItem->text(), "GENERICO-SUBTOTAL-2");
    v.cmdAceptar_Click();
    EXPECT_EQ(opcion("CodProdUnSoloItem"), "GENERICO-SUBTOTAL-2");
}

TEST_F(ParametrosGeneralesTest, CancellingAfterEditsLeavesTheFileUnchanged) {
    // Queued before Mostrar for the same reason as in the printer tests: the call blocks until the
    // dialog is closed.
    QTimer::singleShot(0, [] {
        auto *v = qobject_cast<frmParametrosGenerales *>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        v->txtComodin->setText("Otro");
        v->chkgravamen->setChecked(false);
        v->cmdCancelar_Click();
    });
    frmParametrosGenerales::Mostrar(nullptr);
    EXPECT_FALSE(QFile::exists(programa.file("VornLocal.ini")));
}

TEST_F(ParametrosGeneralesTest, TheLegendTellsWhichOptionsAffectOnlyThisMachine) {
    frmParametrosGenerales &v = cargar();
    EXPECT_EQ(v.lblLeyenda[0]->text(), "Afectan solo a este equipo");
    EXPECT_EQ(v.lblLeyenda[1]->text(), "Afectan a todos los equipos");
    EXPECT_EQ(v.Shape1[0]->palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_EQ(v.Shape1[1]->palette().color(QPalette::Window), QColor(Qt::black));
    // The type of the list is spelled out because labels and check boxes have different pointer
    // types, from which a plain braced list could not deduce one.
    for (QWidget *titulo : std::initializer_list<QWidget *>{v.lblCodProdUnSoloItem, v.lblComodin,
                                                            v.chkgravamen, v.chkAplicaIVA})
        EXPECT_EQ(titulo->palette().color(QPalette::WindowText), QColor(0, 0, 192));
}

}  // namespace
