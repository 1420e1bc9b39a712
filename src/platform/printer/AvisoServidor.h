#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the print server did that the clerk does not see at once: the lines for the activity log,
// and the cancels the server refused because the job had printed, kept until the caller takes them
// to tell the clerk. Either may come from the thread that sends kept cancels in the background.
namespace platform::printer::AvisoServidor {

using Aviso = std::function<void(const QString &texto)>;
void establecer(Aviso aviso);

// A line for the log, said later on the program's main thread, from whichever thread it comes.
void decir(const QString &texto);
// The program is going: a line said from another thread from now on goes to standard error, never
// to an application that may be being destroyed.
void cerrar();

// A cancel the server refused because the job had printed: logged, and kept for tomarRechazadas().
void rechazada(const QString &mensaje);
QStringList tomarRechazadas();

}  // namespace platform::printer::AvisoServidor
