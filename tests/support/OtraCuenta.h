#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// Another account of the machine: a copy of this test binary run under it, as a second clerk of a
// terminal starts the program. The tests run as root, where no permission bites; the copy runs
// where they do.
namespace testsupport {

struct Cuenta {
    uint uid = 0;
    uint gid = 0;        // its own group
    QList<uint> grupos;  // the groups it belongs to besides
    uint umask = 022;
    QString casa;  // its HOME, a folder it may write
};

// Whether this process may run a copy under another account: it runs as root and setpriv is there.
bool puedeActuarComoOtraCuenta();

// Runs the disabled test `prueba` ("Suite.DISABLED_Name") of this binary as `cuenta`, with
// `entorno` added to its environment; its exit code, -1 when it did not end normally within two
// minutes.
int correrComoCuenta(const QString &prueba, const Cuenta &cuenta, const QMap<QString, QString> &entorno = {});

// The same copy started and left running, for a clerk whose program stays open while another
// starts: its standard input is a pipe the test closes to let it end. Null when it could not start.
std::unique_ptr<QProcess> empezarComoCuenta(const QString &prueba, const Cuenta &cuenta,
                                            const QMap<QString, QString> &entorno = {});

// The exit code of a copy empezarComoCuenta started, once it ends (within two minutes); -1 when it
// did not end normally.
int esperarFin(QProcess &copia);

// Runs `programa` with `argumentos` as `cuenta`, as its shell would start it: its exit code (-1 when
// it did not end normally within two minutes) and what it wrote on its standard error.
struct SalidaDeCuenta {
    int codigo = -1;
    QString errores;
};
SalidaDeCuenta correrProgramaComoCuenta(const QString &programa, const QStringList &argumentos,
                                        const Cuenta &cuenta, const QMap<QString, QString> &entorno = {});

}  // namespace testsupport
