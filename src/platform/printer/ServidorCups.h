#pragma once

#include "platform/runtime/ErrorState.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The print server (CUPS) through its own client library: the queues it has, whether one takes
// jobs, and sending a PDF document as a job. Every call waits at most the bound of a wait for the
// print server (db::BoundedWait).
namespace platform::printer::ServidorCups {

constexpr long kErrorImpresora = 482;

// A queue that did not take a job: nothing of it reached the server. The reason is the clerk's
// Spanish, with the server's own words where it gave them.
class ColaRechazada : public VbError {
public:
    ColaRechazada(QString cola, QString motivo);
    const QString &cola() const { return m_cola; }
    const QString &motivo() const { return m_motivo; }

private:
    QString m_cola;
    QString m_motivo;
};

struct Cola {
    QString nombre;
    bool aceptaTrabajos = true;
    bool detenida = false;
    QString mensaje;  // what the server says of its state ("sin papel"); empty when nothing
};

struct Listado {
    QString servidor;        // the server asked
    bool alcanzado = false;  // false: the server could not be reached or did not answer
    QString motivo;          // why, when not reached
    QList<Cola> colas;
    QString predeterminada;
};

Listado listar();

// Checks that the queue exists, takes jobs and is not stopped, then sends the document as one job
// with the copies made by the server. The job's id; ColaRechazada when the server took nothing.
int enviar(const QString &cola, const QString &titulo, const QByteArray &pdf, int copias);

// While it lives, this thread's calls of the print library reach no server and fail at once. Qt's
// printer objects ask the server for its default queue with no bound; one that only draws pages
// (the preview's) is made under it, so a silent server never holds a window.
class SinServidor {
public:
    SinServidor();
    ~SinServidor();
    SinServidor(const SinServidor &) = delete;
    SinServidor &operator=(const SinServidor &) = delete;

private:
    QByteArray m_servidor;
};

}  // namespace platform::printer::ServidorCups
