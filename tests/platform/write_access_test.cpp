// What the administrator is told to run so that the clerks of one group share the server folder.
#include "platform/files/SharingAdvice.h"
#include "platform/files/WriteAccess.h"
#include "support/CuentasDelSistema.h"
#include "support/NombrePropio.h"
#include "support/OtraCuenta.h"
#include "support/TempDir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

using namespace platform;
using testsupport::EntradaDeCuentas;

namespace {

QString comillas(const QString &ruta) {
    return "'" + ruta + "'";
}

// Each way the folder is and what the administrator runs: a folder the clerk may not enter gets its
// group's write and setgid when it lacks them and the clerk the group, saying the clerk logs in again
// after; a clerk the database already lists is told only to log in again; a file in another group
// gets the folder's, and the group's write only when it lacks it; a folder in a clerk's own group or
// in root's gets a group of its own once it is refused, with every clerk whose files are there, and
// is nothing to tell while it is that clerk's alone; a folder everyone writes in a group nobody is in
// gets one too; a shared folder without setgid gets setgid.
TEST(AccesoDeEscritura, TheAdviceGivesTheFolderASharedGroupAndSaysWhenToLogInAgain) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may make accounts";
    const QString suyo = testsupport::NombrePropio("tvpropio");
    const QString otro = testsupport::NombrePropio("tvotro");
    const QString conRoot = testsupport::NombrePropio("tvconroot");
    const QString solo = testsupport::NombrePropio("tvsolo");
    const EntradaDeCuentas propio(EntradaDeCuentas::CuentaConGrupoPropio, suyo);
    const EntradaDeCuentas ajeno(EntradaDeCuentas::CuentaConGrupoPropio, otro);
    const EntradaDeCuentas listado(EntradaDeCuentas::GrupoConRoot, conRoot);
    const EntradaDeCuentas aparte(EntradaDeCuentas::GrupoSolo, solo);
    ASSERT_TRUE(propio.hecha() && ajeno.hecha() && listado.hecha() && aparte.hecha());
    // "{c}" stands for the folder, quoted; "{a}" for the file in it, quoted.
    const QString luego = "   # luego %1 cierra la sesión y vuelve a entrar";
    const auto compartido = [&](const QStringList &cuentas) {
        QStringList ordenes{"sudo groupadd -f tramvale"};
        for (const QString &cuenta : cuentas)
            ordenes << "sudo usermod -aG tramvale " + cuenta + luego.arg(cuenta);
        return ordenes << "# y lo mismo con cada otro usuario que trabaje en la carpeta: sudo usermod -aG "
                          "tramvale USUARIO"
                       << "sudo chgrp -R tramvale {c}"
                       << "sudo chmod -R g+rw {c}"
                       << "sudo chmod g+rwxs {c}";
    };
    const QStringList setgid{"sudo chmod g+s {c}"};
    // The file a clerk left there, and whether it is the one refused.
    struct Archivo {
        uid_t dueno;
        gid_t grupo;
        mode_t modo;
        bool negado;
    };
    const struct {
        const char *nombre;
        uid_t dueno;
        gid_t grupo;
        mode_t modo;
        bool negada;  // the folder refused to this clerk
        std::optional<Archivo> archivo;
        QStringList ordenes;
        SharingAdvice::Lack falta;
        QStringList compartir;
    } casos[] = {
        {"a group the clerk is not in",
         0,
         aparte.gid(),
         02750,
         true,
         {},
         {"sudo chmod g+rwxs {c}", "sudo usermod -aG " + solo + " root" + luego.arg("root")},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a group the clerk is not in, the folder with all it needs",
         0,
         aparte.gid(),
         02770,
         true,
         {},
         {"sudo usermod -aG " + solo + " root" + luego.arg("root")},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a group the database lists the clerk in, since this session began",
         0,
         listado.gid(),
         02750,
         true,
         {},
         {"sudo chmod g+rwxs {c}",
          "# root ya está en el grupo " + conRoot + ": cierra la sesión y vuelve a entrar"},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a file of a clerk's own group that lets its group write",
         0,
         aparte.gid(),
         02770,
         false,
         Archivo{propio.uid(), propio.gid(), 0664, true},
         {"sudo chgrp " + solo + " {a}", "sudo usermod -aG " + solo + " root" + luego.arg("root")},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a clerk's own group, refused",
         0,
         propio.gid(),
         02750,
         true,
         {},
         compartido({suyo, "root"}),
         SharingAdvice::Lack::Nothing,
         {}},
        {"a clerk's own group, with another clerk's file",
         propio.uid(),
         propio.gid(),
         0775,
         true,
         Archivo{ajeno.uid(), ajeno.gid(), 0644, true},
         compartido({suyo, otro, "root"}),
         SharingAdvice::Lack::Nothing,
         {}},
        {"root's, everyone writes, with a clerk's file",
         0,
         0,
         0777,
         false,
         Archivo{propio.uid(), propio.gid(), 0644, true},
         compartido({suyo, "root"}),
         SharingAdvice::Lack::Nothing,
         {}},
        {"a group nobody is in, everyone writes",
         0,
         aparte.gid(),
         0777,
         false,
         Archivo{ajeno.uid(), ajeno.gid(), 0666, false},
         {},
         SharingAdvice::Lack::SharedGroup,
         compartido({otro, "root"})},
        {"a clerk's own group, writable",
         0,
         propio.gid(),
         02770,
         false,
         {},
         {},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a clerk's own group, writable, without setgid",
         0,
         propio.gid(),
         0770,
         false,
         {},
         {},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a group this session is not in, without setgid",
         0,
         listado.gid(),
         0770,
         false,
         {},
         {},
         SharingAdvice::Lack::Nothing,
         {}},
        {"a shared group with setgid",
         0,
         aparte.gid(),
         02770,
         false,
         {},
         {},
         SharingAdvice::Lack::Nothing,
         {}},
        {"the sticky bit, as /tmp", 0, aparte.gid(), 01777, false, {}, {}, SharingAdvice::Lack::Nothing, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        testsupport::TempDir dir;
        const QString carpeta = dir.file("datos");
        const QString archivo = carpeta + "/SS.mdb";
        ASSERT_TRUE(QDir().mkpath(carpeta));
        std::vector<WriteAccess::Refusal> negados;
        if (caso.negada) negados.push_back({carpeta, EACCES});
        if (caso.archivo) {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(
                ::chown(QFile::encodeName(archivo).constData(), caso.archivo->dueno, caso.archivo->grupo), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(archivo).constData(), caso.archivo->modo), 0);
            if (caso.archivo->negado) negados.push_back({archivo, EACCES});
        }
        ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), caso.dueno, caso.grupo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), caso.modo), 0);
        const auto en = [&](QStringList ordenes) {
            return ordenes.replaceInStrings("{c}", comillas(carpeta))
                .replaceInStrings("{a}", comillas(archivo));
        };
        EXPECT_EQ(SharingAdvice::commands(negados, carpeta), en(caso.ordenes));
        const SharingAdvice::Sharing compartir = SharingAdvice::sharing(carpeta);
        EXPECT_EQ(compartir.lack, caso.falta);
        EXPECT_EQ(compartir.commands, en(caso.compartir));
    }
}

// A folder that lets its group write without setgid, in a group this clerk is in, is told the line
// that gives it setgid; one everyone writes, in a group the clerk is not in yet, the line that puts
// the clerk in it. Run as the clerk: root is in no group.
TEST(AccesoDeEscrituraDeOtraCuenta, DISABLED_DiceLoQueLeFaltaALaCarpeta) {
    const QString carpeta = qEnvironmentVariable("TRAMVALE_CARPETA");
    const SharingAdvice::Sharing compartir = SharingAdvice::sharing(carpeta);
    QFile salida(qEnvironmentVariable("TRAMVALE_SALIDA"));
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
    salida.write(
        (QString::number(int(compartir.lack)) + "\n" + compartir.group + "\n" + compartir.commands.join("\n"))
            .toUtf8());
}

TEST(AccesoDeEscritura, AFolderSharedWithoutSetgidOrWithoutTheClerkIsToldWhatItLacks) {
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may run a copy as another account";
    const QString tienda = testsupport::NombrePropio("tvtienda");
    const QString clerk = testsupport::NombrePropio("tvclerk");
    const EntradaDeCuentas grupo(EntradaDeCuentas::GrupoSolo, tienda);
    const EntradaDeCuentas cuenta(EntradaDeCuentas::CuentaConGrupoPropio, clerk);
    ASSERT_TRUE(grupo.hecha() && cuenta.hecha());
    ASSERT_EQ(QProcess::execute("usermod", {"-aG", tienda, clerk}), 0);
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString carpeta = dir.file("datos");
    const QString luego = "   # luego %1 cierra la sesión y vuelve a entrar";
    const struct {
        const char *nombre;
        mode_t modo;
        bool enElGrupo;  // the clerk's session has the group
        SharingAdvice::Lack falta;
        QStringList ordenes;
    } casos[] = {
        {"the group writes, without setgid", 0770, true, SharingAdvice::Lack::Setgid, {"sudo chmod g+s {c}"}},
        {"the group writes, with setgid", 02770, true, SharingAdvice::Lack::Nothing, {}},
        {"everyone writes, the clerk's session without the group",
         0777,
         false,
         SharingAdvice::Lack::Membership,
         {"sudo chmod g+s {c}",
          "# " + clerk + " ya está en el grupo " + tienda + ": cierra la sesión y vuelve a entrar"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), 0, grupo.gid()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), caso.modo), 0);
        testsupport::Cuenta sesion = cuenta.sesion(dir.file("casa"));
        if (!caso.enElGrupo) sesion.grupos.clear();
        ASSERT_TRUE(QDir().mkpath(sesion.casa));
        ASSERT_EQ(::chown(QFile::encodeName(sesion.casa).constData(), sesion.uid, sesion.gid), 0);
        const QString salida = sesion.casa + "/falta.txt";
        ASSERT_EQ(testsupport::correrComoCuenta(
                      "AccesoDeEscrituraDeOtraCuenta.DISABLED_DiceLoQueLeFaltaALaCarpeta", sesion,
                      {{"TRAMVALE_CARPETA", carpeta}, {"TRAMVALE_SALIDA", salida}}),
                  0);
        QFile f(salida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lineas = QString::fromUtf8(f.readAll()).split('\n');
        ASSERT_GE(lineas.size(), 2);
        EXPECT_EQ(lineas[0].toInt(), int(caso.falta));
        if (caso.falta != SharingAdvice::Lack::Nothing) {
            EXPECT_EQ(lineas[1], tienda);
        }
        QStringList esperadas = caso.ordenes;
        esperadas.replaceInStrings("{c}", comillas(carpeta));
        EXPECT_EQ(lineas.mid(2).join('\n'), esperadas.join('\n'));
    }
}

// The same clerk's session, begun before the account database put it in the folder's group, is told
// so: the advice to add it again would change nothing.
TEST(AccesoDeEscritura, AClerkListedInTheGroupSinceTheSessionBeganIsToldToLogInAgain) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may make accounts";
    const QString nombre = testsupport::NombrePropio("tvsesion");
    const EntradaDeCuentas listado(EntradaDeCuentas::GrupoConRoot, nombre);
    ASSERT_TRUE(listado.hecha());
    testsupport::TempDir dir;
    const QString carpeta = dir.file("datos");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), 0, listado.gid()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 02770), 0);
    EXPECT_EQ(WriteAccess::describe({carpeta, EACCES}),
              "este usuario no tiene permiso para escribir en la carpeta " + carpeta +
                  " (es de la cuenta root y del grupo " + nombre +
                  ", con permisos rwxrws---) y la sesión de root empezó antes de que entrara al grupo " +
                  nombre + ": debe cerrar la sesión y volver a entrar");
}

// Another program closing the database removes the files beside it while they are looked at: the
// check finds the file gone, or finds it there again just after. Neither check counts it.
TEST(AccesoDeEscritura, AFileRemovedWhileItIsCheckedRefusesNothing) {
    const struct {
        const char *nombre;
        std::function<int(const QString &)> revisar;
    } cierres[] = {
        {"removed during the check",
         [](const QString &path) {
             QFile::remove(path);
             return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? 0 : errno;
         }},
        {"gone for the check, made again at once", [](const QString &) { return ENOENT; }},
    };
    const struct {
        const char *nombre;
        std::function<std::vector<WriteAccess::Refusal>(const QStringList &)> revisar;
    } funciones[] = {
        {"firstRefusal",
         [](const QStringList &paths) {
             const WriteAccess::Refusal r = WriteAccess::firstRefusal(paths);
             return r.path.isEmpty() ? std::vector<WriteAccess::Refusal>{} : std::vector{r};
         }},
        {"refusals", [](const QStringList &paths) { return WriteAccess::refusals(paths); }},
    };
    for (const auto &cierre : cierres) {
        for (const auto &funcion : funciones) {
            SCOPED_TRACE(std::string(cierre.nombre) + ", " + funcion.nombre);
            testsupport::TempDir dir;
            const QStringList companeros{dir.file(QStringLiteral("SS.mdb-wal")),
                                         dir.file(QStringLiteral("SS.mdb-shm"))};
            for (const QString &companero : companeros) {
                QFile archivo(companero);
                ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
            }
            WriteAccess::setCheckForTests(cierre.revisar);
            const std::vector<WriteAccess::Refusal> negados = funcion.revisar(companeros);
            WriteAccess::setCheckForTests({});
            for (const auto &negado : negados)
                ADD_FAILURE() << negado.path.toStdString() << " " << negado.error;
        }
    }
}

}  // namespace
