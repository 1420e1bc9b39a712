#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The record, in the program folder, of the held jobs each running program made and has not yet
// released or seen cancelled: one file per process, naming the machine (by its id, EstaMaquina),
// the process and when it started. A program that ended (closed, killed) leaves its file behind; the
// next start of the program in the same folder cancels what it lists. A process of another machine
// sharing the folder (whatever its host name), one still running or one whose start cannot be read,
// is never taken for ended: a pid the system gave again to a later process has another start time,
// and a machine started again another boot, whose records were all written before it began (one of
// another boot written since is a terminal cloned from the same disk). A record of an earlier
// version, naming the machine by its host name only, is never taken for this machine's. The folder
// is shared as the program folder's other files are (WriteAccess::makeSharedFolder).
namespace platform::printer::RegistroRetenidos {

struct Retenido {
    QByteArray servidor;  // as the library names it
    QByteArray cola;
    int trabajo = 0;
    QString titulo;
};

// A held job this process made (false when its record could not be written, with the clerk's
// words for why in `falla`), and one that no longer waits (released, or its cancel answered).
bool anotar(const Retenido &retenido, QString *falla = nullptr);
void quitar(const QByteArray &servidor, int trabajo);

struct Dejado {
    QString archivo;
    std::vector<Retenido> trabajos;
};
// The records of the program folder that processes of this machine left when they ended. A line
// that names no job whole is passed over and logged; the record's other jobs are still given. The
// temporary files of records whose write such a process never finished are removed.
std::vector<Dejado> dejados();
// Drops a record read with dejados(), once its jobs are cancelled or taken over by this process.
void olvidar(const Dejado &dejado);

// The folder of the records in the program folder.
QString carpeta();

}  // namespace platform::printer::RegistroRetenidos
