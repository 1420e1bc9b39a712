// The start-up's faults as a shop meets them: each names the file, folder or display and its
// cause, ends the program with code 1 and leaves Bases.ini as it was; and a server folder that
// several accounts share, made as the README says, stays theirs whatever a clerk's umask. The
// permission cases run a copy of this binary under other accounts (the tests run as root, where no
// permission bites).
#include "app/CarpetaServidor.h"
#include "app/mMainTramvale.h"
#include "controls/frmMess.h"
#include "mainwindow/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/files/FileSystemKind.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/Clock.h"
#include "session/EstadoSesion.h"
#include "support/Arranque.h"
#include "support/ArranqueComoCuenta.h"
#include "support/BasesRetenidas.h"
#include "support/Captura.h"
#include "support/OtraCuenta.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace MsgAnswer = platform::MsgAnswer;
using testsupport::correrMain;
using testsupport::Cuenta;
using testsupport::TestInstallation;

namespace {

// The clerks' group of the server folder, and two clerks of it, each with its own group and the
// umask Debian gives a new account.
constexpr uint kGrupoTienda = 61000;
const Cuenta kAna{61001, 61001, {kGrupoTienda}, 022, {}};
const Cuenta kLuis{61002, 61002, {kGrupoTienda}, 022, {}};

using testsupport::ArrancarAqui;
using testsupport::Caja;
using testsupport::DeLaCuenta;
using testsupport::Respuesta;
using testsupport::Resultado;

// One start-up as the account the copy runs under: its answers and where its result goes come in
// its environment. Run by the tests below as a copy of this binary, never alone.
TEST(ArranqueDeOtraCuenta, DISABLED_UnArranque) {
    testsupport::ArrancarDelEntorno();
}

QByteArray bytesDe(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString &ruta, const QByteArray &contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(contenido);
}

void dueno(const QString &ruta, uint uid, uint gid, mode_t modo) {
    ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), uid, gid), 0) << ruta.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0) << ruta.toStdString();
}

// One start-up as `cuenta`, on the program folder `programa`, with a home of its own under `casa`.
Resultado arrancarComo(const Cuenta &cuenta, const QString &programa, const QString &casa,
                       const std::vector<Respuesta> &respuestas = {}) {
    Cuenta conCasa = cuenta;
    conCasa.casa = casa;
    return testsupport::ArrancarComoCuenta("ArranqueDeOtraCuenta.DISABLED_UnArranque", conCasa, programa,
                                           respuestas);
}

// The server folder as the README makes it for several accounts: the clerks' group owns it,
// setgid, and its files let the group write.
void servidorDeLaTienda(const TestInstallation &inst) {
    ::chmod(QFile::encodeName(inst.raiz()).constData(), 0755);
    dueno(inst.servidor(), 0, kGrupoTienda, 02770);
    for (const QString &archivo : QDir(inst.servidor()).entryList(QDir::Files | QDir::Hidden))
        dueno(inst.servidor() + '/' + archivo, 0, kGrupoTienda, 0660);
}

// The demo installation with its server folder as the README makes it for several accounts: the
// clerks' group owns it, setgid, and its files let the group write. Each clerk has a program
// folder and a home of its own.
class ServidorCompartido : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::puedeActuarComoOtraCuenta())
            GTEST_SKIP() << "only root may run a copy as another account";
        servidorDeLaTienda(inst);
        QFile::remove(inst.servidor() + "/log.cri");
    }

    // A copy of the demo's program folder, the clerk's own.
    Resultado arrancar(const Cuenta &c) {
        const QString programa = inst.raiz() + QStringLiteral("/programa-%1").arg(c.uid);
        if (!QFileInfo::exists(programa)) {
            EXPECT_EQ(QProcess::execute("cp", {"-a", inst.programa(), programa}), 0);
        }
        return arrancarComo(c, programa, inst.raiz() + QStringLiteral("/casa-%1").arg(c.uid));
    }

    TestInstallation inst{TestInstallation::Demo};
};

// A database file made as another account leaves files of its engine beside it: log.cri made by
// that clerk, whose umask takes the group's write away.
void logDeOtraCuenta(const QString &servidor, const Cuenta &de, mode_t modo) {
    const QString log = servidor + "/log.cri";
    platform::db::createJetDatabase(log);
    dueno(log, de.uid, kGrupoTienda, modo);
}

// How a case runs: in this process (as root), as another clerk of the shop, or as the program
// itself, where no box can be shown.
enum class Como { AquiMismo, OtraCuenta, Programa };

struct Escena {
    const TestInstallation &inst;
    QString raiz() const { return inst.raiz(); }
    QString servidor() const { return inst.servidor(); }
    QString ssMdb() const { return inst.ssMdb(); }
};

struct Caso {
    const char *nombre;
    Como como;
    std::function<void(const Escena &)> preparar;
    std::vector<int> respuestas;
    int estilo;  // of the box that tells
    std::function<QStringList(const Escena &)> dice;
    // A folder of the installation chosen in the folder dialog after a Yes to the question: the box
    // after the dialog tells, and the question comes back for `respuestas`.
    const char *elegida = nullptr;
};

// The server folder's SS.mdb moved into the folder `elegida` of the installation, for the clerk to
// choose it there.
void baseEnOtraCarpeta(const Escena &e, const QString &elegida) {
    ASSERT_TRUE(QDir().mkpath(e.raiz() + "/" + elegida));
    ASSERT_TRUE(QFile::rename(e.ssMdb(), e.raiz() + "/" + elegida + "/SS.mdb"));
}

QString sinCambioDeCarpeta(const Escena &e) {
    return "\r\n\r\nNo se cambió la carpeta del servidor: Bases.ini sigue indicando " + e.servidor() + ".";
}

// The program built beside the tests, started with the installation's environment and `variables`.
Resultado correrPrograma(const QMap<QString, QString> &variables) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) e.remove(QLatin1String(v));
    for (auto it = variables.begin(); it != variables.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(QCoreApplication::applicationDirPath() + "/../tramvale", {});
    Resultado r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit) r.codigo = p.exitCode();
    r.errores = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(FallasDeArranque, EachNamesTheFileAndItsCauseEndsWithOneAndLeavesBasesIniAsItWas) {
    const auto sinSsMdb = [](const Escena &e) { ASSERT_TRUE(QFile::remove(e.ssMdb())); };
    const Caso casos[] = {
        {"missing folder",
         Como::AquiMismo,
         [](const Escena &e) {
             platform::IniStore::write(e.inst.basesIni(), "SERVIDOR", "RUTA_DB", e.raiz() + "/no-existe");
         },
         {},
         64,
         [](const Escena &e) {
             return QStringList{"Se intenta acceder a la carpeta " + e.raiz() + "/no-existe\r\n",
                                "La carpeta " + e.raiz() + "/no-existe no existe"};
         }},
        {"folder without SS.mdb",
         Como::AquiMismo,
         sinSsMdb,
         {MsgAnswer::No},
         36,
         [](const Escena &e) {
             return QStringList{
                 "No se pudo establecer la conexión con el servidor. " + e.ssMdb() + "\r\n",
                 "* La carpeta " + e.servidor() + " no tiene el archivo SS.mdb de la base de datos."};
         }},
        {"folder and auxiliary folder without SS.mdb",
         Como::AquiMismo,
         [&](const Escena &e) {
             sinSsMdb(e);
             ASSERT_TRUE(QDir().mkpath(e.raiz() + "/auxiliar"));
             platform::IniStore::write(e.inst.basesIni(), "SERVIDOR", "RUTA_AUXILIAR",
                                       e.raiz() + "/auxiliar");
         },
         {MsgAnswer::No},
         36,
         [](const Escena &e) {
             return QStringList{"* La carpeta " + e.servidor() + " no tiene el archivo SS.mdb",
                                "* La carpeta auxiliar " + e.raiz() + "/auxiliar no tiene el archivo SS.mdb"};
         }},
        {"junk SS.mdb on a first start",
         Como::AquiMismo,
         [](const Escena &e) { escribir(e.ssMdb(), QByteArray(4096, 'x')); },
         {MsgAnswer::Cancel},
         53,
         [](const Escena &e) {
             return QStringList{"Error QD3005 - No se pudo conectar a la base de datos\r\n",
                                "El archivo " + e.ssMdb() + " no es una base de datos"};
         }},
        {"junk SS.mdb with the local copy of an earlier start",
         Como::AquiMismo,
         [](const Escena &e) {
             ASSERT_TRUE(QDir().mkpath(e.inst.programa() + "/Temporal"));
             ASSERT_TRUE(QFile::copy(e.ssMdb(), e.inst.programa() + "/Temporal/COBROSPAGOS.MDB"));
             escribir(e.ssMdb(), QByteArray(4096, 'x'));
         },
         {MsgAnswer::Cancel},
         53,
         [](const Escena &e) { return QStringList{"El archivo " + e.ssMdb() + " no es una base de datos"}; }},
        {"SS.mdb of 0 bytes",
         Como::AquiMismo,
         [](const Escena &e) { escribir(e.ssMdb(), {}); },
         {MsgAnswer::Cancel},
         53,
         [](const Escena &e) {
             return QStringList{"El archivo " + e.ssMdb() + " está vacío (0 bytes): no es una base de datos"};
         }},
        {"folder the clerk may not write",
         Como::OtraCuenta,
         [](const Escena &e) { dueno(e.servidor(), kAna.uid, kGrupoTienda, 02750); },
         {},
         16,
         [](const Escena &e) {
             return QStringList{"este usuario no tiene permiso para escribir en la carpeta " + e.servidor() +
                                    " (es de la cuenta 61001 y del grupo 61000, con permisos rwxr-s---)",
                                "sudo chmod g+rwxs '" + e.servidor() + "'"};
         }},
        {"folder on a way the clerk may not enter",
         Como::OtraCuenta,
         [](const Escena &e) {
             ASSERT_TRUE(QDir().mkpath(e.raiz() + "/cerrada/datos"));
             dueno(e.raiz() + "/cerrada", 0, 0, 0700);
             platform::IniStore::write(e.inst.basesIni(), "SERVIDOR", "RUTA_DB", e.raiz() + "/cerrada/datos");
         },
         {},
         64,
         [](const Escena &e) {
             return QStringList{
                 "Este usuario no tiene permiso para entrar en la carpeta " + e.raiz() +
                     "/cerrada (es de la cuenta root y del grupo root, con permisos rwx------), "
                     "que contiene a la carpeta " +
                     e.raiz() + "/cerrada/datos.",
                 "El administrador lo corrige con:\r\nsudo chmod o+x '" + e.raiz() + "/cerrada'"};
         }},
        {"SS.mdb left without the group's write by another account",
         Como::OtraCuenta,
         [](const Escena &e) { dueno(e.ssMdb(), kAna.uid, kGrupoTienda, 0644); },
         {},
         16,
         [](const Escena &e) {
             return QStringList{"este usuario no tiene permiso para escribir en el archivo " + e.ssMdb() +
                                    " (es de la cuenta 61001 y del grupo 61000, con permisos rw-r--r--)",
                                "sudo chmod g+rw '" + e.ssMdb() + "'"};
         }},
        {"log.cri left 644 by another account",
         Como::OtraCuenta,
         [](const Escena &e) { logDeOtraCuenta(e.servidor(), kAna, 0644); },
         {},
         16,
         [](const Escena &e) {
             return QStringList{
                 "este usuario no tiene permiso para escribir en el archivo " + e.servidor() +
                     "/log.cri (es de la cuenta 61001 y del grupo 61000, con permisos rw-r--r--)",
                 "sudo chmod g+rw '" + e.servidor() + "/log.cri'"};
         }},
        {"SS.mdb in another account's own group and log.cri left 644",
         Como::OtraCuenta,
         [](const Escena &e) {
             dueno(e.ssMdb(), kAna.uid, kAna.gid, 0644);
             logDeOtraCuenta(e.servidor(), kAna, 0644);
         },
         {},
         16,
         [](const Escena &e) {
             return QStringList{"\r\n* este usuario no tiene permiso para escribir en el archivo " +
                                    e.ssMdb() +
                                    " (es de la cuenta 61001 y del grupo 61001, con permisos rw-r--r--).",
                                "\r\n* este usuario no tiene permiso para escribir en el archivo " +
                                    e.servidor() + "/log.cri (es de la cuenta 61001",
                                "\r\nsudo chgrp 61000 '" + e.ssMdb() + "'\r\nsudo chmod g+rw '" + e.ssMdb() +
                                    "'\r\nsudo chmod g+rw '" + e.servidor() + "/log.cri'"};
         }},
        {"missing folder written with a trailing /",
         Como::AquiMismo,
         [](const Escena &e) {
             platform::IniStore::write(e.inst.basesIni(), "SERVIDOR", "RUTA_DB", e.raiz() + "/no-existe/");
         },
         {},
         64,
         [](const Escena &e) {
             return QStringList{"Se intenta acceder a la carpeta " + e.raiz() + "/no-existe\r\n",
                                "\r\n\r\nLa carpeta " + e.raiz() + "/no-existe no existe"};
         }},
        {"folder the clerk may not enter written with a trailing /",
         Como::OtraCuenta,
         [](const Escena &e) {
             ASSERT_TRUE(QDir().mkpath(e.raiz() + "/cerrada"));
             dueno(e.raiz() + "/cerrada", 0, 0, 0700);
             platform::IniStore::write(e.inst.basesIni(), "SERVIDOR", "RUTA_DB", e.raiz() + "/cerrada/");
         },
         {MsgAnswer::No},
         36,
         [](const Escena &e) {
             return QStringList{
                 "No se pudo establecer la conexión con el servidor. " + e.raiz() + "/cerrada/SS.mdb\r\n",
                 "* Este usuario no tiene permiso para entrar en la carpeta " + e.raiz() +
                     "/cerrada (es de la cuenta root y del grupo root, con permisos rwx------) y este "
                     "usuario, "
                     "61002, no pertenece al grupo root.\r\n",
                 "\r\nsudo chgrp -R tramvale '" + e.raiz() + "/cerrada'\r\n"};
         }},
        {"folder the clerk may not write written with a trailing //",
         Como::OtraCuenta,
         [](const Escena &e) {
             dueno(e.servidor(), kAna.uid, kGrupoTienda, 02750);
             platform::IniStore::write(e.inst.basesIni(), "SERVIDOR", "RUTA_DB", e.servidor() + "//");
         },
         {},
         16,
         [](const Escena &e) {
             return QStringList{
                 "No se puede trabajar con la base de datos de la carpeta " + e.servidor() + ": ",
                 "La carpeta " + e.servidor() + " es del grupo 61000. "};
         }},
        {"chosen folder with SS.mdb on a network drive",
         Como::AquiMismo,
         [](const Escena &e) {
             baseEnOtraCarpeta(e, "red");
             const QString red = e.raiz() + "/red";
             platform::FileSystemKind::setTypeReader(
                 [red](const QString &ruta) { return ruta.startsWith(red) ? 0x6969L : 0xEF53L; });
         },
         {MsgAnswer::No},
         48,
         [](const Escena &e) {
             return QStringList{"La carpeta de la base de datos " + e.raiz() +
                                    "/red está en una unidad de red (NFS o SMB/CIFS).",
                                "use el modo MySQL." + sinCambioDeCarpeta(e)};
         },
         "red"},
        {"chosen folder with SS.mdb the clerk may not write",
         Como::OtraCuenta,
         [](const Escena &e) {
             baseEnOtraCarpeta(e, "ajena");
             dueno(e.raiz() + "/ajena", kAna.uid, kGrupoTienda, 02750);
         },
         {MsgAnswer::No},
         48,
         [](const Escena &e) {
             return QStringList{
                 "No se puede trabajar con la base de datos de la carpeta " + e.raiz() + "/ajena",
                 "este usuario no tiene permiso para escribir en la carpeta " + e.raiz() +
                     "/ajena (es de la cuenta 61001 y del grupo 61000, con permisos rwxr-s---)",
                 "sudo chmod g+rwxs '" + e.raiz() + "/ajena'", sinCambioDeCarpeta(e)};
         },
         "ajena"},
        {"chosen folder whose SS.mdb is no database",
         Como::AquiMismo,
         [](const Escena &e) {
             ASSERT_TRUE(QDir().mkpath(e.raiz() + "/basura"));
             escribir(e.raiz() + "/basura/SS.mdb", QByteArray(4096, 'x'));
             ASSERT_TRUE(QFile::remove(e.ssMdb()));
         },
         {MsgAnswer::No},
         48,
         [](const Escena &e) {
             return QStringList{"El archivo " + e.raiz() + "/basura/SS.mdb no es una base de datos",
                                sinCambioDeCarpeta(e)};
         },
         "basura"},
        {"a display that does not answer",
         Como::Programa,
         {},
         {},
         0,
         [](const Escena &) {
             return QStringList{
                 "tramvale: no se pudo abrir la pantalla que indica DISPLAY=:1093: no responde o no deja "
                 "conectarse a este usuario."};
         }},
    };
    const bool otraCuenta = testsupport::puedeActuarComoOtraCuenta();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.como == Como::OtraCuenta && !otraCuenta) {
            std::printf("[ SKIPPED  ] %s: only root may run a copy as another account\n", caso.nombre);
            continue;
        }
        TestInstallation inst(TestInstallation::Demo);
        const Escena escena{inst};
        if (otraCuenta) servidorDeLaTienda(inst);
        if (caso.preparar) caso.preparar(escena);
        const QByteArray basesIni = bytesDe(inst.basesIni());
        std::vector<Respuesta> respuestas;
        if (caso.elegida) respuestas = {MsgAnswer::Yes, inst.raiz() + "/" + caso.elegida};
        respuestas.insert(respuestas.end(), caso.respuestas.begin(), caso.respuestas.end());
        std::optional<QDateTime> hora;
        Resultado r;
        switch (caso.como) {
            case Como::AquiMismo:
                r = ArrancarAqui(respuestas, [&](const auto &) { hora = platform::Clock::now(); });
                break;
            case Como::OtraCuenta:
                r = arrancarComo(kLuis, inst.programa(), inst.raiz() + "/casa", respuestas);
                break;
            case Como::Programa:
                r = correrPrograma({{"TRAMVALE_HOME", inst.programa()}, {"DISPLAY", ":1093"}});
                break;
        }
        platform::FileSystemKind::setTypeReader({});
        EXPECT_EQ(r.codigo, 1);
        if (caso.como == Como::Programa) {
            // Qt's English, when it says anything, comes after the Spanish line.
            EXPECT_TRUE(r.errores.startsWith(caso.dice(escena).front())) << r.errores.toStdString();
        } else if (const size_t cajas = caso.elegida ? 4 : 1; r.cajas.size() != cajas) {
            // A chosen folder: the question, the folder dialog, the box that tells, the question again.
            ADD_FAILURE() << r.cajas.size() << " boxes, not " << cajas
                          << "; the last: " << r.ultimoTexto().toStdString();
        } else {
            const Caja &dice = r.cajas[caso.elegida ? 2 : 0];
            EXPECT_EQ(dice.estilo, caso.estilo);
            if (caso.elegida) {
                EXPECT_EQ(r.cajas.back().estilo, 36);
            }
            for (const QString &parte : caso.dice(escena))
                EXPECT_TRUE(dice.texto.contains(parte))
                    << parte.toStdString() << "\n in: " << dice.texto.toStdString();
            testsupport::CapturarMensaje(
                dice.texto, caso.estilo,
                "arranque_" + QString::fromUtf8(caso.nombre).replace(' ', '_').remove('\'').remove('/'));
        }
        // A file that is no database is known at once, not after the 15 seconds of the wait.
        if (caso.estilo == 53) {
            ASSERT_TRUE(hora.has_value());
            EXPECT_LT(QDateTime(QDate(2024, 3, 5), QTime(9, 0)).secsTo(*hora), 15);
        }
        EXPECT_EQ(bytesDe(inst.basesIni()), basesIni);
        // Nor did the log, even one this clerk may not write, leave files of the engine behind that
        // another account could not write either.
        for (const char *companero : {"-wal", "-shm"}) {
            EXPECT_FALSE(QFileInfo::exists(inst.servidor() + "/log.cri" + companero)) << companero;
            // A refused folder is never opened.
            if (caso.elegida) {
                EXPECT_FALSE(QFileInfo::exists(inst.raiz() + "/" + caso.elegida + "/SS.mdb" + companero))
                    << companero;
            }
        }
    }
}

// The chooser opens on the home folder: a folder without the database is told, the question comes
// back and Bases.ini keeps the server folder it had. A folder cancelled asks again too.
TEST(FallasDeArranque, AFolderWithoutTheDatabaseChosenInTheDialogIsToldAndBasesIniKeepsItsFolder) {
    TestInstallation inst;
    ASSERT_FALSE(QFileInfo::exists(inst.ssMdb()));
    const QByteArray basesIni = bytesDe(inst.basesIni());
    const QString casa = inst.raiz() + "/casa";
    ASSERT_TRUE(QDir().mkpath(casa));
    testsupport::UserConfigScope usuario;
    platform::ScriptedDialogService dialogos;
    mMainTramvale::ReiniciarSesion();
    testsupport::relojQueCorre();
    testsupport::ponerRegionalArgentina();
    dialogos.answer(MsgAnswer::Yes);
    dialogos.answerText(casa);
    dialogos.answer(MsgAnswer::Yes);
    dialogos.answerText(QString());
    dialogos.answer(MsgAnswer::No);
    EXPECT_EQ(correrMain(), 1);
    const QStringList textos = dialogos.texts();
    ASSERT_EQ(dialogos.shown().size(), 6u) << textos.join(" | ").toStdString();
    const auto &aviso = dialogos.shown()[2];
    EXPECT_EQ(aviso.style, platform::MsgStyle::Exclamation);
    EXPECT_EQ(aviso.text, "La carpeta " + casa +
                              " no tiene el archivo SS.mdb de la base de datos.\r\n\r\n"
                              "No se cambió la carpeta del servidor: Bases.ini sigue indicando " +
                              inst.servidor() + ".\r\nElija la carpeta que tiene el archivo SS.mdb.");
    // The dialog opens on the folder searched, not on the home folder a hurried Enter would take.
    for (size_t dialogo : {1u, 4u}) {
        EXPECT_EQ(dialogos.shown()[dialogo].kind, "folder");
        EXPECT_EQ(dialogos.shown()[dialogo].proposedFile, inst.servidor());
    }
    for (size_t pregunta : {0u, 3u, 5u})
        EXPECT_TRUE(dialogos.shown()[pregunta].text.contains("* La carpeta " + inst.servidor() +
                                                             " no tiene el archivo SS.mdb"))
            << pregunta;
    EXPECT_EQ(bytesDe(inst.basesIni()), basesIni);
    frmMain::Destruir();
    frmMess::Instancia().hide();
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
}

TEST(FallasDeArranque, TheFolderDialogOpensOnTheFolderSearchedOrTheNearestOneAboveIt) {
    testsupport::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file("vorn/datos")));
    const struct {
        const char *nombre;
        QString configurada, auxiliar, abre;
    } casos[] = {
        {"the folder searched", dir.file("vorn/datos"), dir.file("vorn"), dir.file("vorn/datos")},
        {"a folder gone: the nearest above", dir.file("vorn/viejo/datos"), {}, dir.file("vorn")},
        {"none configured: the auxiliary", {}, dir.file("vorn/datos"), dir.file("vorn/datos")},
        {"nothing configured: the root", {}, {}, "/"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(mMainTramvale::CarpetaDondeElegir(c.configurada, c.auxiliar), c.abre);
    }
}

mode_t modoDe(const QString &ruta, gid_t *grupo = nullptr) {
    struct stat info {};
    ::stat(QFile::encodeName(ruta).constData(), &info);
    if (grupo) *grupo = info.st_gid;
    return info.st_mode & 07777;
}

long filasIngreso(const QString &log) {
    platform::db::Connection conexion;
    conexion.open(platform::db::jetConnectionText(log));
    platform::db::Recordset rs;
    rs.open("SELECT ID FROM Log WHERE Description = 'Ingreso a Vorn'", conexion);
    return rs.recordCount();
}

// Ana keeps Debian's umask 022 and starts first, making the activity log: it lets the group write,
// so Luis's entries are rows of it too, and Ana's own after his.
TEST_F(ServidorCompartido, AClerkWithUmask022MakesTheLogAndAnotherClerkStillWritesItsRows) {
    for (const Cuenta &cuenta : {kAna, kLuis, kAna}) {
        SCOPED_TRACE(cuenta.uid);
        const Resultado r = arrancar(cuenta);
        EXPECT_EQ(r.codigo, std::nullopt);
        for (const Caja &c : r.cajas) ADD_FAILURE() << c.texto.toStdString();
    }
    const QString log = inst.servidor() + "/log.cri";
    gid_t grupo = 0;
    EXPECT_EQ(modoDe(log, &grupo), 0664u);
    EXPECT_EQ(grupo, kGrupoTienda);
    EXPECT_EQ(filasIngreso(log), 3);
}

long filasConTexto(const QString &log, const QString &texto) {
    platform::db::Connection conexion;
    conexion.open(platform::db::jetConnectionText(log));
    platform::db::Recordset rs;
    rs.open("SELECT ID FROM Log WHERE Description LIKE '%" + texto + "%'", conexion);
    return rs.recordCount();
}

// A folder that lets its group write without setgid: each clerk is told once, in a box with the line
// that gives it setgid; the clerk's later starts write it in the activity log instead.
TEST_F(ServidorCompartido, AFolderWithoutSetgidIsToldToEachClerkOnceAndLoggedAfter) {
    ASSERT_EQ(::chmod(QFile::encodeName(inst.servidor()).constData(), 0770), 0);
    const QString setgid = "sudo chmod g+s '" + inst.servidor() + "'";
    const struct {
        const Cuenta &cuenta;
        size_t cajas;
    } arranques[] = {{kAna, 1}, {kAna, 0}, {kLuis, 1}, {kAna, 0}, {kLuis, 0}};
    for (const auto &a : arranques) {
        SCOPED_TRACE(a.cuenta.uid);
        const Resultado r = arrancar(a.cuenta);
        EXPECT_EQ(r.codigo, std::nullopt) << r.ultimoTexto().toStdString();
        ASSERT_EQ(r.cajas.size(), a.cajas) << r.ultimoTexto().toStdString();
        if (a.cajas) {
            EXPECT_EQ(r.cajas.front().estilo, platform::MsgStyle::Exclamation);
            EXPECT_TRUE(
                r.cajas.front().texto.contains(" deja escribir a su grupo, 61000, pero no tiene el permiso "
                                               "setgid"))
                << r.ultimoTexto().toStdString();
            EXPECT_TRUE(r.cajas.front().texto.endsWith("El administrador lo corrige con:\r\n" + setgid));
            testsupport::CapturarMensaje(r.cajas.front().texto, r.cajas.front().estilo, "sin_setgid");
        }
    }
    EXPECT_EQ(filasConTexto(inst.servidor() + "/log.cri", "no tiene el permiso setgid"), 3);
}

// A clerk's program holding the server's databases open, run as that clerk by the test below.
TEST(ArranqueDeOtraCuenta, DISABLED_AbreLasBases) {
    testsupport::AbrirBasesDelEntorno();
}

// Ana starts first and keeps the family database and the activity log open, so the engine's -wal
// and -shm beside them are hers; Luis starts meanwhile and his entry is saved in the log. With or
// without setgid, in a folder everyone writes too, whatever umask the clerks have: every start
// works, and a folder without setgid is told once, with the line that gives it setgid.
TEST(ServidorCompartidoAbierto, WhileOneClerkWorksAnotherStartsAndSavesWhateverTheFolderAndUmask) {
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may run a copy as another account";
    for (const mode_t modo : {mode_t(02770), mode_t(0770), mode_t(02777)}) {
        for (const uint mascara : {002u, 022u}) {
            SCOPED_TRACE("folder 0" + QString::number(modo, 8).toStdString() + ", umask 0" +
                         QString::number(mascara, 8).toStdString());
            TestInstallation inst(TestInstallation::Demo);
            servidorDeLaTienda(inst);
            QFile::remove(inst.servidor() + "/log.cri");
            ASSERT_EQ(::chmod(QFile::encodeName(inst.servidor()).constData(), modo), 0);
            const QString avisoSetgid = "sudo chmod g+s '" + inst.servidor() + "'";
            const auto arrancarDe = [&](Cuenta c) {
                c.umask = mascara;
                const QString programa = inst.raiz() + QStringLiteral("/programa-%1").arg(c.uid);
                if (!QFileInfo::exists(programa)) {
                    EXPECT_EQ(QProcess::execute("cp", {"-a", inst.programa(), programa}), 0);
                }
                const Resultado r =
                    arrancarComo(c, programa, inst.raiz() + QStringLiteral("/casa-%1").arg(c.uid));
                EXPECT_EQ(r.codigo, std::nullopt) << r.ultimoTexto().toStdString();
                ASSERT_EQ(r.cajas.size(), modo & S_ISGID ? 0u : 1u) << r.ultimoTexto().toStdString();
                if (!r.cajas.empty()) {
                    EXPECT_EQ(r.cajas.front().estilo, platform::MsgStyle::Exclamation);
                    EXPECT_TRUE(r.cajas.front().texto.contains(avisoSetgid)) << r.ultimoTexto().toStdString();
                }
            };
            arrancarDe(kAna);
            Cuenta ana = kAna;
            ana.umask = mascara;
            ana.casa = inst.raiz() + "/casa-ana-trabajando";
            ASSERT_TRUE(QDir().mkpath(ana.casa));
            DeLaCuenta(ana.casa, ana);
            const auto trabajando =
                testsupport::RetenerBases("ArranqueDeOtraCuenta.DISABLED_AbreLasBases", ana,
                                          {inst.ssMdb(), inst.servidor() + "/log.cri"}, false);
            ASSERT_TRUE(trabajando) << "Ana's program could not open the databases";
            arrancarDe(kLuis);
            EXPECT_EQ(testsupport::Soltar(*trabajando), 0);
            EXPECT_EQ(filasIngreso(inst.servidor() + "/log.cri"), 2);
        }
    }
}

// A temporary file an earlier process with this very pid left, in the program folder and in the
// server folder, is cleared at start, and the file it stood for is written.
TEST(FallasDeArranque, ALeftoverWithTheProgramsOwnPidIsClearedAndItsFileWritten) {
    TestInstallation inst(TestInstallation::Demo);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::remove(inst.programa() + "/Temporal.mdb"));
    const QStringList restos{inst.programa() + "/.Temporal.mdb." + pid + "-1.tmp",
                             inst.servidor() + "/.log.cri." + pid + "-1.tmp",
                             inst.servidor() + "/.log.cri." + pid + "-1.tmp-wal"};
    for (const QString &resto : restos) escribir(resto, "resto");
    const Resultado r = ArrancarAqui({});
    EXPECT_EQ(r.codigo, std::nullopt) << r.ultimoTexto().toStdString();
    for (const QString &resto : restos) EXPECT_FALSE(QFileInfo::exists(resto)) << resto.toStdString();
    EXPECT_TRUE(platform::db::jetFileFault(inst.programa() + "/Temporal.mdb").isEmpty());
}

}  // namespace
