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
// (the default queue, the list of queues, a queue's state, Create-Job, Send-Document, Release-Job,
// Cancel-Job, a job's state) for one queue that takes jobs, and keeps the jobs it was given: a job
// asked to be held waits until released, and counts as printed once released (or at once, from a
// server that does not hold jobs). It can stop answering at a chosen request, as a server that
// hangs does (the connection stays open, nothing comes back), while it still answers cancels on
// other connections or not, read documents slowly, or answer a request a byte at a time for ever.
// The library is pointed at it for the calling thread while it lives.
class ServidorIppPrueba {
public:
    // How much of the request it stops at it reads first: nothing, the first bytes of its
    // document, or the whole of it (then it does what was asked, and keeps back only the answer).
    enum class Lectura { Nada, Parte, Todo };
    struct Silencio {
        int operacion;  // the IPP operation (ipp_op_t) of the request left unanswered
        Lectura leido;
        int vez = 1;               // which request of that operation, counted from callarEn()
        bool cancelaPasa = false;  // while silent, it still answers Cancel-Job and a job's state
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
    // How a request is answered a byte at a time: header lines without end, or an answer whose
    // body never ends.
    enum class Goteo { Cabecera, Cuerpo };
    // At the next request of the operation (`cadaVez`: at every one, until responder()), having read
    // all of it and done what it asks: instead of its answer, a byte every `pausaMs` until the client
    // goes or responder(). Other requests, on other connections, are answered meanwhile.
    void gotearEn(int operacion, Goteo goteo, int pausaMs = 20, bool cadaVez = false);
    // Waits `ms` before each answer it gives from now on, as a busy server does; or, with
    // `enMedio`, in the middle of each answer's message.
    void demorarRespuestas(int ms, bool enMedio = false);
    // The socket it listens at.
    const QByteArray &ruta() const { return m_ruta; }
    // Takes jobs without holding them, as a server that ignores job-hold-until.
    void noRetener();
    // Its answer to a document does not say the job's state (it must be asked).
    void documentoSinEstado();
    // Once, at the next request of the operation: answers that HTTP status instead of IPP, or with
    // 0 drops the connection without a word.
    void fallarEn(int operacion, int estadoHttp);
    // Closes each connection after its answer, saying so ("Connection: close").
    void cerrarTrasResponder();
    // Once, at the next request of the operation: answers a server error, an IPP status (0x0500 …)
    // or an HTTP one (500 …), having done what was asked first when `hecho`.
    void errorDelServidorEn(int operacion, int estado, bool hecho);
    // The job of the `vez`-th document takes the state (ipp_jstate_t) its answer tells, as a server
    // that did not hold it, or dropped it, would: pending, processing or completed print at once;
    // canceled and aborted never print; a state not known leaves it held.
    void estadoTrasDocumento(int estado, int vez = 1);
    // A job released takes that state (with `razon` in "job-state-reasons"): pending waits in a busy
    // queue, not printed yet (a cancel takes it off); processing-stopped, or pending with
    // "printer-stopped", waits on a printer the server stopped.
    void estadoTrasLiberar(int estado, const QByteArray &razon = {});
    // Answers Create-Job without the id of the job it made.
    void crearSinNumero();
    // A release of the job reaches the server from elsewhere (a program that ended right after).
    void liberarDesdeFuera(int id);
    // The next question of the job's state is answered as things stand; then the job, if held, is
    // released: a release still on its way that arrives late.
    void liberarTrasPreguntar(int id);
    // From now on, a request that does not say who is asking ("Authorization: PeerCred <user>", as
    // a local server asks of its own clients) is answered 401.
    void pedirCredenciales();
    // Requests answered 401 so far.
    int sinCredenciales() const;
    // Connections taken so far.
    int conexiones() const;

    struct Trabajo {
        int id = 0;
        QString nombre;
        int copias = 0;
        QByteArray documento;
        bool completo = false;   // its document was read whole
        bool retenido = false;   // it was asked to be held, and held
        bool liberado = false;   // a Release-Job came for it while held
        bool cancelado = false;  // a Cancel-Job came for it before it printed
        int lecturaMs = 0;       // how long reading its document took
        int estado = 0;          // the state the server set it to (ipp_jstate_t); 0: as it goes
        QByteArray razon;        // its "job-state-reasons" then
    };
    QList<Trabajo> trabajos() const;
    // Whether the job printed (or waits to): released, or never held, and neither cancelled before
    // nor dropped by the server.
    static bool impreso(const Trabajo &t) {
        return t.completo && !t.cancelado && (!t.retenido || t.liberado) && t.estado != kCancelado &&
               t.estado != kAbortado;
    }
    // The names of the operations asked, in order ("Create-Job", "Cancel-Job" ...).
    QStringList operaciones() const;
    const QString &cola() const { return m_cola; }

private:
    static constexpr int kCancelado = 7, kAbortado = 8;  // IPP's job states
    struct ErrorDelServidor {
        int operacion;
        int estado;
        bool hecho;
    };
    class Conexion;
    friend class Conexion;

    void aceptar();
    // Whether the server is to stop at this request, having read `leido` of it; then waits until it
    // answers again or ends, and the connection is dropped.
    bool callaAqui(int operacion, Lectura leido);
    // Whether the server is to stop in the middle of the document of this request.
    bool callaEnParte(int operacion);
    // Whether the request may be answered while the server is silent.
    bool pasaCallado(int operacion) const;
    // The failure set for the operation, taken: an HTTP status, or 0 for a dropped connection.
    std::optional<int> fallaEn(int operacion);
    std::optional<ErrorDelServidor> errorEn(int operacion);
    // Releases a held job, which then takes the state set for released jobs; under the lock.
    void liberar(Trabajo &t);
    // The same, for a job held with its whole document and neither cancelled nor released yet.
    void liberarSiRetenido(Trabajo &t);
    // The trickle set for the operation, taken; and whether one under way goes on.
    std::optional<Goteo> goteoEn(int operacion);
    bool sigueGoteando();
    // The pause before an answer, and the one in its middle.
    std::pair<int, int> demoras() const;
    bool cierraTrasResponder() const;
    // Whether a request without credentials is refused; counts it when it is.
    bool rechazaSinCredenciales(bool conCredenciales);

    QString m_cola;
    QByteArray m_ruta;
    QByteArray m_servidorAnterior;
    int m_escucha = -1;

    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::optional<Silencio> m_silencio;
    bool m_callado = false;
    bool m_cancelaPasa = false;
    bool m_noRetiene = false;
    bool m_documentoSinEstado = false;
    bool m_cierra = false;
    bool m_pideCredenciales = false;
    int m_sinCredenciales = 0;
    int m_aceptadas = 0;
    std::optional<std::pair<int, int>> m_falla;
    std::optional<ErrorDelServidor> m_error;
    std::optional<std::pair<int, int>> m_estadoDocumento;  // the state, at which document
    int m_documentos = 0;                                  // documents read whole
    std::optional<std::pair<int, QByteArray>> m_estadoLiberado;
    bool m_sinNumero = false;
    int m_liberarTrasPregunta = 0;  // the job; 0: none
    std::optional<std::pair<int, Goteo>> m_goteo;
    int m_pausaGoteoMs = 20;
    bool m_goteoCadaVez = false;
    int m_demoraMs = 0;
    bool m_demoraEnMedio = false;
    bool m_goteando = false;
    int m_vistas = 0;  // requests of the silent operation seen since callarEn()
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
