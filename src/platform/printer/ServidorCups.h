#pragma once

#include "platform/runtime/ErrorState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The print server (CUPS) through its own client library: the queues it has, whether one takes
// jobs, and sending a PDF document as a job. Each request and its answer, with the name's lookup and
// the connection, waits at most the bound of a wait for the print server, whatever the server sends
// (ConexionCups::Espera).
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
// with the copies made by the server. The job is made held and waits for the server's confirmation
// of its document: inside a Lote it joins the lote and stays held; alone it is released at once and
// printed once the server confirmed the release. A server that did not hold it prints it as it came
// (pending, processing, completed); one that says it cancelled or aborted it, or gives a state not
// known, has it given up. The job's id; ColaRechazada when the server took nothing, or the job was
// given up on (it never prints); alone, LiberacionParcial when the server left its release
// unanswered and may print it.
int enviar(const QString &cola, const QString &titulo, const QByteArray &pdf, int copias);

// A release that failed midway: `liberados()` of the lote's `total()` jobs were released (they
// print), the rest were cancelled. `causa()` is why, as the clerk reads it. `incierta()`: the server
// got the release of the job it stopped at and never answered, nor said afterwards whether it holds
// it, so that job may print all the same: it is never cancelled while the server may have released
// it (Lote::salidas() tells each job's end).
class LiberacionParcial : public VbError {
public:
    LiberacionParcial(int liberados, int total, QString causa, bool incierta = false);
    int liberados() const { return m_liberados; }
    int total() const { return m_total; }
    const QString &causa() const { return m_causa; }
    bool incierta() const { return m_incierta; }

private:
    int m_liberados;
    int m_total;
    QString m_causa;
    bool m_incierta;
};

// What the clerk is told of a release the server got and never answered: `cual` ("la copia 2 de
// F/V A-0001-00000122") may print all the same; `causa` is what the server did instead of answering.
QString LiberacionSinContestar(const QString &cual, const QString &causa, bool varias = false);

// What became of a job of a lote, as far as the server told.
enum class Salida {
    Pendiente,  // held, neither released nor given up yet
    Impresa,    // released, or never held: it prints
    Detenida,   // released, and the server stopped it on its printer: it went to the printer
    Incierta,   // its release went unanswered and its state is not known: it may print
    Cancelada,  // given up: cancelled, or the server itself will not print it
};

// The jobs of one voucher (its copies, its pages): none prints until the server confirmed the
// document of every one of them. While a Lote lives on this thread, every enviar() joins it, held.
// liberar() releases them all; whatever the lote did not release is cancelled when it ends, so a
// job the program gave up on never prints, whatever the server does next. Only a job the server
// holds is released or cancelled: one whose release may have been carried out is never cancelled.
class Lote {
public:
    explicit Lote(QString descripcion);
    ~Lote();
    Lote(const Lote &) = delete;
    Lote &operator=(const Lote &) = delete;

    // Releases every job, and how many came out: once the server confirmed each release. A job
    // whose document the server did not confirm is never released: the lote is given up. A release
    // that fails cancels the rest and throws LiberacionParcial.
    int liberar();

    const QString &descripcion() const { return m_descripcion; }
    // Jobs joined so far.
    int trabajos() const { return int(m_trabajos.size()); }
    // What became of each job, in the order they joined.
    std::vector<Salida> salidas() const;

    // The lote in force on this thread, if any.
    static Lote *vigente();

    struct Trabajo {
        QByteArray servidor;
        QByteArray cola;
        QString titulo;
        int id = 0;
        bool confirmado = false;              // the server confirmed its whole document
        bool documentoIncierto = false;       // its whole document went and was left unanswered
        bool liberacionSinContestar = false;  // its release went and was left unanswered
        Salida salida = Salida::Pendiente;
    };
    // A job enviar() made: from the server's answer to its creation on, it is the lote's to release
    // or cancel.
    Trabajo &sumar(Trabajo trabajo);

private:
    // Gives the lote up at `trabajo`, which failed for `motivo` (left for the background to settle
    // when the server may have released it), cancelling the rest.
    [[noreturn]] void fallar(Trabajo &trabajo, const QString &motivo, bool incierta);
    // Cancels every job neither released nor cancelled.
    void cancelarRestantes();

    QString m_descripcion;
    std::vector<Trabajo> m_trabajos;
    Lote *m_anterior;
};

// Where what the print server did that the clerk does not see goes (a server that would not hold
// a job, a cancel refused because the job printed, jobs left by a program that ended): the
// activity log, which the layers above install; nowhere until then.
using Aviso = std::function<void(const QString &texto)>;
void establecerAviso(Aviso aviso);

// At start-up: cancels the held jobs that programs which ended left in the record of this program
// folder (another terminal's, or those of a program still running, are left alone). Only those the
// server still holds: one it released already waits for its printer, and its voucher may be marked.
void cancelarDejados();

// What the clerk must learn of jobs said to have failed, noticed since last asked, in any lote, in
// the background or by the start-up sweep: cancels the server refused because the job had printed
// already, and releases it left unanswered that it turned out to have carried out. The clerk's
// message for each; each is logged too.
QStringList tomarCancelacionesRechazadas();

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
