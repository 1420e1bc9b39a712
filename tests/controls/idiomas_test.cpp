/*
 * Checks how window and message texts are translated, against a temporary installation whose
 * language database is filled anew for each test. Two stores decide the outcome: IDIOMAS.MDB holds
 * the equivalences by language number, and the idIdioma entry under Opciones in Vorn.ini selects
 * the language. A test either sets the language directly on a clsIdiomas or writes the ini entry
 * and goes through TraducirFormulario or the message box helpers. Dialogs are played by a scripted
 * service, so an answer to a question is queued before the call that shows it. The last tests
 * cover the country form, which writes the ini entry itself.
 */
#include "common/basVornCommonTraduccion.h"
#include "common/clsIdiomas.h"
#include "common/frmElejirPais.h"
#include "common/mMainTramvaleInterfaz.h"
#include "controls/InputBox.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/ini/IniStore.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "support/FamilyDatabase.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

namespace MsgAnswer = platform::MsgAnswer;
using platform::db::SqlQuote::text;

class Traduccion : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is shared by the whole process, so it is reset first and then pointed at
        // this test's server folder. In the other order the reset could discard the path just set.
        mMainTramvale::ReiniciarSesion();
        mMainTramvale::Sesion().RutaServidor = inst.servidor();
        schema::createIdiomas(inst.programa() + "/IDIOMAS.MDB");
        platform::db::Connection c;
        c.open(clsIdiomas::TextoConexion());
        c.execute("INSERT INTO Idiomas (IdIdioma, Nombre) VALUES (1, 'Argentina')");
        c.execute("INSERT INTO Idiomas (IdIdioma, Nombre) VALUES (3, 'Brasil')");
        // Keys are stored in the form the lookup searches for: upper case, with "*" in place of
        // the apostrophe. The rows belong to language 3, while language 1 has a name but no
        // equivalences.
        for (const auto &[texto, traduccion] : std::initializer_list<std::pair<QString, QString>>{
                 {"CLIENTE", "CLIENT"}, {"O*BRIEN", "O'BRIAN"}, {"¿DESEA SALIR?", "Deseja sair?"}})
            c.execute("INSERT INTO Idiomas_Equivalencias (Texto, Traduccion, idIdioma) VALUES (" +
                      text(texto) + ", " + text(traduccion) + ", 3)");
    }
    void TearDown() override { mMainTramvale::ReiniciarSesion(); }
    // Takes effect on the next translation without any reset. A test that never calls it runs with
    // no language in the ini file.
    void idioma(const QString &id) {
        platform::IniStore::write(inst.servidor() + "/Vorn.ini", "Opciones", "idIdioma", id);
    }

    testsupport::TestInstallation inst;
    platform::ScriptedDialogService dialogos;
};

// A text with no row of its own is split at spaces and unknown words are kept: "Cliente nuevo"
// finds nothing whole, then gives "CLIENT" plus "nuevo". Two spaces in a row survive the split and
// rejoin. "D'Alessandro" has no row and comes back with its apostrophe, unlike "O'Brien", whose
// translation was read from a field. The Vorn sentence stays as it is even though its last word
// has an equivalence.
TEST_F(Traduccion, TextsAreLookedUpWholeThenWordByWord) {
    clsIdiomas idiomas;
    idiomas.setIdIdioma("3");
    struct Caso {
        QString texto, esperado;
    };
    for (const Caso &c : std::initializer_list<Caso>{
             {"Cliente", "CLIENT"},
             {"Cliente nuevo", "CLIENT nuevo"},
             {"Cliente  nuevo", "CLIENT  nuevo"},
             {"O'Brien", "O_BRIAN"},  // the apostrophe is looked up as "*"; the result as every field read
             {"D'Alessandro", "D'Alessandro"},
             {"Bienvenido a Vorn Cliente", "Bienvenido a Vorn Cliente"},
             {"", ""},
         })
        EXPECT_EQ(idiomas.Idioma(c.texto), c.esperado) << c.texto.toStdString();
}

// The same widgets go through the three passes, so the first two must leave the texts intact for
// the language 3 pass to find "Cliente" again.
TEST_F(Traduccion, WindowsKeepTheirTextsForLanguagesMinusOneAndOne) {
    QWidget ventana;
    ventana.setWindowTitle("Cliente");
    auto *etiqueta = new QLabel("Cliente nuevo", &ventana);
    auto *separador = new QPushButton("-", &ventana);
    auto *marca = new QLabel("VORN", &ventana);
    for (const char *id : {"-1", "1"}) {
        clsIdiomas idiomas;
        idiomas.setIdIdioma(id);
        idiomas.Traducir(&ventana);
        EXPECT_EQ(etiqueta->text(), "Cliente nuevo");
    }
    clsIdiomas idiomas;
    idiomas.setIdIdioma("3");
    idiomas.Traducir(&ventana);
    EXPECT_EQ(ventana.windowTitle(), "CLIENT");
    EXPECT_EQ(etiqueta->text(), "CLIENT nuevo");
    EXPECT_EQ(separador->text(), "-");
    EXPECT_EQ(marca->text(), "VORN");
}

TEST_F(Traduccion, AWindowLoadsInTheInstallationsLanguage) {
    QWidget ventana;
    auto *etiqueta = new QLabel("Cliente", &ventana);
    // Nothing has been written to Vorn.ini yet, so the window keeps its text. The second call
    // picks up the new entry.
    basVornCommon::TraducirFormulario(&ventana);
    EXPECT_EQ(etiqueta->text(), "Cliente");
    idioma("3");
    basVornCommon::TraducirFormulario(&ventana);
    EXPECT_EQ(etiqueta->text(), "CLIENT");
}

TEST_F(Traduccion, AWindowTranslatesOnlyTheKindsOfControlThatCarryItsTexts) {
    QWidget ventana;
    auto *etiqueta = new QLabel("Cliente", &ventana);
    auto *boton = new QPushButton("Cliente", &ventana);
    auto *opcion = new QRadioButton("Cliente", &ventana);
    auto *marco = new QGroupBox("Cliente", &ventana);
    // Its parent is the group box and not the window, which proves that nested controls are
    // reached too.
    auto *enMarco = new QLabel("Cliente", marco);
    auto *texto = new QLineEdit("Cliente", &ventana);
    auto *campo = new InputBox(&ventana);
    // An InputBox carries two texts: the caption is a label and is translated, while the content
    // is the user's data and must stay.
    campo->SetCaption("Cliente");
    campo->SetText("Cliente");
    auto *barra = new QMenuBar(&ventana);
    QMenu *menu = barra->addMenu("Cliente");
    QAction *item = menu->addAction("Cliente");
    auto *marca = new QCheckBox("Cliente", &ventana);
    auto *lista = new QComboBox(&ventana);
    lista->setEditable(true);
    lista->setEditText("Cliente");
    idioma("3");
    basVornCommon::TraducirFormulario(&ventana);
    for (const QString &traducido :
         {etiqueta->text(), boton->text(), opcion->text(), marco->title(), enMarco->text(), texto->text(),
          campo->Caption(), menu->title(), item->text()})
        EXPECT_EQ(traducido, "CLIENT");
    for (const QString &intacto : {campo->Text(), marca->text(), lista->currentText()})
        EXPECT_EQ(intacto, "Cliente");
}

// The lookup ignores case, so "¿Desea salir?" matches the row stored in capitals. Only the text
// changes: the style reaches the dialog as passed, and the scripted answer comes back to the
// caller.
TEST_F(Traduccion, MessageBoxShowsTheTranslationAndReturnsTheAnswer) {
    idioma("3");
    dialogos.answer(MsgAnswer::No);
    EXPECT_EQ(mMainTramvale::MsgBoxTraducido("¿Desea salir?", 36), MsgAnswer::No);
    EXPECT_EQ(dialogos.shown().back().text, "Deseja sair?");
    EXPECT_EQ(dialogos.shown().back().style, 36);
}

// Language 3 has an equivalence for this very prompt, so seeing the Spanish text proves that
// Confirmar does no lookup. The Yes answer becomes true.
TEST_F(Traduccion, ConfirmarShowsItsPromptAsPassed) {
    idioma("3");
    dialogos.answer(MsgAnswer::Yes);
    EXPECT_TRUE(mMainTramvale::Confirmar("¿Desea salir?"));
    EXPECT_EQ(dialogos.shown().back().text, "¿Desea salir?");
    EXPECT_EQ(dialogos.shown().back().title, "Confirmacion");
}

TEST_F(Traduccion, MessageBoxWithoutALanguageShowsTheTextAsPassed) {
    dialogos.answer(MsgAnswer::Yes);
    EXPECT_EQ(mMainTramvale::MsgBoxTraducido("¿Desea salir? O'Brien", 36), MsgAnswer::Yes);
    EXPECT_EQ(dialogos.shown().back().text, "¿Desea salir? O'Brien");
    // No answer is queued for this second box, and the result is Ok.
    EXPECT_EQ(mMainTramvale::MsgBoxTraducido("Listo", 64), MsgAnswer::Ok);
}

TEST_F(Traduccion, AMissingLanguageDatabaseStillShowsTheMessageAndReturnsTheRealAnswer) {
    idioma("3");
    QFile::remove(inst.programa() + "/IDIOMAS.MDB");
    dialogos.answer(MsgAnswer::Yes);
    EXPECT_EQ(mMainTramvale::MsgBoxTraducido("¿Desea salir?", 36), MsgAnswer::Yes);
    // Exactly one box: the failed lookup must not put an error dialog of its own before the
    // question, since that would also use up the queued answer.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().back().text, "¿Desea salir?");
}

TEST_F(Traduccion, ChoosingACountryWritesItAndLanguageTwoAddsTheCurpFieldOnce) {
    auto principal = testsupport::createFamilyDatabase(inst.servidor() + "/SS.mdb", false);
    ASSERT_TRUE(principal);
    // The session takes over the connection, and the query at the end reads through it. The
    // pointer in this test is empty from here on.
    mMainTramvale::Sesion().ConexionPrincipal =
        std::shared_ptr<platform::db::Connection>(std::move(principal));
    platform::db::Connection c;
    c.open(clsIdiomas::TextoConexion());
    c.execute("INSERT INTO Idiomas (IdIdioma, Nombre) VALUES (2, 'México')");
    // The choice is made twice to show that accepting again does not insert a second CURP row. The
    // list holds the two seeded countries plus México, and opens on Argentina both times, even
    // when the ini file already says 2.
    for (int vez = 0; vez < 2; ++vez) {
        frmElejirPais eleccion;
        ASSERT_EQ(eleccion.cboPais->count(), 3);
        EXPECT_EQ(eleccion.cboPais->currentText(), "Argentina");
        eleccion.cboPais->setCurrentIndex(eleccion.cboPais->findText("México"));
        eleccion.cmdAceptar_Click();
    }
    EXPECT_EQ(platform::IniStore::read(inst.servidor() + "/Vorn.ini", "Opciones", "idIdioma", ""), "2");
    platform::db::Recordset rs;
    rs.open("SELECT * FROM Comodines WHERE Tabla = 'CLIENTES' AND Nombre = 'CURP'",
            *mMainTramvale::Sesion().ConexionPrincipal);
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["PermiteModificar"].value().toString(), "S");
}

TEST_F(Traduccion, AcceptingWithAnEmptyListWritesNothing) {
    QFile::remove(inst.programa() + "/IDIOMAS.MDB");
    frmElejirPais eleccion;
    // Start-up shows it while the wait window is still on top.
    EXPECT_TRUE(eleccion.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(eleccion.cboPais->count(), 0);
    eleccion.cmdAceptar_Click();
    // "nada" is the fallback handed to the read, so getting it back means the key was never
    // written. An empty value would show up as a different result.
    EXPECT_EQ(platform::IniStore::read(inst.servidor() + "/Vorn.ini", "Opciones", "idIdioma", "nada"),
              "nada");
}

}  // namespace
