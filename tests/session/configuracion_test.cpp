/*
 * Covers the settings in Bases.ini, in the server's Vorn.ini and in VornLocal.ini, together with
 * what a change of the stored folders asks, writes and logs. The fixture points the session at a
 * server folder inside the program folder, scripts the dialog answers and collects activity
 * entries in a list. Files are often set up or checked through IniStore or as raw bytes, so the
 * functions under test are not judged only by each other. The session and the activity writer are
 * global, which is why they are reset on both sides of a test.
 */
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/ini/IniStore.h"
#include "session/EstadoSesion.h"
#include "session/RegistroActividad.h"
#include "session/clsOpciones.h"
#include "session/mMainTramvaleIni.h"
#include "support/DiscoLleno.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace mMainTramvale;

namespace {

class ConfiguracionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first, because the server folder is then set on the session it
        // leaves behind.
        ReiniciarSesion();
        QDir(home.path()).mkdir("servidor");
        Sesion().RutaServidor = home.file("servidor");
        EstablecerEscritorActividad(
            [this](long accion, const QString &texto) { log << QString::number(accion) + ":" + texto; });
    }
    void TearDown() override {
        // The writer captured a pointer to this fixture, so it is replaced before the fixture goes
        // away. A later activity entry would otherwise be added to a destroyed list.
        EstablecerEscritorActividad({});
        ReiniciarSesion();
    }
    QString bases(const QString &key) {
        return platform::IniStore::read(home.file("Bases.ini"), "SERVIDOR", key, {});
    }
    void setBases(const QString &key, const QString &value) {
        platform::IniStore::write(home.file("Bases.ini"), "SERVIDOR", key, value);
    }
    // Gives an empty array both for a missing file and for an empty one; a test that must tell
    // them apart uses QFile::exists.
    QByteArray basesBytes() {
        QFile f(home.file("Bases.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::ProgramFolderScope home;
    platform::ScriptedDialogService dialogs;
    QStringList log;
};

// One separator goes, not all of them, so a path ending in two keeps one. A lone "/" stays, since
// cutting it would leave no folder at all.
TEST_F(ConfiguracionTest, ServerFoldersLoseOneTrailingSeparator) {
    struct Case {
        const char *stored, *read;
    } cases[] = {
        {"", ""},
        {"C:\\Vorn", "C:\\Vorn"},
        {"C:\\Vorn\\", "C:\\Vorn"},
        {"C:\\Vorn\\\\", "C:\\Vorn\\"},
        {"/srv/vorn", "/srv/vorn"},
        {"/srv/vorn/", "/srv/vorn"},
        {"/", "/"},
    };
    for (const Case &c : cases) {
        setBases("RUTA_DB", c.stored);
        setBases("RUTA_AUXILIAR", c.stored);
        EXPECT_EQ(LeerRutaServidor(), c.read) << c.stored;
        EXPECT_EQ(LeerRutaAuxiliar(), c.read) << c.stored;
    }
}

// Spaces around a data source name are part of the value and must not be trimmed. A missing key
// reads as empty text.
TEST_F(ConfiguracionTest, DataSourcesAreReadAsStored) {
    EXPECT_EQ(LeerDSN(), "");
    setBases("DSN", "  vorn  ");
    setBases("DSN_AUX", "aux ");
    EXPECT_EQ(LeerDSN(), "  vorn  ");
    EXPECT_EQ(LeerDSNAuxiliar(), "aux ");
}

TEST_F(ConfiguracionTest, ServerAndLocalOptionsGoToTheirFiles) {
    EscribirIniServidor("IdIdioma", "2");
    EscribirIniLocal("FuenteBusquedaABM", "Arial");
    EXPECT_EQ(platform::IniStore::read(home.file("servidor/Vorn.ini"), "Opciones", "IdIdioma", {}), "2");
    EXPECT_EQ(platform::IniStore::read(home.file("VornLocal.ini"), "Opciones", "FuenteBusquedaABM", {}),
              "Arial");
    EXPECT_EQ(LeerIniServidor("idIdioma", "x"), "2");
    EXPECT_EQ(LeerIniLocal("fuentebusquedaabm", "x"), "Arial");
    // A key stored with an empty value counts as missing, so the caller's default comes back.
    EscribirIniServidor("Vacia", "");
    EXPECT_EQ(LeerIniServidor("Vacia", "D"), "D");
    EXPECT_EQ(LeerIniLocal("Falta", "D"), "D");
}

// The path of Vorn.ini follows the session's folder at the time of the call. Once the folder
// changes, a key written before is no longer found.
TEST_F(ConfiguracionTest, ServerOptionsFollowTheCurrentServerFolder) {
    EscribirIniServidor("Clave", "uno");
    QDir(home.path()).mkdir("otro");
    Sesion().RutaServidor = home.file("otro");
    EXPECT_EQ(LeerIniServidor("Clave", "D"), "D");
}

// The question comes up because the new folder ends in a backslash and is not the current one.
// Answering No leaves the file byte for byte as it was and logs nothing.
TEST_F(ConfiguracionTest, ChangingTheServerToAFolderWithBackslashAsks) {
    Sesion().RutaServidor = "D:\\Vorn";
    setBases("RUTA_DB", "D:\\Vorn");
    const QByteArray before = basesBytes();

    QString ruta = "E:\\";
    dialogs.answer(platform::MsgAnswer::No);
    GuardarRutasServidor(ruta, "", "");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Está a punto de cambiar la ruta donde se encuentra la base de datos de Vorn. ¿ Confirma la "
              "operación ?");
    EXPECT_EQ(dialogs.shown()[0].style, 292);
    EXPECT_EQ(dialogs.shown()[0].title, "");
    EXPECT_EQ(basesBytes(), before);
    EXPECT_TRUE(log.isEmpty());
    // The folder is passed by reference and loses its trailing separator even when the user says
    // No.
    EXPECT_EQ(ruta, "E:");

    // The first call shortened the variable to "E:", so the backslash must be put back for the
    // question to appear again.
    ruta = "E:\\";
    dialogs.answer(platform::MsgAnswer::Yes);
    GuardarRutasServidor(ruta, "", "");
    EXPECT_EQ(bases("RUTA_DB"), "E:");
    EXPECT_EQ(log, QStringList{"1:Se cambio la ruta del servidor a: E:"});
}

// The rows avoid the question in three ways: a new folder without a trailing backslash, the
// current folder with one, and no server folder at all. The last row still logs a change, with
// nothing after the colon.
TEST_F(ConfiguracionTest, NonEmptyFoldersAreStoredWithoutQuestionUnlessTheServerChangesWithBackslash) {
    struct Case {
        const char *server, *backup, *auxiliary, *storedServer, *storedBackup, *storedAuxiliary;
    } cases[] = {
        {"F:\\Otra", "G:\\Backup", "", "F:\\Otra", "G:\\Backup", ""},
        {"D:\\Vorn\\", "", "H:\\Aux", "D:\\Vorn", "", "H:\\Aux"},
        {"", "G:\\Backup", "H:\\Aux", "", "G:\\Backup", "H:\\Aux"},
    };
    Sesion().RutaServidor = "D:\\Vorn";
    for (const Case &c : cases) {
        // Removing the file keeps a value stored by the previous row from passing as this row's
        // result.
        QFile::remove(home.file("Bases.ini"));
        log.clear();
        QString ruta = c.server;
        GuardarRutasServidor(ruta, c.backup, c.auxiliary);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(bases("RUTA_DB"), c.storedServer);
        EXPECT_EQ(bases("RUTA_BACKUP"), c.storedBackup);
        EXPECT_EQ(bases("RUTA_AUXILIAR"), c.storedAuxiliary);
        EXPECT_EQ(log, QStringList{QString("1:Se cambio la ruta del servidor a: ") + c.storedServer});
        // Saving changes only the file; the running session stays on its old folder.
        EXPECT_EQ(Sesion().RutaServidor, "D:\\Vorn");
    }
}

// With the server and backup folders both empty, the auxiliary folder is not stored and the file
// is not even created.
TEST_F(ConfiguracionTest, AnAuxiliaryFolderAloneChangesNothing) {
    QString ruta;
    GuardarRutasServidor(ruta, "", "H:\\Aux");
    EXPECT_FALSE(QFile::exists(home.file("Bases.ini")));
    EXPECT_TRUE(log.isEmpty());
}

// The new file names the program folder as the server folder. The second call finds a file already
// there and must leave the changed path in it alone.
TEST_F(ConfiguracionTest, BasesIniIsCreatedOnlyWhenMissing) {
    CrearBasesIniSiFalta();
    EXPECT_EQ(basesBytes(), "[SERVIDOR]\r\nRUTA_DB=" + home.path().toUtf8() + "\r\n");
    EXPECT_EQ(LeerRutaServidor(), home.path());
    setBases("RUTA_DB", "X:\\Otra");
    CrearBasesIniSiFalta();
    EXPECT_EQ(bases("RUTA_DB"), "X:\\Otra");
}

// Only a capital "S" turns an option on. A lowercase "s" leaves it off, unlike section and key
// names, where case does not matter.
TEST_F(ConfiguracionTest, OptionsOfVornIni) {
    {
        // This object lives in its own block because it has already read the options as missing;
        // the values written afterwards need a new one.
        clsOpciones opciones;
        EXPECT_FALSE(opciones.ImprimeSoloDescripcionSiPrecioEsCero());
        EXPECT_FALSE(opciones.GuardarCobrosPagosAutomaticosEnOtraBoca());
    }
    EscribirIniServidor("FactImprimirSoloDescripcion", "S");
    EscribirIniServidor("GuardarCobrosPagosAutomaticosEnOtraBoca", "s");
    clsOpciones opciones;
    EXPECT_TRUE(opciones.ImprimeSoloDescripcionSiPrecioEsCero());
    EXPECT_FALSE(opciones.GuardarCobrosPagosAutomaticosEnOtraBoca());
    EscribirIniServidor("GuardarCobrosPagosAutomaticosEnOtraBoca", "S");
    EXPECT_FALSE(opciones.GuardarCobrosPagosAutomaticosEnOtraBoca());  // read once
    EXPECT_TRUE(clsOpciones().GuardarCobrosPagosAutomaticosEnOtraBoca());
}

// A window that saves its options on a full disk: each key fails, the file stays as it was and the
// user reads why once, when the last key is done, not once per key.
TEST_F(ConfiguracionTest, OptionsSavedTogetherOnAFullDiskAreToldOnceAndTheFileIsKept) {
    // Gives the file some content first, so that there is something to lose when the later writes
    // fail.
    EscribirIniLocal("Anterior", "1");
    const QString ruta = home.file("VornLocal.ini");
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray antes = archivo.readAll();
    archivo.close();
    // The lambda runs in a child process, so its dialogs are not visible out here. It returns what
    // it saw as text, and the parent compares that. The limit is half the size of the present
    // file, too small for a rewritten copy.
    const auto dicho = testsupport::EnDiscoLleno(antes.size() / 2, [this] {
        QStringList visto;
        {
            // The message is shown when this object is destroyed, so the block must close before
            // the dialogs are listed. The count taken inside it is 0.
            const GrupoEscriturasIni grupo;
            for (const char *clave : {"PF_Boca", "PF_Empresa", "PF_Sucursal"}) EscribirIniLocal(clave, "7");
            visto << QStringLiteral("mensajes con el grupo abierto: %1").arg(dialogs.shown().size());
        }
        for (const auto &m : dialogs.shown()) visto << QString::number(m.style) + QLatin1Char(' ') + m.text;
        return visto.join(QLatin1Char('\n'));
    });
    ASSERT_TRUE(dicho.has_value()) << "the child process failed";
    EXPECT_EQ(*dicho, "mensajes con el grupo abierto: 0\n48 No se pudo escribir el archivo " + ruta +
                          ": el archivo supera el tamaño máximo que el sistema deja escribir.");
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), antes);
    EXPECT_EQ(testsupport::ArchivosDe(home.path()), QStringList{"VornLocal.ini"})
        << "no temporary file is left";
}

}  // namespace
