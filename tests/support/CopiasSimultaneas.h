#pragma once

#include <QMap>
#include <QString>
#include <vector>

namespace testsupport {

// Runs `copias` copies of this test binary at once, each running the disabled test `prueba`
// ("Suite.DISABLED_Name") with `entorno` added to its environment. The copies wait in
// esperarSalidaComun() until all have started, so they really start together. Returns each copy's
// exit code (-1 when it crashed or did not end within two minutes).
std::vector<int> correrCopiasAlMismoTiempo(const QString &prueba, int copias,
                                           const QMap<QString, QString> &entorno = {});

// Called by a copy: waits for the common start signal (at most fifteen seconds).
void esperarSalidaComun();

}  // namespace testsupport
