#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

// The private print server scripts/test starts (scripts/cups): queues of a test's own, made and
// changed with the server's own tools, and the jobs each took, read back from the server. Queues
// made here are deleted at the end. The server is shared by the tests that run at once: a queue's
// name is the test's own (NombrePropio).
class ServidorCupsPrueba {
public:
    ServidorCupsPrueba() = default;
    ~ServidorCupsPrueba();
    ServidorCupsPrueba(const ServidorCupsPrueba &) = delete;
    ServidorCupsPrueba &operator=(const ServidorCupsPrueba &) = delete;

    // Whether scripts/test started the server (TRAMVALE_TEST_CUPS_DIR and CUPS_SERVER set).
    static bool disponible();

    // A queue that takes jobs and prints each into a file of its own (what it printed last).
    bool crearCola(const QString &cola);
    bool rechazar(const QString &cola, const QString &motivo);
    bool detener(const QString &cola, const QString &motivo);
    bool borrar(const QString &cola);

    struct Trabajo {
        int id = 0;
        int copias = 0;
        QString nombre;
        QString archivo;  // the document the server keeps of the job
        // The bytes of the document the server took.
        QByteArray documento() const;
    };
    // Every job the queue was given since crearCola made it, finished or not, by id.
    QList<Trabajo> trabajos(const QString &cola) const;
    // What the queue printed of its last job, once it has none pending (waited for up to 30 s);
    // empty when it printed nothing.
    QByteArray impreso(const QString &cola) const;

private:
    // A failure's error output goes to the test's output, unless it may be expected (`avisar`).
    static bool orden(const QString &programa, const QStringList &argumentos, bool avisar = true);
    static QList<Trabajo> historia(const QString &cola);
    QStringList m_colas;
    // The server keeps the finished jobs of a deleted queue a while and lists them again under a new
    // queue of the same name (an earlier run's): the last id of those, by queue.
    QHash<QString, int> m_anteriores;
};

// A unix socket that stands for a print server that is down (nothing listens: every connection is
// refused) or silent (it takes connections and never answers). The library is pointed at it for the
// calling thread while it lives.
class ServidorCaido {
public:
    enum class Modo { Detenido, Mudo };
    explicit ServidorCaido(Modo modo);
    ~ServidorCaido();
    ServidorCaido(const ServidorCaido &) = delete;
    ServidorCaido &operator=(const ServidorCaido &) = delete;

    // The same server, as the library names it, goes down or silent.
    void pasarA(Modo modo);
    // The same server answers: its name leads to the private print server. False without one.
    bool responder();
    // How many connections it was asked for since it last went silent: it takes them and never
    // answers.
    int conexiones();

private:
    void cerrar();

    QByteArray m_ruta;
    int m_socket = -1;
    std::vector<int> m_tomadas;  // the connections it took, open until it goes
};

}  // namespace testsupport
