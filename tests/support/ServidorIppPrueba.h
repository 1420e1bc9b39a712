#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace testsupport {

// A print server of the test's own on a unix socket: it speaks the little IPP the program asks
// (the default queue, the list of queues, a queue's state, Create-Job, Send-Document, Cancel-Job)
// for one queue that takes jobs, and keeps the jobs it was given. It can stop answering at a chosen
// request, as a server that hangs does (the connection stays open, nothing comes back), and read
// documents slowly. The library is pointed at it for the calling thread while it lives.
class ServidorIppPrueba {
public:
    // How much of the request it stops at it reads first: nothing, the first bytes of its
    // document, or the whole of it.
    enum class Lectura { Nada, Parte, Todo };
    struct Silencio {
        int operacion;  // the IPP operation (ipp_op_t) of the first request left unanswered
        Lectura leido;
    };

    explicit ServidorIppPrueba(QString cola);
    ~ServidorIppPrueba();
    ServidorIppPrueba(const ServidorIppPrueba &) = delete;
    ServidorIppPrueba &operator=(const ServidorIppPrueba &) = delete;

    // From the next request on, stops answering at the first one of the operation.
    void callarEn(const Silencio &silencio);
    // Reads every document `bytes` at a time, pausing `pausaMs` after each piece.
    void leerDespacio(int bytes, int pausaMs);
    // Answers again: a request it stopped at is given up (its client has gone), later ones answered.
    void responder();

    struct Trabajo {
        int id = 0;
        QString nombre;
        int copias = 0;
        QByteArray documento;
        bool completo = false;   // its document was read whole
        bool cancelado = false;  // a Cancel-Job came for it
        int lecturaMs = 0;       // how long reading its document took
    };
    QList<Trabajo> trabajos() const;
    // The names of the operations asked, in order ("Create-Job", "Cancel-Job" ...).
    QStringList operaciones() const;
    const QString &cola() const { return m_cola; }

private:
    class Conexion;
    friend class Conexion;

    void aceptar();
    // Whether the server is to stop at this request, having read `leido` of it; then waits until it
    // answers again or ends, and the connection is dropped.
    bool callaAqui(int operacion, Lectura leido);
    // Whether the server is to stop in the middle of the document of this request.
    bool callaEnParte(int operacion) const;

    QString m_cola;
    QByteArray m_ruta;
    QByteArray m_servidorAnterior;
    int m_escucha = -1;

    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::optional<Silencio> m_silencio;
    bool m_callado = false;
    bool m_terminando = false;
    int m_pieza = 0;
    int m_pausaMs = 0;
    QList<Trabajo> m_trabajos;
    QStringList m_operaciones;
    std::vector<int> m_conexiones;

    std::thread m_aceptador;
    std::vector<std::thread> m_hilos;
};

}  // namespace testsupport
