#pragma once

#include <chrono>
#include <memory>
#include <mutex>

// The watchdog of the connections to the print server. The library's own wait sees only silence:
// a server that keeps sending a byte at a time (header lines without end, a slow body) would hold a
// call for ever. At its deadline the watchdog shuts the connection down, so every read and write of
// the library on it fails at once; a wait cut from another thread (the program ending) is cut the
// same way.
namespace platform::printer::VigiaConexiones {

using Clock = std::chrono::steady_clock;

// What the watchdog, and another thread, may touch of one wait. Made with plazo().
class Plazo {
public:
    Plazo() = default;
    ~Plazo();
    Plazo(const Plazo &) = delete;
    Plazo &operator=(const Plazo &) = delete;

    // The deadline of the exchange that begins (Clock::time_point::max() while none lasts): the
    // connection is cut at it. A cut of the exchange before is forgotten, unless for good.
    void fijar(Clock::time_point fin);
    // The exchange's deadline moved on (a document the server takes), unless it was cut already.
    void mover(Clock::time_point fin);
    // Watches the socket `fd` (a duplicate of it, so its number is never some other file's by the
    // time it is cut); -1 lets go of the one watched.
    void vigilar(int fd);
    // From any thread: cut now, and every exchange after, for good.
    void cortar();
    bool terminado() const;
    // The exchange's connection was cut, at its deadline or for good.
    bool cortado() const;
    // When the watchdog that cut the exchange had asked to be woken, and how late after that (or
    // after the deadline, if later) it cut because its thread was kept from running: nothing of the
    // wait's own. Zero when it did not cut.
    Clock::time_point pedido() const;
    Clock::duration demora() const;

    // The watchdog's side, woken at `ahora` having asked to be at `pedido`, its thread held back
    // `retenido` by the scheduler since it asked: cuts when the deadline passed; else the deadline,
    // max() when none.
    Clock::time_point cortarSiVencio(Clock::time_point ahora, Clock::time_point pedido,
                                     Clock::duration retenido);

private:
    mutable std::mutex m_mutex;
    Clock::time_point m_fin = Clock::time_point::max();
    int m_fd = -1;
    bool m_cortado = false;
    bool m_terminado = false;
    Clock::time_point m_pedido{};
    Clock::duration m_demora{};
};

// A wait's part, watched for as long as it lives.
std::shared_ptr<Plazo> plazo();

}  // namespace platform::printer::VigiaConexiones
