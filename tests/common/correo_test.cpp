// Mail: what reaches the mail system, the one retry on a busy system, and the composer program's
// exit as the answer. No test starts the machine's mail composer.
#include "common/basVornCommonCorreo.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/mail/CorreoGrabador.h"
#include "platform/mail/CorreoXdg.h"
#include "platform/runtime/ErrorState.h"
#include "support/QtPrinters.h"
#include "support/RegistroDeEsperas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <QDir>
#include <QFile>
#include <csignal>

namespace {

using platform::mail::CorreoGrabador;
using platform::mail::CorreoXdg;

// Sends with a fixed subject and a two-line text, so a test varies only the recipient and the
// attachment list, whose entries are separated by ";;".
bool Enviar(QString adjuntos, QString destinatario = "ventas@ejemplo.com.ar") {
    QString asunto = "Factura A 0001-00000012";
    QString texto = "Adjuntamos la factura.\nSaludos";
    return basVornCommon::EnviarCorreoMAPI(destinatario, asunto, texto, adjuntos);
}

// A failed ASSERT returns from this helper only: the test is marked as failed, but its body goes
// on. The file is closed when f goes out of scope, so the content is written by the time the
// caller uses it.
void Crear(const QString &ruta, const QByteArray &contenido = "x") {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

TEST(Correo, TheMessageAndItsAttachments) {
    testsupport::TempDir dir;
    Crear(dir.file("Factura.pdf"));
    Crear(dir.file("Remito.pdf"));
    // Neither this object nor the recorder below is passed to the call. They take effect by
    // existing, so both must be alive while Enviar runs.
    platform::ScriptedDialogService dialogos;
    CorreoGrabador correo;
    ASSERT_TRUE(Enviar(dir.file("Factura.pdf") + ";;" + dir.file("Remito.pdf")));
    // An ASSERT, because the next line takes the first element.
    ASSERT_EQ(correo.Enviados().size(), 1u);
    const auto &m = correo.Enviados()[0];
    EXPECT_EQ(m.destinatario, "ventas@ejemplo.com.ar");
    EXPECT_EQ(m.asunto, "Factura A 0001-00000012");
    EXPECT_EQ(m.texto, "Adjuntamos la factura.\nSaludos");
    ASSERT_EQ(m.adjuntos.size(), 2u);
    EXPECT_EQ(m.adjuntos[0].indice, 0);
    EXPECT_EQ(m.adjuntos[0].nombre, "Factura.pdf");
    EXPECT_EQ(m.adjuntos[0].ruta, dir.file("Factura.pdf"));
    EXPECT_EQ(m.adjuntos[1].indice, 1);
    EXPECT_EQ(m.adjuntos[1].nombre, "Remito.pdf");
    for (const auto &a : m.adjuntos) {
        EXPECT_EQ(a.posicion, 0);
        EXPECT_EQ(a.tipo, 0);
    }
    EXPECT_EQ(correo.Pasos(), QStringList({"IniciarSesion", "Resolver", "Enviar", "CerrarSesion"}));
    EXPECT_TRUE(dialogos.shown().empty());
}

// One missing file or a stray ";;" no longer fails the whole message: the files that exist go, in
// list order and numbered from 0, and the missing ones are named once the message is handed over.
TEST(Correo, EmptyEntriesAreSkippedAndMissingFilesLeftOutAndNamed) {
    testsupport::TempDir dir;
    Crear(dir.file("Factura.pdf"));
    Crear(dir.file("Remito.pdf"));
    // A directory exists under its path but is no file to attach, so it must be reported like a
    // missing one.
    QDir().mkpath(dir.file("Carpeta"));
    const QString f = dir.file("Factura.pdf"), r = dir.file("Remito.pdf"), no = dir.file("NoEsta.pdf"),
                  carpeta = dir.file("Carpeta");
    struct Caso {
        QString lista;
        QStringList nombres;
        QStringList faltan;
    };
    // In the second list the empty entries and the one of blanks alone are dropped, which leaves
    // Factura.pdf as number 0 and Remito.pdf as number 1. In the fourth nothing can be attached,
    // yet the message still goes.
    const Caso casos[] = {
        {f + ";;", {"Factura.pdf"}, {}},
        {";;" + f + ";;;;  ;;" + r + ";;", {"Factura.pdf", "Remito.pdf"}, {}},
        {f + ";;" + no + ";;" + r, {"Factura.pdf", "Remito.pdf"}, {no}},
        {no + ";;" + carpeta, {}, {no, carpeta}},
        {"   ", {}, {}},
        {";;", {}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.lista.toStdString());
        // New for each list, so that dialogs and messages of an earlier case are not counted
        // again.
        platform::ScriptedDialogService dialogos;
        CorreoGrabador correo;
        ASSERT_TRUE(Enviar(caso.lista));
        ASSERT_EQ(correo.Enviados().size(), 1u);
        QStringList nombres;
        for (const auto &a : correo.Enviados()[0].adjuntos) {
            // The names gathered so far equal the number this attachment must carry: 0 for the
            // first, 1 for the second.
            EXPECT_EQ(a.indice, nombres.size());
            EXPECT_EQ(a.ruta, dir.file(a.nombre));
            nombres << a.nombre;
        }
        EXPECT_EQ(nombres, caso.nombres);
        if (caso.faltan.isEmpty()) {
            EXPECT_TRUE(dialogos.shown().empty());
            continue;
        }
        // One dialog names all the missing files, one to a line and in list order.
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text,
                  "No se adjuntaron estos archivos porque no existen:\r\n" + caso.faltan.join("\r\n"));
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    }
}

TEST(Correo, OneMoreAttemptOnlyWhenTheSystemWasBusy) {
    // The expected steps cover both attempts together, and the last field tells whether the mail
    // session is still open when the call returns.
    struct Caso {
        const char *nombre;
        const char *paso;
        long numero;
        int veces;
        bool resultado;
        QStringList pasos;
        bool sesionAbierta;
    };
    const QStringList completo{"IniciarSesion", "Resolver", "Enviar", "CerrarSesion"};
    // Busy once: the first attempt stops at Enviar, closes its session, and a whole second attempt
    // follows, eight steps in all. Busy twice: the session is closed before the retry, but the
    // second failure ends the call with the session open. Error 32002 gets no second attempt.
    const Caso casos[] = {
        {"busy once", "Enviar", 32050, 1, true,
         QStringList{"IniciarSesion", "Resolver", "Enviar", "CerrarSesion"} + completo, false},
        {"busy twice", "Resolver", 32050, 2, false,
         QStringList{"IniciarSesion", "Resolver", "CerrarSesion", "IniciarSesion", "Resolver"}, true},
        {"resolving fails", "Resolver", 32002, 1, false, QStringList{"IniciarSesion", "Resolver"}, true},
        {"sending fails", "Enviar", 32002, 1, false, QStringList{"IniciarSesion", "Resolver", "Enviar"},
         true},
    };
    for (const Caso &caso : casos) {
        // A failed case leaves its error number behind, which would spoil the check for 0 in a
        // later case that succeeds.
        platform::ErrorState::clear();
        CorreoGrabador correo;
        // Makes the named step fail with this number for the given count of times, after which it
        // works again.
        correo.Fallar(caso.paso, caso.numero, caso.veces);
        EXPECT_EQ(Enviar(""), caso.resultado) << caso.nombre;
        EXPECT_EQ(correo.Pasos(), caso.pasos) << caso.nombre;
        EXPECT_EQ(correo.SesionAbierta(), caso.sesionAbierta) << caso.nombre;
        EXPECT_EQ(correo.Enviados().size(), caso.resultado ? 1u : 0u) << caso.nombre;
        EXPECT_EQ(platform::ErrorState::number(), caso.resultado ? 0 : caso.numero) << caso.nombre;
    }
}

// A stand-in for the composer program that keeps its arguments and ends with the given code.
class Compositor : public ::testing::Test {
protected:
    // The script writes each argument on its own line and exits with the code. QString::arg fills
    // only the numbered places, so the shell's %s stays as it is. The code is part of the file
    // name, which lets several scripts share the directory, but they all overwrite the same
    // "argumentos" file.
    QString Programa(int codigo) {
        const QString ruta = dir.file(QString("compositor%1").arg(codigo));
        Crear(ruta, QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n")
                        .arg(dir.file("argumentos"))
                        .arg(codigo)
                        .toUtf8());
        // A newly written file is not executable, and the script could not be started without
        // this.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ruta;
    }
    // The text ends in a line break, so the split leaves an empty last piece that is removed. An
    // argument that itself holds a line break comes back as several entries, and a script that
    // never ran gives an empty list.
    QStringList Argumentos() {
        QFile f(dir.file("argumentos"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lineas = QString::fromUtf8(f.readAll()).split('\n');
        lineas.removeLast();
        return lineas;
    }
    testsupport::TempDir dir;
};

// A composer that stays open while the user writes, found as xdg-email on the PATH: mail comes
// back at once, and the composer is left running with the message.
TEST_F(Compositor, AComposerThatNeverEndsDoesNotHoldTheWindow) {
    // The shell writes its own process id and then becomes sleep through exec, which keeps that
    // id. The number in the file is thus the process to look for and to end.
    Crear(dir.file("xdg-email"), QString("#!/bin/sh\necho $$ > '%1'\nprintf '%s\\n' \"$@\" > '%2'\n"
                                         "exec sleep 600\n")
                                     .arg(dir.file("pid"), dir.file("argumentos"))
                                     .toUtf8());
    QFile::setPermissions(dir.file("xdg-email"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The test's directory goes first so that its xdg-email is found before an installed one. The
    // rest of the PATH stays because the script needs sleep.
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + path);
    platform::mail::setCorreo(nullptr);  // the machine's composer
    const testsupport::RegistroDeEsperas vigilancia(platform::db::BoundedWait::Kind::MailComposer);
    const bool entregado = Enviar("");
    // Put back before the first check, since a failing ASSERT would leave the test with the PATH
    // still changed.
    qputenv("PATH", path);
    EXPECT_TRUE(entregado);
    // It was watched for less than a second, and let go at the end of the watch.
    const auto vigilado = vigilancia.esperas();
    ASSERT_EQ(vigilado.size(), 1u);
    EXPECT_EQ(vigilado[0].ending, platform::db::BoundedWait::Ending::Deadline);
    EXPECT_LT(vigilado[0].grantedMs, 1000);
    vigilancia.comprobar();
    QFile archivoPid(dir.file("pid"));
    ASSERT_TRUE(archivoPid.open(QIODevice::ReadOnly));
    const pid_t pid = QString::fromLatin1(archivoPid.readAll()).trimmed().toInt();
    // Unreadable text turns into 0, and kill with 0 would signal the test's own process group.
    ASSERT_GT(pid, 1);
    // Signal 0 delivers nothing and only tells whether the process exists. The kill after it ends
    // a sleep that would otherwise last ten minutes.
    EXPECT_EQ(::kill(pid, 0), 0) << "the composer is left open";
    ::kill(pid, SIGKILL);
    EXPECT_EQ(Argumentos().last(), "mailto:ventas@ejemplo.com.ar");
}

TEST_F(Compositor, TheComposerGetsTheMessageAndItsExitIsTheAnswer) {
    Crear(dir.file("Remito.pdf"));
    CorreoXdg ok(Programa(0));
    // The mail system works through this pointer to a local object, so the object must outlive its
    // use, and the pointer is set back to null at the end of the test.
    platform::mail::setCorreo(&ok);
    EXPECT_TRUE(Enviar(dir.file("Remito.pdf")));
    // The body is one argument, but its line break makes Argumentos return it as two entries.
    EXPECT_EQ(Argumentos(), QStringList({"--utf8", "--subject", "Factura A 0001-00000012", "--body",
                                         "Adjuntamos la factura.", "Saludos", "--attach",
                                         dir.file("Remito.pdf"), "mailto:ventas@ejemplo.com.ar"}));

    // The "mailto:" prefix keeps the leading dash from being read as an option, and the percent
    // codes keep "?" and "&" from starting further fields.
    EXPECT_TRUE(Enviar("", "-x?attach=/etc/passwd&cc=otro"));
    EXPECT_EQ(Argumentos().back(), "mailto:-x%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Dotro")
        << "a recipient is neither an option nor extra fields";

    // Any exit code but 0 would do here: the composer ran and reported a failure. The next case
    // names a program that does not exist, which must also leave an error description.
    CorreoXdg falla(Programa(3));
    platform::mail::setCorreo(&falla);
    EXPECT_FALSE(Enviar(""));
    CorreoXdg ausente(dir.file("no-existe"));
    platform::mail::setCorreo(&ausente);
    EXPECT_FALSE(Enviar(""));
    EXPECT_FALSE(platform::ErrorState::description().isEmpty());
    platform::mail::setCorreo(nullptr);
}

}  // namespace
