#pragma once

#include "support/OtraCuenta.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// A clerk whose program keeps databases open while another clerk works: a copy of the test binary
// run under that clerk's account opens them through the program's own driver and holds them.
namespace testsupport {

// The copy's side, the body of a disabled test of each binary that uses it: opens each database its
// environment names (making a missing one, with a table Marca (Quien TEXT(20)), as this account),
// adds a row to Marca when asked, and, when asked to hold them, says so and keeps them open until
// its standard input ends.
void AbrirBasesDelEntorno();

// Runs the disabled test `prueba` (which calls AbrirBasesDelEntorno) as `cuenta` on `bases`, adding
// a row to each when `escribir`: the copy once it holds them all open, null when it ended before.
std::unique_ptr<QProcess> RetenerBases(const QString &prueba, const Cuenta &cuenta, const QStringList &bases,
                                       bool escribir);

// The same copy run to its end, adding a row to each of `bases`: its exit code, 0 when every write
// was made.
int EscribirEnBases(const QString &prueba, const Cuenta &cuenta, const QStringList &bases);

// Lets a copy of RetenerBases close its databases and end: its exit code.
int Soltar(QProcess &copia);

}  // namespace testsupport
