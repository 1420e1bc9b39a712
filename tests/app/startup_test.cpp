#include "app/mMainTramvale.h"
#include "controls/frmMess.h"
#include "data/LogLinea.h"
#include "data/SchemaInstaller.h"
#include "mainwindow/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/files/ArchivosInstalados.h"
#include "platform/files/FileSystemKind.h"
#include "platform/files/Paths.h"
#include "platform/files/WriteAccess.h"
#include "platform/ini/IniStore.h"
#include "platform/printer/AvisoServidor.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/EstadoSesion.h"
#include "session/basRegional.h"
#include "session/fnGeneralesRegional.h"
#include "session/mRegistry.h"
#include "support/Arranque.h"
#include "support/AvisoRegistrado.h"
#include "support/ColumnasDeIndice.h"
#include "support/CopiasSimultaneas.h"
#include "support/EstiloMensaje.h"
#include "support/FamilyDatabase.h"
#include "support/NivelesDeConfirmacion.h"
#include "support/OdbcTestDatabase.h"
#include "support/SqliteDirecto.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"
#include "support/UserConfigScope.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace MsgAnswer = platform::MsgAnswer;
using testsupport::TestInstallation;

namespace {

using testsupport::correrMain;
using testsupport::ponerRegionalArgentina;
using testsupport::relojQueCorre;

// What the action writes on the standard error, read back from a file put in its place.
QString salidaDeErrores(const std::function<void()> &accion) {
    testsupport::TempDir dir;
    const QByteArray ruta = QFile::encodeName(dir.file(QStringLiteral("stderr.txt")));
    std::fflush(stderr);
    const int original = ::dup(2);
    const int archivo = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(archivo, 2);
    accion();
    std::fflush(stderr);
    ::dup2(original, 2);
    ::close(original);
    ::close(archivo);
    QFile leido(QString::fromLocal8Bit(ruta));
    leido.open(QIODevice::ReadOnly);
    return QString::fromUtf8(leido.readAll());
}

QStringList lineasLog(const QString &programa) {
    QFile f(programa + "/Log.log");
    QStringList out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (QByteArray l : f.readAll().split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (!l.isEmpty()) out << LogLinea::Descifrar(l).mid(39);
    }
    return out;
}

// The one box shown is the QD3005 question naming the data source `origen` and the driver's cause.
void esQD3005DelOrigen(const platform::ScriptedDialogService &dialogos, const QString &origen) {
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    const QString texto = dialogos.shown().back().text;
    EXPECT_TRUE(
        texto.startsWith("Error QD3005 - No se pudo conectar a la base de datos\r\nEl origen de datos " +
                         origen + " no se pudo abrir: "))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("\r\n¿Qué desea hacer?")) << texto.toStdString();
    EXPECT_EQ(dialogos.shown().back().style, 53);
}

class Arranque : public ::testing::Test {
protected:
    void SetUp() override {
        mMainTramvale::ReiniciarSesion();
        relojQueCorre();
    }
    void TearDown() override {
        frmMain::Destruir();
        frmMess::Instancia().hide();
        mMainTramvale::ReiniciarSesion();
        platform::Clock::reset();
    }

    testsupport::UserConfigScope usuario;
    platform::ScriptedDialogService dialogos;
};

TEST_F(Arranque, FirstStartSetsTheRegionalFormatsLogsAndEndsThenTheCheckPasses) {
    TestInstallation inst(TestInstallation::Demo);
    ASSERT_FALSE(fnGenerales::VerificarConfiguracionRegional(false));
    std::optional<int> salida;
    const QString aviso = salidaDeErrores([&] { salida = correrMain(); });
    EXPECT_EQ(salida, mMainTramvale::kSalidaConfiguracionRegional);
    // Started by hand, the program says why it ended.
    EXPECT_TRUE(aviso.contains(QStringLiteral("formatos regionales de Español (Argentina)")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("vuelva a iniciarlo"))) << aviso.toStdString();
    EXPECT_TRUE(fnGenerales::VerificarConfiguracionRegional(false));
    EXPECT_FALSE(
        platform::IniStore::read(inst.programa() + "/VornLocal.ini", "Opciones", "LOCALE_SDECIMAL", "")
            .isEmpty());
    EXPECT_EQ(lineasLog(inst.programa()),
              QStringList{"Se modifico la configuracion regional de Windows al formato Español (Argentina)"});
    EXPECT_FALSE(frmMain::Existe());
}

TEST_F(Arranque, NormalStartOnTheDemoOpensEverythingAndShowsTheMainWindow) {
    TestInstallation inst(TestInstallation::Demo);
    ponerRegionalArgentina();
    ASSERT_EQ(correrMain(), std::nullopt);

    auto &s = mMainTramvale::Sesion();
    EXPECT_EQ(s.TipoBase, "ACCESS");
    EXPECT_EQ(s.VersionBase, "2000");
    EXPECT_EQ(s.RutaServidor, inst.servidor());
    EXPECT_TRUE(s.ConexionPrincipal && s.ConexionPrincipal->isOpen());
    EXPECT_TRUE(s.ConexionSecundaria && s.ConexionSecundaria->isOpen());
    EXPECT_TRUE(s.ConexionCobrosPagos && s.ConexionCobrosPagos->isOpen());
    EXPECT_TRUE(s.ConexionTemporal && s.ConexionTemporal->isOpen());
    EXPECT_TRUE(QFile::exists(inst.programa() + "/Temporal/COBROSPAGOS.MDB"));
    EXPECT_EQ(s.RutaBaseTemporal, inst.programa() + "/Temporal/Temporal.mdb");
    EXPECT_EQ(s.MonedaCorrienteActual, 1);
    EXPECT_EQ(s.IdUsuarioActual, -1);
    EXPECT_TRUE(s.ModulosActivos[61]);
    EXPECT_TRUE(s.ModulosActivos[16]) << "single due dates: a sale on account posts one movement";
    EXPECT_EQ(frmMain::Instancia().windowTitle(), "Ejecutable");
    EXPECT_TRUE(frmMain::Instancia().isVisible());
    EXPECT_FALSE(frmMess::Instancia().isVisible());

    // The option row of the company and branch the main window made current.
    EXPECT_EQ(s.EmpresaActual, 1);
    EXPECT_EQ(s.SucursalActual, 3);
    platform::db::Recordset rs;
    rs.open(
        QStringLiteral("SELECT GenerarAsientosPorPeriodo FROM Opciones WHERE Empresa = %1 AND Sucursal = %2")
            .arg(s.EmpresaActual)
            .arg(s.SucursalActual),
        *s.ConexionPrincipal);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["GenerarAsientosPorPeriodo"].value().toString(), "S");

    EXPECT_EQ(
        mRegistry::LeerValorRegistro("Software\\Vorn", "CarpetaActual", mRegistry::HKEY_LOCAL_MACHINE, {})
            .toString(),
        inst.programa());
    EXPECT_EQ(lineasLog(inst.programa()), QStringList{"Ingreso a Vorn"});
    platform::db::Connection log;
    log.open(platform::db::jetConnectionText(inst.servidor() + "/log.cri"));
    platform::db::Recordset filas;
    filas.open("SELECT Description, Action FROM Log", log);
    ASSERT_EQ(filas.recordCount(), 1);
    EXPECT_EQ(filas["Description"].value().toString(), "Ingreso a Vorn");
    EXPECT_EQ(filas["Action"].value().toString(), "N");
}

// A cancel of the sweep of left jobs that the server refused before the start ended is told once the
// main window is up, not at some later print.
TEST_F(Arranque, ACancelOfALeftJobTheServerRefusedIsToldWithTheMainWindowUp) {
    TestInstallation inst(TestInstallation::Demo);
    ponerRegionalArgentina();
    const QString yaImpreso = QStringLiteral(
        "El trabajo 'Factura' ya se había impreso en la impresora 'Oficina' cuando se lo quiso cancelar.");
    platform::printer::AvisoServidor::rechazada(yaImpreso);
    // Whether the main window was up when the box said it, not only once the start ended.
    std::optional<bool> ventanaALaVista;
    dialogos.onShown([&](const platform::ScriptedDialogService::Shown &caja) {
        if (caja.text == yaImpreso) ventanaALaVista = frmMain::Existe() && frmMain::Instancia().isVisible();
    });
    ASSERT_EQ(correrMain(), std::nullopt);
    dialogos.onShown({});
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown().back().text, yaImpreso) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
    EXPECT_TRUE(frmMain::Instancia().isVisible());
    ASSERT_TRUE(ventanaALaVista.has_value());
    EXPECT_TRUE(*ventanaALaVista);
    EXPECT_TRUE(platform::printer::ServidorCups::tomarCancelacionesRechazadas().isEmpty()) << "told once";
}

// A family database made by the earlier schema: its cash rows indexed by the voucher alone, no index
// of the customers by name. The start brings both to the current definition and logs nothing.
void alEsquemaAnterior(platform::db::Connection &conexion) {
    for (const char *sql :
         {"DROP INDEX ix_Caja_Factura ON Caja", "CREATE INDEX ix_Caja_Factura ON Caja (IdFactura)",
          "DROP INDEX ix_Clientes_Nombre ON Clientes"})
        conexion.execute(QString::fromUtf8(sql));
}

void conIndicesActuales(platform::db::Connection &conexion) {
    EXPECT_EQ(testsupport::ColumnasDeIndice(conexion, "Caja", "ix_Caja_Factura"),
              "IdFactura,IdCobroPago,Tipo");
    EXPECT_EQ(testsupport::ColumnasDeIndice(conexion, "Clientes", "ix_Clientes_Nombre"), "Empresa,Nombre");
}

TEST_F(Arranque, ADatabaseOfTheEarlierSchemaGainsTheCurrentIndexesAtItsNextStart) {
    TestInstallation inst(TestInstallation::Demo);
    ponerRegionalArgentina();
    {
        platform::db::Connection anterior;
        anterior.open(platform::db::jetConnectionText(inst.ssMdb()));
        alEsquemaAnterior(anterior);
        ASSERT_EQ(testsupport::ColumnasDeIndice(anterior, "Caja", "ix_Caja_Factura"), "IdFactura");
    }
    ASSERT_EQ(correrMain(), std::nullopt);
    conIndicesActuales(*mMainTramvale::Sesion().ConexionPrincipal);
    EXPECT_EQ(lineasLog(inst.programa()), QStringList{"Ingreso a Vorn"});
}

// A commit to the family database, its log or the local copy of payments is on the disk when it
// returns (an authorised invoice must survive a power loss); the temporary database, made again at
// every start, never waits for the disk inside the family database's lock.
TEST_F(Arranque, EveryCommitToTheFamilyFilesReachesTheDiskBeforeItReturns) {
    TestInstallation inst(TestInstallation::Demo);
    ponerRegionalArgentina();
    testsupport::NivelesDeConfirmacion niveles;
    ASSERT_EQ(correrMain(), std::nullopt);
    auto &s = mMainTramvale::Sesion();
    for (const auto *conexion :
         {&s.ConexionPrincipal, &s.ConexionSecundaria, &s.ConexionCobrosPagos, &s.ConexionTemporal}) {
        ASSERT_TRUE(*conexion && (*conexion)->isOpen());
        (*conexion)->execute("CREATE TABLE PruebaDisco (x LONG)");
        (*conexion)->execute("DROP TABLE PruebaDisco");
    }
    QMap<QString, int> confirmadas;
    for (const auto &c : niveles.confirmaciones()) {
        const QString archivo = QFileInfo(c.archivo).fileName().toLower();
        ++confirmadas[archivo];
        EXPECT_EQ(c.nivel, c.archivo == s.RutaBaseTemporal ? 1 : 2) << c.archivo.toStdString();
    }
    for (const char *archivo : {"ss.mdb", "log.cri", "cobrospagos.mdb", "temporal.mdb"})
        EXPECT_GT(confirmadas.value(archivo), 0) << archivo;
}

TEST_F(Arranque, WithoutBasesIniItIsCreatedAndAnSsMdbInTheProgramFolderIsUsed) {
    TestInstallation inst;
    QFile::remove(inst.basesIni());
    ASSERT_TRUE(testsupport::createFamilyDatabase(inst.programa() + "/SS.mdb", false));
    ponerRegionalArgentina();
    ASSERT_EQ(correrMain(), std::nullopt);
    QFile f(inst.basesIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ("[SERVIDOR]\r\nRUTA_DB=" + inst.programa() + "\r\n").toUtf8());
    EXPECT_EQ(mMainTramvale::Sesion().RutaServidor, inst.programa());
    for (const auto &shown : dialogos.shown())
        EXPECT_NE(testsupport::botonesDe(shown.style), platform::MsgStyle::YesNo) << shown.text.toStdString();
}

TEST_F(Arranque, MissingServerFolderShowsTheMessageAndEnds) {
    TestInstallation inst;
    platform::IniStore::write(inst.basesIni(), "SERVIDOR", "RUTA_DB", inst.raiz() + "/no-existe\\");
    ponerRegionalArgentina();
    EXPECT_EQ(correrMain(), 1);
    ASSERT_FALSE(dialogos.shown().empty());
    const auto &ultimo = dialogos.shown().back();
    EXPECT_EQ(ultimo.style, 64);
    EXPECT_TRUE(
        ultimo.text.startsWith("No se puede establecer la conexión con la ruta especificada como servidor."));
    EXPECT_TRUE(ultimo.text.contains("Se intenta acceder a la carpeta " + inst.raiz() + "/no-existe\r\n"));
}

// A TRAMVALE_HOME that names no folder is a mistyped setting: the message names the folder, which
// is not made, and nothing is written anywhere.
TEST_F(Arranque, AProgramFolderThatDoesNotExistIsNamedAndNotMade) {
    TestInstallation inst(TestInstallation::Demo);
    ponerRegionalArgentina();
    const QString falta = inst.raiz() + "/programa-que-no-esta";
    qputenv("TRAMVALE_HOME", falta.toLocal8Bit());
    EXPECT_EQ(correrMain(), 1);
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown().back().style, 48);
    EXPECT_TRUE(dialogos.shown().back().text.startsWith("No existe la carpeta del programa " + falta + ","))
        << dialogos.shown().back().text.toStdString();
    EXPECT_TRUE(dialogos.shown().back().text.contains("TRAMVALE_HOME"));
    EXPECT_FALSE(QFileInfo::exists(falta));
    EXPECT_FALSE(frmMain::Existe());
}

// A data source whose name none of the ODBC files knows (a typo), with CP.mdb in the server folder and
// no SS.mdb: the main connection does not open, so after the 15 seconds the QD3005 question, and the
// program never falls back to the file database. The ODBC file holds a default source that opens
// (the test server's, when there is one): an empty DSN_AUX must not lead the program to it.
TEST_F(Arranque, AnUnknownDataSourceNameIsAskedAboutAfterTheWait) {
    TestInstallation inst;
    ASSERT_TRUE(testsupport::createFamilyDatabase(inst.servidor() + "/CP.mdb", false));
    ASSERT_FALSE(QFileInfo::exists(inst.ssMdb()));
    const QByteArray odbcIni = qgetenv("ODBCINI");
    QFile origenes(inst.raiz() + "/odbc.ini");
    ASSERT_TRUE(origenes.open(QIODevice::WriteOnly));
    if (testsupport::OdbcTestDatabase::available()) {
        QSettings prueba(QString::fromLocal8Bit(odbcIni), QSettings::IniFormat);
        prueba.beginGroup(qEnvironmentVariable("TRAMVALE_TEST_DSN"));
        QStringList claves{"[Default]"};
        for (const QString &k : prueba.childKeys()) claves << k + "=" + prueba.value(k).toString();
        origenes.write((claves.join("\n") + "\n").toUtf8());
    }
    origenes.close();
    qputenv("ODBCINI", (inst.raiz() + "/odbc.ini").toLocal8Bit());
    platform::IniStore::write(inst.basesIni(), "SERVIDOR", "DSN", "vorn_con_error_de_tipeo");
    ponerRegionalArgentina();
    dialogos.answer(MsgAnswer::Cancel);
    const auto salida = correrMain();
    if (odbcIni.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", odbcIni);
    EXPECT_EQ(salida, 1);
    esQD3005DelOrigen(dialogos, "vorn_con_error_de_tipeo");
    EXPECT_EQ(mMainTramvale::Sesion().TipoBase, "MYSQL");
    EXPECT_EQ(mMainTramvale::Sesion().NombreDSN, "vorn_con_error_de_tipeo");
}

// Several machines share the database through the MySQL mode; the SQLite files stay on the disk of
// the one machine that uses them.
TEST_F(Arranque, DatabaseFolderOnANetworkFileSystemIsRefused) {
    // RUTA_DB as Bases.ini writes it: as the folder is spelled, in capitals, or the Windows way.
    enum class Escrita { TalCual, Mayusculas, Invertidas };
    struct Caso {
        const char *sistema;
        long tipo;
        bool rechazada;
        Escrita escrita = Escrita::TalCual;
    } casos[] = {
        {"NFS", 0x6969, true},
        {"SMB", 0x517B, true},
        {"CIFS", 0xFF534D42, true},
        {"SMB2", 0xFE534D42, true},
        {"ext4", 0xEF53, false},
        {"tmpfs", 0x01021994, false},
        {"NFS, RUTA_DB in capitals", 0x6969, true, Escrita::Mayusculas},
        {"CIFS, RUTA_DB with backslashes", 0xFF534D42, true, Escrita::Invertidas},
        {"ext4, RUTA_DB in capitals", 0xEF53, false, Escrita::Mayusculas},
    };
    for (const Caso &caso : casos) {
        TestInstallation inst(TestInstallation::Demo);
        ponerRegionalArgentina();
        if (caso.escrita == Escrita::Mayusculas)
            platform::IniStore::write(inst.basesIni(), "SERVIDOR", "RUTA_DB", inst.raiz() + "/SERVIDOR");
        if (caso.escrita == Escrita::Invertidas)
            platform::IniStore::write(inst.basesIni(), "SERVIDOR", "RUTA_DB",
                                      QString(inst.servidor()).replace('/', '\\'));
        QStringList consultadas;
        // As statfs does, a path that names nothing on this disk has no file system to read.
        platform::FileSystemKind::setTypeReader([&](const QString &ruta) {
            consultadas << ruta;
            return QFileInfo::exists(ruta) ? caso.tipo : 0L;
        });
        const size_t antes = dialogos.shown().size();
        const std::optional<int> salida = correrMain();
        platform::FileSystemKind::setTypeReader({});
        if (caso.escrita == Escrita::TalCual) {
            EXPECT_TRUE(consultadas.contains(mMainTramvale::Sesion().RutaServidor)) << caso.sistema;
        } else {
            EXPECT_TRUE(consultadas.contains(inst.servidor())) << caso.sistema;
        }
        bool aviso = false;
        for (size_t i = antes; i < dialogos.shown().size(); ++i)
            aviso = aviso || dialogos.shown()[i].text.contains("está en una unidad de red (NFS o SMB/CIFS).");
        EXPECT_EQ(aviso, caso.rechazada) << caso.sistema;
        if (caso.rechazada) {
            EXPECT_EQ(salida, 1) << caso.sistema;
            EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Critical);
            EXPECT_TRUE(dialogos.shown().back().text.contains("use el modo MySQL"));
        } else {
            EXPECT_EQ(salida, std::nullopt) << caso.sistema;
        }
        frmMain::Destruir();
        frmMess::Instancia().hide();
        mMainTramvale::ReiniciarSesion();
    }
}

// Another account of the machine whose server folder, or a database file in it, does not let this
// user write: one message names the file or folder and the cause, and the program ends before any
// write meets the engine's bare "sólo lectura".
TEST_F(Arranque, AServerFileThisUserMayNotWriteIsNamedOnceWithTheCauseAndEnds) {
    for (const QString &negado : {QStringLiteral("SS.mdb"), QStringLiteral("SS.mdb-shm"), QString()}) {
        SCOPED_TRACE(negado.toStdString());
        TestInstallation inst(TestInstallation::Demo);
        ponerRegionalArgentina();
        const QString servidor = QFileInfo(inst.ssMdb()).absolutePath();
        const QString ruta = negado.isEmpty() ? servidor : servidor + "/" + negado;
        // The -shm file of a copy that has the database open.
        platform::db::Connection otraCopia;
        if (negado.endsWith("-shm")) otraCopia.open(platform::db::jetConnectionText(inst.ssMdb()));
        platform::WriteAccess::setCheckForTests(
            [&](const QString &archivo) { return QFileInfo(archivo) == QFileInfo(ruta) ? EACCES : 0; });
        dialogos.clear();
        const std::optional<int> salida = correrMain();
        platform::WriteAccess::setCheckForTests({});
        EXPECT_EQ(salida, 1);
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        const QString texto = dialogos.shown().front().text;
        EXPECT_TRUE(texto.contains(
            QStringLiteral("este usuario no tiene permiso para escribir en ") +
            (negado.isEmpty() ? QStringLiteral("la carpeta ") : QStringLiteral("el archivo ")) +
            QFileInfo(ruta).absoluteFilePath()))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("sólo lectura"))) << texto.toStdString();
        EXPECT_EQ(dialogos.shown().front().style, platform::MsgStyle::Critical);
        if (otraCopia.isOpen()) otraCopia.close();
        frmMain::Destruir();
        frmMess::Instancia().hide();
        mMainTramvale::ReiniciarSesion();
    }
}

TEST_F(Arranque, SsMdbMissingAsksToLocateTheFolderAndNoEnds) {
    TestInstallation inst;
    ponerRegionalArgentina();
    dialogos.answer(MsgAnswer::No);
    EXPECT_EQ(correrMain(), 1);
    EXPECT_EQ(dialogos.shown().back().style, 36);
    EXPECT_TRUE(dialogos.shown().back().text.endsWith("¿Desea ubicar la carpeta de Vorn?"));
}

// A folder made with a family database of its own, for the folder dialog to choose.
bool carpetaConBase(const QString &carpeta) {
    return QDir().mkpath(carpeta) && testsupport::createFamilyDatabase(carpeta + "/SS.mdb", false);
}

TEST_F(Arranque, AFolderChosenInTheDialogBecomesRutaDb) {
    TestInstallation inst;
    const QString otra = inst.raiz() + "/otra";
    ASSERT_TRUE(carpetaConBase(otra));
    ponerRegionalArgentina();
    dialogos.answer(MsgAnswer::Yes);
    dialogos.answerText(otra);
    // GuardarRutasServidor asks to confirm a different server folder.
    dialogos.answer(MsgAnswer::Yes);
    ASSERT_EQ(correrMain(), std::nullopt);
    EXPECT_EQ(platform::IniStore::read(inst.basesIni(), "SERVIDOR", "RUTA_DB", ""), otra);
    EXPECT_EQ(mMainTramvale::Sesion().RutaServidor, otra);
}

// Another terminal that keeps a Jet file to itself, on a thread of its own as another program's
// would be: no other connection reads the file until it lets go.
class TerminalQueRetiene {
public:
    explicit TerminalQueRetiene(const QString &ruta) : m_hilo([this, ruta] { retener(ruta); }) {}
    ~TerminalQueRetiene() { soltar(); }
    TerminalQueRetiene(const TerminalQueRetiene &) = delete;
    TerminalQueRetiene &operator=(const TerminalQueRetiene &) = delete;

    // Whether it came to hold the file.
    bool retiene() { return m_retiene.get(); }
    // Lets the file go: it is free once this returns.
    void soltar() {
        if (!m_hilo.joinable()) return;
        m_soltar.set_value();
        m_hilo.join();
    }

private:
    void retener(const QString &ruta) {
        bool dicho = false;
        try {
            platform::db::Connection conexion;
            conexion.open(platform::db::jetConnectionText(ruta));
            testsupport::ejecutarEnConexion(conexion, "PRAGMA locking_mode=EXCLUSIVE");
            testsupport::ejecutarEnConexion(conexion, "BEGIN IMMEDIATE");
            dicho = true;
            m_tomado.set_value(true);
            m_soltar.get_future().wait();
            testsupport::ejecutarEnConexion(conexion, "ROLLBACK");
        } catch (const platform::VbError &) {
            if (!dicho) m_tomado.set_value(false);
        }
    }

    std::promise<bool> m_tomado;
    std::future<bool> m_retiene = m_tomado.get_future();
    std::promise<void> m_soltar;
    std::thread m_hilo;  // last: it starts once the rest is made
};

// A chosen folder whose database another terminal holds busy passes the checks of the folder: it
// becomes RUTA_DB, the start-up meets the terminal as with any server folder, and the next start,
// once that terminal let go, opens it.
TEST_F(Arranque, AChosenFolderWhoseDatabaseAnotherTerminalHoldsBusyBecomesRutaDb) {
    TestInstallation inst;
    const QString otra = inst.raiz() + "/otra";
    ASSERT_TRUE(carpetaConBase(otra));
    ponerRegionalArgentina();
    TerminalQueRetiene terminal(otra + "/SS.mdb");
    ASSERT_TRUE(terminal.retiene());
    {
        const testsupport::EsperaAcotada corta(300);
        dialogos.answer(MsgAnswer::Yes);
        dialogos.answerText(otra);
        // Only for a folder refused: the question again.
        dialogos.answer(MsgAnswer::No);
        correrMain();
    }
    terminal.soltar();
    for (const QString &texto : dialogos.texts())
        EXPECT_FALSE(texto.contains("No se cambió la carpeta del servidor")) << texto.toStdString();
    EXPECT_EQ(platform::IniStore::read(inst.basesIni(), "SERVIDOR", "RUTA_DB", ""), otra);
    frmMain::Destruir();
    frmMess::Instancia().hide();
    mMainTramvale::ReiniciarSesion();
    dialogos.clear();
    ASSERT_EQ(correrMain(), std::nullopt) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(mMainTramvale::Sesion().RutaServidor, otra);
}

// The files installed with the program come to a program folder that lacks them before anything
// reads them, as the package has them; the shop's own copy of one stays as it is.
TEST_F(Arranque, TheInstalledFilesComeToAProgramFolderThatLacksThemAndAChangedOneIsKept) {
    TestInstallation inst(TestInstallation::Demo);
    const QString paquete = platform::Paths::dataFolder();
    const QStringList instalados{"RetenIIBB.Rpt", "RetenImp.Rpt", "Temporal.mdb"};
    for (const QString &nombre : instalados) ASSERT_TRUE(QFile::remove(inst.programa() + "/" + nombre));
    {
        platform::db::Connection idiomas;
        idiomas.open(schema::jetConnectionText(inst.programa() + "/IDIOMAS.MDB"));
        idiomas.execute(
            "INSERT INTO Idiomas_Equivalencias (idIdioma, Texto, Traduccion) "
            "VALUES (2, 'Remito de la tienda', 'Guia da loja')");
    }
    ponerRegionalArgentina();
    ASSERT_EQ(correrMain(), std::nullopt) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    for (const QString &nombre : instalados) {
        QFile copia(inst.programa() + "/" + nombre), original(paquete + "/" + nombre);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly)) << nombre.toStdString();
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << nombre.toStdString();
        EXPECT_EQ(copia.readAll(), original.readAll()) << nombre.toStdString();
    }
    platform::db::Connection idiomas;
    idiomas.open(schema::jetConnectionText(inst.programa() + "/IDIOMAS.MDB"));
    platform::db::Recordset rs;
    rs.open("SELECT Traduccion FROM Idiomas_Equivalencias WHERE Texto = 'Remito de la tienda'", idiomas);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["Traduccion"].value().toString(), "Guia da loja");
}

// A program folder that TRAMVALE_HOME names without a Bases.ini, nor an SS.mdb that would make it
// its own server folder, is told like the installed program's and nothing is written there.
TEST_F(Arranque, AFolderOfTramvaleHomeWithoutBasesIniIsToldAndLeftEmpty) {
    testsupport::TempDir carpeta;
    const QByteArray antes = qgetenv("TRAMVALE_HOME");
    qputenv("TRAMVALE_HOME", carpeta.path().toLocal8Bit());
    const auto salida = correrMain();
    if (antes.isEmpty())
        qunsetenv("TRAMVALE_HOME");
    else
        qputenv("TRAMVALE_HOME", antes);
    EXPECT_EQ(salida, 1);
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogos.shown().front().text.startsWith(
        "No se encontró el archivo Bases.ini en la carpeta del programa " + carpeta.path() + ".\r\n"))
        << dialogos.shown().front().text.toStdString();
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// The package's copy is missing too: the message of the missing template.
TEST_F(Arranque, MissingTemplateEndsBeforeAnyTemporaryDatabase) {
    TestInstallation inst(TestInstallation::Demo);
    QFile::remove(inst.programa() + "/Temporal.mdb");
    testsupport::TempDir paqueteSinArchivos;
    platform::ArchivosInstalados::UsarOrigen(paqueteSinArchivos.path());
    const std::unique_ptr<void, void (*)(void *)> volver(
        &paqueteSinArchivos, [](void *) { platform::ArchivosInstalados::UsarOrigen(QString()); });
    ponerRegionalArgentina();
    EXPECT_EQ(correrMain(), 1);
    EXPECT_EQ(dialogos.shown().back().style, 48);
    EXPECT_EQ(dialogos.shown().back().text,
              "No existe el archivo " + inst.programa() + "/Temporal.mdb\r\nnecesario para ejecutar Vorn");
    EXPECT_FALSE(QFile::exists(inst.programa() + "/Temporal/Temporal.mdb"));
}

class ConexionQueNoAbre : public Arranque {
protected:
    void prepararSsMdbRoto() {
        // The local copy is in order from an earlier start; the server file is not a database.
        QDir().mkpath(inst.programa() + "/Temporal");
        QFile::copy(inst.ssMdb(), inst.programa() + "/Temporal/COBROSPAGOS.MDB");
        QFile::rename(inst.ssMdb(), inst.raiz() + "/SS.bueno");
        QFile roto(inst.ssMdb());
        ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
        roto.write(QByteArray(4096, 'x'));
        roto.close();
        ponerRegionalArgentina();
    }
    bool esQD3005(const platform::ScriptedDialogService::Shown &shown) {
        return shown.text.startsWith("Error QD3005 - No se pudo conectar a la base de datos");
    }
    TestInstallation inst{TestInstallation::Demo};
};

TEST_F(ConexionQueNoAbre, CancelAtQD3005Ends) {
    prepararSsMdbRoto();
    dialogos.answer(MsgAnswer::Cancel);
    EXPECT_EQ(correrMain(), 1);
    ASSERT_TRUE(esQD3005(dialogos.shown().back()));
    EXPECT_TRUE(
        dialogos.shown().back().text.contains("\r\nEl archivo " + inst.ssMdb() + " no es una base de datos"));
    EXPECT_EQ(dialogos.shown().back().style, 53);
}

TEST_F(ConexionQueNoAbre, RetryAfterTheCauseIsRemovedGoesOn) {
    prepararSsMdbRoto();
    dialogos.onShown([this](const auto &shown) {
        if (!esQD3005(shown)) return;
        QFile::remove(inst.ssMdb());
        QFile::rename(inst.raiz() + "/SS.bueno", inst.ssMdb());
    });
    dialogos.answer(MsgAnswer::Retry);
    ASSERT_EQ(correrMain(), std::nullopt);
    EXPECT_TRUE(mMainTramvale::Sesion().ConexionPrincipal->isOpen());
    EXPECT_EQ(frmMain::Instancia().windowTitle(), "Ejecutable");
}

// MySQL mode: a private data source over a scratch database with the family schema.
class ArranqueMySql : public Arranque {
protected:
    void SetUp() override {
        if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "no MySQL data source";
        Arranque::SetUp();
        base = std::make_unique<testsupport::OdbcTestDatabase>();
        platform::db::Connection c;
        c.open("DSN=" + qEnvironmentVariable("TRAMVALE_TEST_DSN") + ";DATABASE=" + base->name());
        schema::createFamilyDatabase(c);
        oldOdbcIni = qgetenv("ODBCINI");
        escribirOrigen("vorn_arranque", {{"Database", base->name()}});
        ponerRegionalArgentina();
    }
    // A data source of its own, named in Bases.ini: the test one with some of its keys changed. The
    // driver manager keeps what it read of a name, so a changed source takes a new name.
    void escribirOrigen(const QString &origen, const QMap<QString, QString> &cambios) {
        QSettings original(QString::fromLocal8Bit(oldOdbcIni), QSettings::IniFormat);
        original.beginGroup(qEnvironmentVariable("TRAMVALE_TEST_DSN"));
        QMap<QString, QString> claves;
        for (const QString &k : original.childKeys())
            claves[k.toLower()] = k + "=" + original.value(k).toString();
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            claves[it.key().toLower()] = it.key() + "=" + it.value();
        const QString ini = inst.raiz() + "/odbc.ini";
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[" + origen + "]\n" + QStringList(claves.values()).join("\n") + "\n").toUtf8());
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
        platform::IniStore::write(inst.basesIni(), "SERVIDOR", "DSN", origen);
    }
    void TearDown() override {
        if (!oldOdbcIni.isNull()) qputenv("ODBCINI", oldOdbcIni);
        Arranque::TearDown();
        base.reset();
    }
    TestInstallation inst;
    std::unique_ptr<testsupport::OdbcTestDatabase> base;
    QByteArray oldOdbcIni;
};

TEST_F(ArranqueMySql, LocalCopyComesFromCpMdbAndTheDataSourceIsUsed) {
    ASSERT_TRUE(testsupport::createFamilyDatabase(inst.servidor() + "/CP.mdb", false));
    ASSERT_EQ(correrMain(), std::nullopt) << dialogos.texts().join(" | ").toStdString();
    auto &s = mMainTramvale::Sesion();
    EXPECT_EQ(s.TipoBase, "MYSQL");
    EXPECT_EQ(s.VersionBase, "97");
    EXPECT_EQ(s.NombreDSN, "vorn_arranque");
    EXPECT_EQ(s.ConexionPrincipal->dialect(), platform::db::Dialect::MySql);
    EXPECT_TRUE(QFile::exists(inst.programa() + "/Temporal/COBROSPAGOS.MDB"));
    platform::db::Recordset rs;
    rs.open("SELECT GenerarAsientosPorPeriodo FROM Opciones WHERE Empresa = 0 AND Sucursal = 0",
            *s.ConexionPrincipal);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs["GenerarAsientosPorPeriodo"].value().toString(), "S");
}

// The server lets the program's user connect twice: the data-source test and the main connection
// open, the secondary one does not, and its failure is shown before start-up goes on.
TEST_F(ArranqueMySql, ASecondaryConnectionThatFailsIsShownAndStartUpGoesOn) {
    ASSERT_TRUE(testsupport::createFamilyDatabase(inst.servidor() + "/CP.mdb", false));
    // A name of this run's own: the server keeps a user's hourly count by its name.
    const QString nombre = QStringLiteral("vorn_dos_%1").arg(QCoreApplication::applicationPid());
    const QString usuario = "'" + nombre + "'@'localhost'";
    // The administrator's session is the test server's own source, which the private file lacks:
    // read from there, the driver would keep a source without its socket for the whole run.
    qputenv("ODBCINI", oldOdbcIni);
    platform::db::Connection admin;
    admin.open(testsupport::OdbcTestDatabase::connectionText() + ";");
    admin.execute("DROP USER IF EXISTS " + usuario);
    admin.execute("CREATE USER " + usuario + " IDENTIFIED BY 'dos' WITH MAX_CONNECTIONS_PER_HOUR 2");
    admin.execute("GRANT ALL ON " + base->name() + ".* TO " + usuario);
    escribirOrigen(nombre, {{"Database", base->name()}, {"User", nombre}, {"Password", "dos"}});
    const auto resultado = correrMain();
    admin.execute("DROP USER IF EXISTS " + usuario);
    ASSERT_EQ(resultado, std::nullopt) << dialogos.texts().join(" | ").toStdString();
    const QString pie = "\r\nNo se pudo abrir el archivo " + inst.servidor() + "/SS.mdb";
    const auto &mostrados = dialogos.shown();
    const auto mensaje =
        std::find_if(mostrados.begin(), mostrados.end(), [&](const auto &m) { return m.text.endsWith(pie); });
    ASSERT_NE(mensaje, mostrados.end()) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(mensaje->style, 48);
    EXPECT_TRUE(mensaje->text.contains("max_connections_per_hour")) << mensaje->text.toStdString();
    EXPECT_TRUE(mMainTramvale::Sesion().ConexionPrincipal->isOpen());
    EXPECT_FALSE(mMainTramvale::Sesion().ConexionSecundaria->isOpen());
}

TEST_F(ArranqueMySql, ADatabaseOfTheEarlierSchemaGainsTheCurrentIndexesAtItsNextStart) {
    ASSERT_TRUE(testsupport::createFamilyDatabase(inst.servidor() + "/CP.mdb", false));
    // A source of its own: the driver manager keeps what it read of a name used by another test.
    escribirOrigen("vorn_indices", {{"Database", base->name()}});
    {
        platform::db::Connection anterior;
        anterior.open(base->databaseText());
        alEsquemaAnterior(anterior);
        ASSERT_EQ(testsupport::ColumnasDeIndice(anterior, "Caja", "ix_Caja_Factura"), "IdFactura");
    }
    ASSERT_EQ(correrMain(), std::nullopt) << dialogos.texts().join(" | ").toStdString();
    conIndicesActuales(*mMainTramvale::Sesion().ConexionPrincipal);
}

TEST_F(ArranqueMySql, MissingCpMdbEnds) {
    EXPECT_EQ(correrMain(), 1);
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown().back().style, 64);
    EXPECT_EQ(dialogos.shown().back().text, "No se encuentra el archivo " + inst.servidor() + "/CP.mdb");
}

// A data source whose server does not answer (its socket leads nowhere): no message for 15 seconds,
// then the QD3005 question; Cancel ends the program.
TEST_F(ArranqueMySql, ADataSourceThatDoesNotAnswerIsAskedAboutAfterTheWait) {
    ASSERT_TRUE(testsupport::createFamilyDatabase(inst.servidor() + "/CP.mdb", false));
    escribirOrigen("vorn_mudo", {{"Database", base->name()}, {"Socket", inst.raiz() + "/nadie.sock"}});
    dialogos.answer(MsgAnswer::Cancel);
    EXPECT_EQ(correrMain(), 1);
    esQD3005DelOrigen(dialogos, "vorn_mudo");
}

// Damaged files and folders: start-up shows why and ends cleanly, or mends what it made itself.
class ArchivosDanados : public Arranque {
protected:
    void SetUp() override {
        Arranque::SetUp();
        ponerRegionalArgentina();
    }
    static void escribir(const QString &ruta, const QByteArray &contenido) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray comienzoDeSsMdb(int bytes) {
        QFile f(inst.ssMdb());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.read(bytes);
    }
    // Nothing half made stays behind in the folder of the local copies.
    QStringList restosEnTemporal() {
        return QDir(inst.programa() + "/Temporal").entryList(QDir::Files | QDir::Hidden).filter(".tmp");
    }
    TestInstallation inst{TestInstallation::Demo};
};

// A server file that is plainly no database is asked about before its copy is tried; one cut short
// after its header fails the copy, whose message names both files.
TEST_F(ArchivosDanados, AServerFileThatIsNoDatabaseEndsWithItsMessageOnTheFirstStart) {
    struct Caso {
        const char *nombre;
        QByteArray contenido;
        int estilo;
        QString texto;
    };
    const QString textoCopia =
        "3343 - No se reconoce el formato de la base de datos.\r\n"
        "No se pudo preparar la copia local " +
        inst.programa() + "/Temporal/COBROSPAGOS.MDB del archivo " + inst.ssMdb() + ".";
    const QString textoQD3005 = "Error QD3005 - No se pudo conectar a la base de datos\r\nEl archivo " +
                                inst.ssMdb() +
                                " no es una base de datos: su contenido no tiene el formato de una.\r\n"
                                "¿Qué desea hacer?";
    const Caso casos[] = {{"al azar", QByteArray(8192, '\x5a'), 53, textoQD3005},
                          {"truncado", comienzoDeSsMdb(1000), 48, textoCopia}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDir(inst.programa() + "/Temporal").removeRecursively();
        escribir(inst.ssMdb(), caso.contenido);
        dialogos.clear();
        if (caso.estilo == 53) dialogos.answer(MsgAnswer::Cancel);
        mMainTramvale::ReiniciarSesion();
        EXPECT_EQ(correrMain(), 1);
        ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.shown().back().style, caso.estilo);
        EXPECT_EQ(dialogos.shown().back().text, caso.texto);
        EXPECT_FALSE(QFile::exists(inst.programa() + "/Temporal/COBROSPAGOS.MDB"));
        EXPECT_TRUE(restosEnTemporal().isEmpty()) << restosEnTemporal().join(" ").toStdString();
    }
}

// The template of the temporary database is no database: the format message, as the open of a
// copied template would give it, and no word of a missing file.
TEST_F(ArchivosDanados, ATemplateThatIsNoDatabaseEndsWithTheFormatMessage) {
    escribir(inst.programa() + "/Temporal.mdb", QByteArray(8192, 'x'));
    EXPECT_EQ(correrMain(), 1);
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown().back().text, "No se reconoce el formato de la base de datos.\r\nEl archivo " +
                                                inst.programa() +
                                                "/Temporal.mdb no es una base de datos: su contenido no "
                                                "tiene el formato de una.");
    EXPECT_EQ(dialogos.shown().back().style, 64);
    EXPECT_FALSE(QFile::exists(inst.programa() + "/Temporal/Temporal.mdb"));
    EXPECT_TRUE(restosEnTemporal().isEmpty()) << restosEnTemporal().join(" ").toStdString();
}

TEST_F(ArchivosDanados, AProgramFolderWhereNothingCanBeMadeEndsWithItsMessage) {
    // "Temporal" taken by a file: the local copies cannot be made, as in a read-only folder.
    escribir(inst.programa() + "/Temporal", "no es una carpeta");
    EXPECT_EQ(correrMain(), 1);
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown().back().style, 48);
    EXPECT_EQ(dialogos.shown().back().text, "-2147467259 - No se pudo crear el archivo '" + inst.programa() +
                                                "/Temporal/COBROSPAGOS.MDB'.\r\nNo se pudo preparar la copia "
                                                "local " +
                                                inst.programa() + "/Temporal/COBROSPAGOS.MDB del archivo " +
                                                inst.ssMdb() + ".");
}

TEST_F(ArchivosDanados, ALocalCopyOrTemporaryDatabaseCutShortIsMadeAgain) {
    struct Caso {
        const char *archivo;
        QByteArray contenido;
    };
    const QByteArray mitad = comienzoDeSsMdb(1000);
    const Caso casos[] = {{"/Temporal/COBROSPAGOS.MDB", {}},
                          {"/Temporal/COBROSPAGOS.MDB", mitad},
                          {"/Temporal/Temporal.mdb", {}},
                          {"/Temporal/Temporal.mdb", mitad}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.archivo) + " of " + std::to_string(caso.contenido.size()) + " bytes");
        frmMain::Destruir();
        mMainTramvale::ReiniciarSesion();
        QDir(inst.programa() + "/Temporal").removeRecursively();
        escribir(inst.programa() + caso.archivo, caso.contenido);
        dialogos.clear();
        ASSERT_EQ(correrMain(), std::nullopt) << dialogos.texts().join(" | ").toStdString();
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
        auto &s = mMainTramvale::Sesion();
        EXPECT_TRUE(s.ConexionCobrosPagos->isOpen());
        EXPECT_TRUE(s.ConexionTemporal->isOpen());
        EXPECT_GT(QFileInfo(inst.programa() + caso.archivo).size(), caso.contenido.size());
        EXPECT_TRUE(restosEnTemporal().isEmpty());
    }
}

TEST_F(ArchivosDanados, TemplatesAreReadWithoutLeavingFilesBesideThem) {
    ASSERT_EQ(correrMain(), std::nullopt);
    EXPECT_TRUE(QFile::exists(inst.servidor() + "/log.cri"));
    for (const char *resto : {"-wal", "-shm"})
        EXPECT_FALSE(QFile::exists(inst.programa() + "/Temporal.mdb" + resto)) << resto;
    EXPECT_FALSE(frmMess::Instancia().imgLogo->pixmap().isNull());
}

// Start-up without Bases.ini from a folder of no importance: nothing is written there.
TEST_F(ArchivosDanados, NothingIsWrittenIntoTheFolderItWasStartedFrom) {
    testsupport::TempDir desde;
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(desde.path()));
    QFile::remove(inst.basesIni());
    QFile::rename(inst.ssMdb(), inst.programa() + "/SS.mdb");
    const auto resultado = correrMain();
    QDir::setCurrent(antes);
    ASSERT_EQ(resultado, std::nullopt) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(QDir(desde.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(lineasLog(inst.programa()), QStringList{"Ingreso a Vorn"});
}

// One of the copies started at once: run by the test below as a copy of this binary, never alone.
TEST(ArranqueSimultaneo, DISABLED_UnaCopia) {
    testsupport::UserConfigScope usuario;
    platform::ScriptedDialogService dialogos;
    mMainTramvale::ReiniciarSesion();
    ponerRegionalArgentina();
    testsupport::esperarSalidaComun();
    ASSERT_EQ(correrMain(), std::nullopt) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(frmMain::Instancia().isVisible());
    const auto &s = mMainTramvale::Sesion();
    for (const auto *conexion : {&s.ConexionPrincipal, &s.ConexionCobrosPagos, &s.ConexionTemporal})
        EXPECT_TRUE(*conexion && (*conexion)->isOpen());
    frmMain::Destruir();
    mMainTramvale::ReiniciarSesion();
}

TEST(ArranqueSimultaneo, EightFirstStartsAtOnceAllReachTheMainWindow) {
    constexpr int kCopias = 8;
    TestInstallation inst(TestInstallation::Demo);
    EXPECT_EQ(testsupport::correrCopiasAlMismoTiempo("ArranqueSimultaneo.DISABLED_UnaCopia", kCopias),
              std::vector<int>(kCopias, 0));
    EXPECT_EQ(QDir(inst.programa() + "/Temporal").entryList(QDir::Files | QDir::Hidden),
              QStringList({"COBROSPAGOS.MDB", "Temporal.mdb"}));
    platform::db::Connection log;
    log.open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + inst.servidor() + "/log.cri");
    platform::db::Recordset filas;
    filas.open("SELECT Description FROM Log WHERE Description = 'Ingreso a Vorn'", log);
    EXPECT_EQ(filas.recordCount(), kCopias);
}

}  // namespace
