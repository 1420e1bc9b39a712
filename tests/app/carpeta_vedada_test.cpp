// A clerk kept out of the server folder, in each way shops lay it out, as two real accounts of the
// machine meet it: the start-up names the folder's group and gives the lines that let the clerk in,
// the tools that open the database without a window say the same on their error output and end with
// 1, and once the administrator runs those lines and the clerks log in again, both clerks start. The
// tests make the accounts, so they run as root.
#include "platform/dialogs/DialogService.h"
#include "platform/ini/IniStore.h"
#include "support/ArranqueComoCuenta.h"
#include "support/Captura.h"
#include "support/CuentasDelSistema.h"
#include "support/NombrePropio.h"
#include "support/OtraCuenta.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <tuple>
#include <utility>

namespace {

using testsupport::Cuenta;
using testsupport::EntradaDeCuentas;
using testsupport::Resultado;
using testsupport::TestInstallation;

const char *const kArranque = "CarpetaVedadaDeOtraCuenta.DISABLED_UnArranque";

// One start-up as the account the copy runs under, run by the test below as a copy of this binary.
TEST(CarpetaVedadaDeOtraCuenta, DISABLED_UnArranque) {
    testsupport::ArrancarDelEntorno();
}

void dueno(const QString &ruta, uid_t uid, gid_t gid, mode_t modo) {
    ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), uid, gid), 0) << ruta.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0) << ruta.toStdString();
}

// The server folder `servidor` and every file in it given to `uid`:`gid` with these modes.
void servidorEn(const QString &servidor, uid_t uid, gid_t gid, mode_t carpeta, mode_t archivos) {
    dueno(servidor, uid, gid, carpeta);
    for (const QString &archivo : QDir(servidor).entryList(QDir::Files | QDir::Hidden))
        dueno(servidor + '/' + archivo, uid, gid, archivos);
}

void servidorDe(const TestInstallation &inst, uid_t uid, gid_t gid, mode_t carpeta, mode_t archivos) {
    servidorEn(inst.servidor(), uid, gid, carpeta, archivos);
}

// The lines the administrator runs, as the text gives them, with the group the advice makes named
// as this test's own: the machine's "tramvale", if it has one, is none of the test's business.
QStringList ordenesDe(const QString &texto, const QString &compartido) {
    static const QRegularExpression grupo(QStringLiteral("\\btramvale\\b"));
    QStringList ordenes;
    for (const QString &linea : texto.split(QStringLiteral("\r\n"))) {
        if (!linea.startsWith(QStringLiteral("sudo "))) continue;
        QString orden = linea.mid(5);
        if (const qsizetype comentario = orden.indexOf(QStringLiteral("   #")); comentario >= 0)
            orden.truncate(comentario);
        ordenes << orden.replace(grupo, compartido);
    }
    return ordenes;
}

QString certificado() {
    return QCoreApplication::applicationDirPath() + "/../certificado";
}

QString autorizador() {
    return QCoreApplication::applicationDirPath() + "/../autorizador_cae";
}

struct Escena {
    const TestInstallation &inst;
    const EntradaDeCuentas &ana, &luis, &tienda, &nadie;
    // Ana's own program folder, beside the installation's one that Luis starts.
    const QString &programaDeAna;
};

struct Fila {
    const char *nombre;
    std::function<void(const Escena &)> preparar;
    // Luis was put in the shop's group after his session began.
    bool grupoDespuesDeEntrar;
    int estilo;
    // What the text holds: the folder's group by name and the lines that mend it.
    std::function<QStringList(const Escena &)> dice;
};

TEST(CarpetaVedada, EachWayAClerkIsKeptOutIsToldWithTheGroupAndTheLinesThatLetBothClerksIn) {
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may make accounts and run a copy as one of them";
    if (!QFileInfo::exists(certificado()) || !QFileInfo::exists(autorizador()))
        GTEST_SKIP() << "the tools are not built";
    const QString luego = QStringLiteral("   # luego %1 cierra la sesión y vuelve a entrar");
    const auto compartido = [&](const Escena &e) {
        return QStringList{
            "\r\nsudo groupadd -f tramvale\r\n",
            "\r\nsudo usermod -aG tramvale " + e.ana.nombre() + luego.arg(e.ana.nombre()) + "\r\n",
            "\r\nsudo usermod -aG tramvale " + e.luis.nombre() + luego.arg(e.luis.nombre()) + "\r\n",
            "\r\nsudo chgrp -R tramvale '" + e.inst.servidor() + "'\r\n",
            "\r\nsudo chmod -R g+rw '" + e.inst.servidor() + "'\r\n",
            "\r\nsudo chmod g+rwxs '" + e.inst.servidor() + "'"};
    };
    const Fila filas[] = {
        {"2770 in the shop's group, the clerk not in it",
         [](const Escena &e) { servidorDe(e.inst, 0, e.tienda.gid(), 02770, 0660); }, false, 36,
         [&](const Escena &e) {
             return QStringList{"* Este usuario no tiene permiso para entrar en la carpeta " +
                                    e.inst.servidor() + " (es de la cuenta root y del grupo " +
                                    e.tienda.nombre() + ", con permisos rwxrws---) y este usuario, " +
                                    e.luis.nombre() + ", no pertenece al grupo " + e.tienda.nombre() + ".",
                                "\r\n\r\nEl administrador lo corrige con:\r\nsudo usermod -aG " +
                                    e.tienda.nombre() + " " + e.luis.nombre() + luego.arg(e.luis.nombre()) +
                                    "\r\n\r\n"};
         }},
        {"2770 in the shop's group, the clerk put in it after logging in",
         [](const Escena &e) { servidorDe(e.inst, 0, e.tienda.gid(), 02770, 0660); }, true, 36,
         [](const Escena &e) {
             return QStringList{
                 "y la sesión de " + e.luis.nombre() + " empezó antes de que entrara al grupo " +
                     e.tienda.nombre() + ": debe cerrar la sesión y volver a entrar.",
                 "\r\nEl administrador lo corrige con:\r\n# " + e.luis.nombre() + " ya está en el grupo " +
                     e.tienda.nombre() + ": cierra la sesión y vuelve a entrar\r\n"};
         }},
        {"0770 in another clerk's own group",
         [](const Escena &e) { servidorDe(e.inst, e.ana.uid(), e.ana.gid(), 0770, 0660); }, false, 36,
         [&](const Escena &e) {
             return QStringList{"(es de la cuenta " + e.ana.nombre() + " y del grupo " + e.ana.nombre() +
                                    ", con permisos rwxrwx---)",
                                "\r\n\r\nLa carpeta " + e.inst.servidor() + " es del grupo " +
                                    e.ana.nombre() +
                                    ", que no sirve para compartirla: es el grupo propio de la cuenta " +
                                    e.ana.nombre() + ".\r\n\r\nEl administrador lo corrige con:\r\n"} +
                    compartido(e);
         }},
        {"0775 in another clerk's own group",
         [](const Escena &e) { servidorDe(e.inst, e.ana.uid(), e.ana.gid(), 0775, 0660); }, false, 16,
         [&](const Escena &e) {
             return QStringList{"La carpeta " + e.inst.servidor() + " es del grupo " + e.ana.nombre() +
                                ", que no sirve para compartirla: es el grupo propio de la cuenta " +
                                e.ana.nombre() + "."} +
                    compartido(e);
         }},
        {"root:root 0777 with another clerk's file",
         [](const Escena &e) {
             servidorDe(e.inst, 0, 0, 0777, 0666);
             dueno(e.inst.ssMdb(), e.ana.uid(), e.ana.gid(), 0644);
         },
         false, 16,
         [&](const Escena &e) {
             return QStringList{
                        "el archivo " + e.inst.ssMdb() + " (es de la cuenta " + e.ana.nombre(),
                        "La carpeta " + e.inst.servidor() +
                            " es del grupo root, que no sirve para compartirla: es el grupo propio de "
                            "la cuenta root."} +
                    compartido(e);
         }},
        {"an ancestor folder the clerk may not cross",
         [](const Escena &e) {
             const QString cerrada = e.inst.raiz() + "/cerrada";
             ASSERT_TRUE(QDir().mkpath(cerrada));
             ASSERT_TRUE(QDir().rename(e.inst.servidor(), cerrada + "/servidor"));
             dueno(cerrada, 0, 0, 0700);
             servidorEn(cerrada + "/servidor", 0, e.tienda.gid(), 02770, 0660);
             for (const QString &programa : {e.inst.programa(), e.programaDeAna})
                 platform::IniStore::write(programa + "/Bases.ini", "SERVIDOR", "RUTA_DB",
                                           cerrada + "/servidor");
         },
         true, 64,
         [](const Escena &e) {
             return QStringList{
                 "Este usuario no tiene permiso para entrar en la carpeta " + e.inst.raiz() +
                     "/cerrada (es de la cuenta root y del grupo root, con permisos rwx------), "
                     "que contiene a la carpeta " +
                     e.inst.raiz() + "/cerrada/servidor.",
                 "El administrador lo corrige con:\r\nsudo chmod o+x '" + e.inst.raiz() + "/cerrada'"};
         }},
        {"0777 in a group nobody is in, with another clerk's file",
         [](const Escena &e) {
             servidorDe(e.inst, 0, e.nadie.gid(), 0777, 0666);
             dueno(e.inst.ssMdb(), e.ana.uid(), e.ana.gid(), 0644);
         },
         false, 16,
         [&](const Escena &e) {
             return QStringList{"La carpeta " + e.inst.servidor() + " es del grupo " + e.nadie.nombre() +
                                ", que no sirve para compartirla: no está en él ningún usuario."} +
                    compartido(e);
         }},
    };
    for (const Fila &fila : filas) {
        SCOPED_TRACE(fila.nombre);
        const EntradaDeCuentas ana(EntradaDeCuentas::CuentaConGrupoPropio,
                                   testsupport::NombrePropio("tvana"));
        const EntradaDeCuentas luis(EntradaDeCuentas::CuentaConGrupoPropio,
                                    testsupport::NombrePropio("tvluis"));
        const EntradaDeCuentas tienda(EntradaDeCuentas::GrupoSolo, testsupport::NombrePropio("tvtienda"));
        const EntradaDeCuentas nadie(EntradaDeCuentas::GrupoSolo, testsupport::NombrePropio("tvnadie"));
        const EntradaDeCuentas propio(EntradaDeCuentas::GrupoSolo, testsupport::NombrePropio("tvcomun"));
        ASSERT_TRUE(ana.hecha() && luis.hecha() && tienda.hecha() && nadie.hecha() && propio.hecha());
        ASSERT_EQ(QProcess::execute("usermod", {"-aG", tienda.nombre(), ana.nombre()}), 0);
        TestInstallation inst(TestInstallation::Demo);
        ASSERT_EQ(::chmod(QFile::encodeName(inst.raiz()).constData(), 0755), 0);
        const QString programaDeAna = inst.raiz() + "/programa-ana";
        ASSERT_EQ(QProcess::execute("cp", {"-a", inst.programa(), programaDeAna}), 0);
        const Escena escena{inst, ana, luis, tienda, nadie, programaDeAna};
        fila.preparar(escena);
        const Cuenta antes = luis.sesion(inst.raiz() + "/casa-luis");
        if (fila.grupoDespuesDeEntrar) {
            ASSERT_EQ(QProcess::execute("usermod", {"-aG", tienda.nombre(), luis.nombre()}), 0);
        }

        const Resultado r =
            testsupport::ArrancarComoCuenta(kArranque, antes, inst.programa(), {platform::MsgAnswer::No});
        EXPECT_EQ(r.codigo, 1);
        ASSERT_EQ(r.cajas.size(), 1u) << r.ultimoTexto().toStdString();
        const testsupport::Caja &caja = r.cajas.front();
        EXPECT_EQ(caja.estilo, fila.estilo);
        const QStringList partes = fila.dice(escena);
        for (const QString &parte : partes)
            EXPECT_TRUE(caja.texto.contains(parte))
                << parte.toStdString() << "\n in: " << caja.texto.toStdString();
        EXPECT_FALSE(caja.texto.contains("usermod -aG tramvale root")) << "root needs no group";
        if (fila.estilo == 36) {
            EXPECT_TRUE(caja.texto.startsWith("No se pudo establecer la conexión con el servidor. " +
                                              inst.ssMdb() + "\r\n\r\n Posible causas:\r\n\r\n* "));
            EXPECT_TRUE(caja.texto.endsWith("\r\n\r\n¿Desea ubicar la carpeta de Vorn?"));
        }
        if (fila.estilo == 64) {
            // The folder the clerk may not cross is the cause; the network is none of it.
            EXPECT_TRUE(caja.texto.startsWith(partes.front() + "\r\n\r\n")) << caja.texto.toStdString();
            EXPECT_TRUE(caja.texto.contains(
                ".\r\n\r\nNo se puede establecer la conexión con la ruta especificada como servidor. "
                "Controle "
                "que la red esté funcionando correctamente y vuelva a ingresar al sistema.\r\nSe intenta "
                "acceder a la carpeta " +
                inst.raiz() + "/cerrada/servidor\r\nPero la misma no existe o no es accesible\r\n"))
                << caja.texto.toStdString();
        }
        testsupport::CapturarMensaje(
            caja.texto, caja.estilo,
            "vedada_" + QString::fromUtf8(fila.nombre).replace(QRegularExpression("[^A-Za-z0-9]+"), "_"));

        // The tools that open the database without a window: the same cause and lines, no question.
        for (const auto &[herramienta, argumentos] :
             {std::pair{certificado(),
                        QStringList{inst.programa(), "iibb", "1", "--pdf", antes.casa + "/c.pdf"}},
              std::pair{autorizador(), QStringList{inst.programa(), "--una-vez"}}}) {
            SCOPED_TRACE(herramienta.toStdString());
            const testsupport::SalidaDeCuenta salida =
                testsupport::correrProgramaComoCuenta(herramienta, argumentos, antes);
            EXPECT_EQ(salida.codigo, 1) << salida.errores.toStdString();
            const QString errores = QString(salida.errores).replace("\n", "\r\n");
            for (const QString &parte : partes) {
                // The question's own bullet and its line ends are the box's.
                const QString causa = QString(parte).remove(QRegularExpression("^\\* |\\r\\n\\r\\n$"));
                EXPECT_TRUE(errores.contains(causa))
                    << causa.toStdString() << "\n in: " << errores.toStdString();
            }
            EXPECT_FALSE(errores.contains(QStringLiteral("¿"))) << errores.toStdString();
            EXPECT_FALSE(errores.contains(QStringLiteral("no existe"))) << errores.toStdString();
        }

        // The administrator runs the lines; each clerk logs in again.
        for (const QString &orden : ordenesDe(caja.texto, propio.nombre()))
            EXPECT_EQ(QProcess::execute("/bin/sh", {"-c", orden}), 0) << orden.toStdString();
        for (const auto &[cuenta, programa, casa] :
             {std::tuple{&luis, inst.programa(), QStringLiteral("/casa-luis-de-nuevo")},
              std::tuple{&ana, programaDeAna, QStringLiteral("/casa-ana")}}) {
            SCOPED_TRACE(cuenta->nombre().toStdString());
            const Resultado despues =
                testsupport::ArrancarComoCuenta(kArranque, cuenta->sesion(inst.raiz() + casa), programa);
            EXPECT_EQ(despues.codigo, std::nullopt) << despues.ultimoTexto().toStdString();
            for (const testsupport::Caja &c : despues.cajas) ADD_FAILURE() << c.texto.toStdString();
        }
    }
}

// A folder everyone writes, in a group neither clerk is in: each clerk is told that its group serves
// no one and how to give the folder one of its own; meanwhile what the program makes there lets
// everyone write, so the second clerk works on the files the first one made. Then the administrator
// runs the lines the first clerk was told, which name only that clerk: the log that clerk's program
// makes anew still lets everyone write, and the second clerk, not in the new group, starts and works
// and is told, once, that lack of the folder, another than the one it was told first.
TEST(CarpetaVedada, InAFolderEveryoneWritesOfAGroupNobodyIsInBothClerksWorkBeforeAndAfterTheAdvice) {
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may make accounts and run a copy as one of them";
    const EntradaDeCuentas ana(EntradaDeCuentas::CuentaConGrupoPropio, testsupport::NombrePropio("tvana"));
    const EntradaDeCuentas luis(EntradaDeCuentas::CuentaConGrupoPropio, testsupport::NombrePropio("tvluis"));
    const EntradaDeCuentas nadie(EntradaDeCuentas::GrupoSolo, testsupport::NombrePropio("tvnadie"));
    const EntradaDeCuentas propio(EntradaDeCuentas::GrupoSolo, testsupport::NombrePropio("tvcomun"));
    ASSERT_TRUE(ana.hecha() && luis.hecha() && nadie.hecha() && propio.hecha());
    TestInstallation inst(TestInstallation::Demo);
    ASSERT_EQ(::chmod(QFile::encodeName(inst.raiz()).constData(), 0755), 0);
    const QString programaDeAna = inst.raiz() + "/programa-ana";
    ASSERT_EQ(QProcess::execute("cp", {"-a", inst.programa(), programaDeAna}), 0);
    servidorDe(inst, 0, nadie.gid(), 0777, 0666);
    QFile::remove(inst.servidor() + "/log.cri");
    QString alPrimero;
    for (const auto &[cuenta, programa] :
         {std::pair{&ana, programaDeAna}, std::pair{&luis, inst.programa()}}) {
        SCOPED_TRACE(cuenta->nombre().toStdString());
        const Resultado r = testsupport::ArrancarComoCuenta(
            kArranque, cuenta->sesion(inst.raiz() + "/casa-" + cuenta->nombre()), programa);
        EXPECT_EQ(r.codigo, std::nullopt) << r.ultimoTexto().toStdString();
        ASSERT_EQ(r.cajas.size(), 1u) << r.ultimoTexto().toStdString();
        const testsupport::Caja &caja = r.cajas.front();
        EXPECT_EQ(caja.estilo, platform::MsgStyle::Exclamation);
        for (const QString &parte :
             {"La carpeta de la base de datos " + inst.servidor() +
                  " deja escribir a todos, pero su grupo, " + nadie.nombre() +
                  ", no es uno que compartan los usuarios que trabajan en ella",
              QStringLiteral("Este programa deja que todos escriban los suyos y sigue trabajando."),
              "\r\nsudo usermod -aG tramvale " + ana.nombre() + "   # luego ",
              "\r\nsudo usermod -aG tramvale " + cuenta->nombre() + "   # luego ",
              QStringLiteral("\r\n# y lo mismo con cada otro usuario que trabaje en la carpeta: sudo usermod "
                             "-aG tramvale USUARIO\r\n"),
              "\r\nsudo chgrp -R tramvale '" + inst.servidor() + "'\r\n"})
            EXPECT_TRUE(caja.texto.contains(parte))
                << parte.toStdString() << "\n in: " << caja.texto.toStdString();
        testsupport::CapturarMensaje(caja.texto, caja.estilo, "compartida_" + cuenta->nombre().left(6));
        if (alPrimero.isEmpty()) alPrimero = caja.texto;
    }

    // The first clerk's lines, as written: Luis, who had no file there then, is not among them.
    EXPECT_FALSE(alPrimero.contains("usermod -aG tramvale " + luis.nombre())) << alPrimero.toStdString();
    for (const QString &orden : ordenesDe(alPrimero, propio.nombre()))
        EXPECT_EQ(QProcess::execute("/bin/sh", {"-c", orden}), 0) << orden.toStdString();
    const QString log = inst.servidor() + "/log.cri";
    ASSERT_TRUE(QFile::remove(log));
    const Resultado deAna = testsupport::ArrancarComoCuenta(
        kArranque, ana.sesion(inst.raiz() + "/casa-ana-de-nuevo"), programaDeAna);
    EXPECT_EQ(deAna.codigo, std::nullopt) << deAna.ultimoTexto().toStdString();
    for (const testsupport::Caja &c : deAna.cajas) ADD_FAILURE() << c.texto.toStdString();
    struct stat hecho {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &hecho), 0);
    EXPECT_EQ(hecho.st_uid, ana.uid());
    EXPECT_EQ(hecho.st_mode & 0666, 0666u) << std::oct << hecho.st_mode;

    // Luis, a new login still outside the folder's group: told of that once, then only in the log.
    for (const char *vez : {"primera", "segunda"}) {
        SCOPED_TRACE(vez);
        const Resultado deLuis = testsupport::ArrancarComoCuenta(
            kArranque, luis.sesion(inst.raiz() + "/casa-luis-" + vez), inst.programa());
        EXPECT_EQ(deLuis.codigo, std::nullopt) << deLuis.ultimoTexto().toStdString();
        if (std::string(vez) == "segunda") {
            for (const testsupport::Caja &c : deLuis.cajas) ADD_FAILURE() << c.texto.toStdString();
            continue;
        }
        ASSERT_EQ(deLuis.cajas.size(), 1u) << deLuis.ultimoTexto().toStdString();
        const QString &texto = deLuis.cajas.front().texto;
        for (const QString &parte : {"deja escribir a todos, pero este usuario, " + luis.nombre() +
                                         ", no está en su grupo, " + propio.nombre(),
                                     "\r\nsudo usermod -aG " + propio.nombre() + " " + luis.nombre()})
            EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n in: " << texto.toStdString();
    }
}

}  // namespace
