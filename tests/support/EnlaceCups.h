#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A socket of the test's own that passes every connection on to a print server, byte for byte, and
// can keep back the server's answers on the connection that carried a job's document: the test
// acts (stops the server) once the document went whole to the server and before the program reads
// any answer to it. The library is pointed at it for the calling thread while it lives.
class EnlaceCups {
public:
    explicit EnlaceCups(QByteArray servidor);
    ~EnlaceCups();
    EnlaceCups(const EnlaceCups &) = delete;
    EnlaceCups &operator=(const EnlaceCups &) = delete;

    // Once, on the next Send-Document: its connection gets no more answers, and `accion` runs as
    // soon as the document's last byte was passed on.
    void retenerTrasDocumento(std::function<void()> accion);

private:
    class Paso;

    void aceptar();
    // Called by the client's side of a connection when a request's body went whole; true when the
    // connection's answers are to be kept back from then on.
    bool documentoPasado(int operacion);
    // Runs the action once.
    void actuar();

    QByteArray m_servidor;
    QByteArray m_ruta;
    QByteArray m_servidorAnterior;
    int m_escucha = -1;
    std::atomic<bool> m_terminando{false};
    std::mutex m_mutex;
    std::function<void()> m_accion;
    bool m_armado = false;
    std::vector<int> m_descriptores;
    std::vector<std::thread> m_hilos;
    std::thread m_aceptador;
};

}  // namespace testsupport
