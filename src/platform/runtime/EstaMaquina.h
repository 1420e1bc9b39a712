#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Which machine this is, and whether a process a file names still runs. Terminals that share a
// folder may carry one host name (a cloned disk, a default name): a machine is its systemd machine
// id instead, and a process is its pid with the boot it ran in and the moment it started, so a pid
// the system gave again to a later process is not taken for the one that wrote the file.
namespace platform::EstaMaquina {

// This machine: a keyed hash of /etc/machine-id (16 hex digits; the id itself is meant to stay
// private), empty when the system has none.
QString id();
// This boot of the machine (12 hex digits), empty when it cannot be read.
QString arranque();
// When the process `pid` started, in clock ticks since the boot; empty when it cannot be read.
QString inicio(qint64 pid);

struct Proceso {
    QString maquina;
    QString arranque;
    qint64 pid = 0;
    QString inicio;
    // When what names the process was last written, in ms since the epoch; 0 when not known.
    qint64 escrito = 0;
};
Proceso esteProceso();

// When this boot began, in ms since the epoch by the clock now in force.
qint64 comienzoDelArranque();

// Whether `p` has certainly ended: a process of this machine from an earlier boot, or of this boot
// whose pid no process has now or has with another start time. One of another machine, of a
// machine not known, or whose start time cannot be read, may still run: never taken for ended.
// Terminals cloned from one disk image share the machine id and differ in their boot: one named
// with another boot that wrote after this boot began is such a terminal, not an earlier boot.
bool termino(const Proceso &p);

// Tests stand in for the files read of the system (/etc/machine-id, the boot id, /proc/<pid>/stat):
// `lector` fills `contenido` and gives 0, or gives the error the reading met (ENOENT, EACCES ...).
// An empty function gives the system back.
using Lector = std::function<int(const QString &ruta, QByteArray &contenido)>;
void setReaderForTests(Lector lector);
// The system's own reading, for a test reader that changes one file only.
int leerDelSistema(const QString &ruta, QByteArray &contenido);

}  // namespace platform::EstaMaquina
