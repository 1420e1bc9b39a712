#include "app/mMainTramvale.h"
#include "controls/frmMess.h"
#include "data/LogLinea.h"
#include "data/SchemaInstaller.h"
#include "mainwindow/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/EstadoSesion.h"
#include "session/basRegional.h"
#include "session/fnGeneralesRegional.h"
#include "session/mRegistry.h"
#include "support/FamilyDatabase.h"
#include "support/OdbcTestDatabase.h"
#include "support/TestInstallation.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <optional>

namespace MsgAnswer = platform::MsgAnswer;
using testsupport::TestInstallation;

namespace {

// Each reading of the clock moves it a second on, so the start-up's waits pass at once.
void relojQueCorre() {
    auto segundos = std::make_shared<qint64>(0);
    const QDateTime base(QDate(2024, 3, 5), QTime(9, 0));
    platform::Clock::setSource([segundos, base] { return base.addSecs((*segundos)++); });
}

void ponerRegionalArgentina() {
    QString sinTexto;
    basRegional::ConfigurarRegional(sinTexto);
}

std::optional<int> correrMain() {
    try {
        mMainTramvale::Main();
        return std::nullopt;
    } catch (const platform::ProgramEnded &e) {
        return e.code();
    } catch (const platform::VbError &e) {
        ADD_FAILURE() << "start-up let an error through: " << e.number() << " "
                      << e.description().toStdString();
        return -1;
    }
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
    EXPECT_EQ(correrMain(), mMainTramvale::kSalidaConfiguracionRegional);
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
        EXPECT_NE(shown.style & 7, platform::MsgStyle::YesNo) << shown.text.toStdString();
}

TEST_F(Arranque, MissingServerFolderShowsTheMessageAndEnds) {
    TestInstallation inst;
    platform::IniStore::write(inst.basesIni(), "SERVIDOR", "RUTA_DB", inst.raiz() + "/no-existe\\");
    ponerRegionalArgentina();
    EXPECT_EQ(correrMain(), 0);
    ASSERT_FALSE(dialogos.shown().empty());
    const auto &ultimo = dialogos.shown().back();
    EXPECT_EQ(ultimo.style, 64);
    EXPECT_TRUE(
        ultimo.text.startsWith("No se puede establecer la conexión con la ruta especificada como servidor."));
    EXPECT_TRUE(ultimo.text.contains("Se intenta acceder a la carpeta " + inst.raiz() + "/no-existe\r\n"));
}

TEST_F(Arranque, SsMdbMissingAsksToLocateTheFolderAndNoEnds) {
    TestInstallation inst;
    ponerRegionalArgentina();
    dialogos.answer(MsgAnswer::No);
    EXPECT_EQ(correrMain(), 0);
    EXPECT_EQ(dialogos.shown().back().style, 36);
    EXPECT_TRUE(dialogos.shown().back().text.endsWith("¿Desea ubicar la carpeta de Vorn?"));
}

TEST_F(Arranque, AFolderChosenInTheDialogBecomesRutaDb) {
    TestInstallation inst;
    const QString otra = inst.raiz() + "/otra";
    QDir().mkpath(otra);
    ASSERT_TRUE(testsupport::createFamilyDatabase(otra + "/SS.mdb", false));
    ponerRegionalArgentina();
    dialogos.answer(MsgAnswer::Yes);
    dialogos.answerText(otra);
    // GuardarRutasServidor asks to confirm a different server folder.
    dialogos.answer(MsgAnswer::Yes);
    ASSERT_EQ(correrMain(), std::nullopt);
    EXPECT_EQ(platform::IniStore::read(inst.basesIni(), "SERVIDOR", "RUTA_DB", ""), otra);
    EXPECT_EQ(mMainTramvale::Sesion().RutaServidor, otra);
}

TEST_F(Arranque, MissingTemplateEndsBeforeAnyTemporaryDatabase) {
    TestInstallation inst(TestInstallation::Demo);
    QFile::remove(inst.programa() + "/Temporal.mdb");
    ponerRegionalArgentina();
    EXPECT_EQ(correrMain(), 0);
    EXPECT_EQ(dialogos.shown().back().style, 48);
    EXPECT_EQ(dialogos.shown().back().text,
              "No existe el archivo " + inst.programa() + "\\Temporal.mdb\r\nnecesario para ejecutar Vorn");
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
    EXPECT_EQ(correrMain(), 0);
    ASSERT_TRUE(esQD3005(dialogos.shown().back()));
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
        // A data source of its own, naming the scratch database.
        oldOdbcIni = qgetenv("ODBCINI");
        QSettings original(QString::fromLocal8Bit(oldOdbcIni), QSettings::IniFormat);
        original.beginGroup(qEnvironmentVariable("TRAMVALE_TEST_DSN"));
        const QString ini = inst.raiz() + "/odbc.ini";
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString texto = "[vorn_arranque]\n";
        for (const QString &k : original.childKeys())
            texto += k + "=" +
                     (k.compare("Database", Qt::CaseInsensitive) == 0 ? base->name()
                                                                      : original.value(k).toString()) +
                     "\n";
        f.write(texto.toUtf8());
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
        platform::IniStore::write(inst.basesIni(), "SERVIDOR", "DSN", "vorn_arranque");
        ponerRegionalArgentina();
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
}

TEST_F(ArranqueMySql, MissingCpMdbEnds) {
    EXPECT_EQ(correrMain(), 0);
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown().back().style, 64);
    EXPECT_EQ(dialogos.shown().back().text, "No se encuentra el archivo " + inst.servidor() + "\\CP.mdb");
}

}  // namespace
