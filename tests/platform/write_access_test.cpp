// What the administrator is told to run so that the clerks of one group share the server folder.
#include "platform/files/WriteAccess.h"
#include "support/NombrePropio.h"
#include "support/TempDir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <vector>

using namespace platform;

namespace {

// An entry of the machine's account database that the test makes and takes back: an account with
// its own group of the same name, or a group alone, with root listed in it when asked.
class EntradaDeCuentas {
public:
    enum Clase { CuentaConGrupoPropio, GrupoConRoot, GrupoSolo };
    EntradaDeCuentas(Clase clase, const QString &nombre) : m_clase(clase), m_nombre(nombre) {
        quitar();
        if (clase == CuentaConGrupoPropio)
            m_hecha = QProcess::execute("useradd", {"-M", "-U", "-s", "/usr/sbin/nologin", nombre}) == 0;
        else
            m_hecha = QProcess::execute("groupadd", clase == GrupoConRoot ? QStringList{"-U", "root", nombre}
                                                                          : QStringList{nombre}) == 0;
    }
    ~EntradaDeCuentas() { quitar(); }
    bool hecha() const { return m_hecha; }
    gid_t gid() const {
        const group *g = ::getgrnam(m_nombre.toLocal8Bit().constData());
        return g ? g->gr_gid : gid_t(-1);
    }

private:
    void quitar() {
        if (::getgrnam(m_nombre.toLocal8Bit().constData()) == nullptr) return;
        if (m_clase == CuentaConGrupoPropio)
            QProcess::execute("userdel", {m_nombre});
        else
            QProcess::execute("groupdel", {m_nombre});
    }
    Clase m_clase;
    QString m_nombre;
    bool m_hecha = false;
};

QString comillas(const QString &ruta) {
    return "'" + ruta + "'";
}

// Each way the folder is and what the administrator runs: a folder the clerk may not enter gets its
// group's write and setgid and the clerk the group, saying the clerk logs in again after; a clerk
// the database already lists is told only to log in again; a folder in a clerk's own group gets a
// group of its own once it is refused, and is nothing to tell while it is that clerk's alone; a
// shared folder without setgid gets setgid.
TEST(AccesoDeEscritura, TheAdviceGivesTheFolderASharedGroupAndSaysWhenToLogInAgain) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may make accounts";
    const QString suyo = testsupport::NombrePropio("tvpropio");
    const QString conRoot = testsupport::NombrePropio("tvconroot");
    const QString solo = testsupport::NombrePropio("tvsolo");
    const EntradaDeCuentas propio(EntradaDeCuentas::CuentaConGrupoPropio, suyo);
    const EntradaDeCuentas listado(EntradaDeCuentas::GrupoConRoot, conRoot);
    const EntradaDeCuentas aparte(EntradaDeCuentas::GrupoSolo, solo);
    ASSERT_TRUE(propio.hecha() && listado.hecha() && aparte.hecha());
    // "{c}" stands for the folder, quoted.
    const QString luego = "   # luego %1 cierra la sesión y vuelve a entrar";
    const QStringList compartido{"sudo groupadd -f tramvale",
                                 "sudo usermod -aG tramvale " + suyo + luego.arg(suyo),
                                 "sudo usermod -aG tramvale root" + luego.arg("root"),
                                 "sudo chgrp -R tramvale {c}",
                                 "sudo chmod -R g+rw {c}",
                                 "sudo chmod g+rwxs {c}"};
    const QStringList setgid{"sudo chmod g+s {c}"};
    const struct {
        const char *nombre;
        gid_t grupo;
        mode_t modo;
        bool negada;  // the folder refused to this clerk
        QStringList ordenes, compartir;
    } casos[] = {
        {"a group the clerk is not in",
         aparte.gid(),
         02750,
         true,
         {"sudo chmod g+rwxs {c}", "sudo usermod -aG " + solo + " root" + luego.arg("root")},
         {}},
        {"a group the database lists the clerk in, since this session began",
         listado.gid(),
         02750,
         true,
         {"sudo chmod g+rwxs {c}",
          "# root ya está en el grupo " + conRoot + ": cierra la sesión y vuelve a entrar"},
         {}},
        {"a clerk's own group, refused", propio.gid(), 02750, true, compartido, {}},
        {"a clerk's own group, writable", propio.gid(), 02770, false, {}, {}},
        {"a clerk's own group, writable, without setgid", propio.gid(), 0770, false, {}, {}},
        {"a shared group without setgid", aparte.gid(), 0770, false, setgid, setgid},
        {"everyone writes, without setgid", aparte.gid(), 0777, false, setgid, setgid},
        {"a shared group with setgid", aparte.gid(), 02770, false, {}, {}},
        {"the sticky bit, as /tmp", aparte.gid(), 01777, false, {}, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        testsupport::TempDir dir;
        const QString carpeta = dir.file("datos");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_EQ(::chown(QFile::encodeName(carpeta).constData(), 0, caso.grupo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), caso.modo), 0);
        std::vector<WriteAccess::Refusal> negados;
        if (caso.negada) negados.push_back({carpeta, EACCES});
        const auto en = [&](QStringList ordenes) {
            return ordenes.replaceInStrings("{c}", comillas(carpeta));
        };
        EXPECT_EQ(WriteAccess::groupWriteCommands(negados, carpeta), en(caso.ordenes));
        EXPECT_EQ(WriteAccess::sharingCommands(carpeta), en(caso.compartir));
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

// Another program closing the database removes the files beside it while they are looked at.
TEST(AccesoDeEscritura, AFileRemovedWhileItIsCheckedRefusesNothing) {
    testsupport::TempDir dir;
    const QString wal = dir.file(QStringLiteral("log.cri-wal"));
    QFile archivo(wal);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    WriteAccess::setCheckForTests([](const QString &path) {
        QFile::remove(path);
        return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? 0 : errno;
    });
    const WriteAccess::Refusal refusal = WriteAccess::firstRefusal({wal});
    WriteAccess::setCheckForTests({});
    EXPECT_TRUE(refusal.path.isEmpty()) << refusal.path.toStdString() << " " << refusal.error;
    EXPECT_FALSE(QFile::exists(wal));
}

}  // namespace
