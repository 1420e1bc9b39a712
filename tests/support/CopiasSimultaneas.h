#pragma once

#include <QMap>
#include <QString>
#include <vector>

namespace testsupport {

// Runs `copias` copies of this test binary at once, each running the disabled test `prueba`
// ("Suite.DISABLED_Name") with `entorno` added to its environment and its own number. The copies wait in
// esperarSalidaComun() until all have started, so they really start together. Returns each copy's
// exit code (-1 when it crashed or did not end within two minutes).
std::vector<int> correrCopiasAlMismoTiempo(const QString &prueba, int copias,
                                           const QMap<QString, QString> &entorno = {});

// Called by a copy: waits for the common start signal (at most fifteen seconds).
void esperarSalidaComun();
// Called by a copy: its number, 1 to `copias` (0 in a program that is no copy).
int numeroDeCopia();

}  // namespace testsupport
