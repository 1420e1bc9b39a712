#pragma once

#include <QString>
#include <chrono>
#include <functional>

// Waiting for the print server. Every call to it (listing the queues, checking one, sending a job)
// waits at most limiteMs() in all; a wait longer than kAvisoTrasMs is shown, and the windows are
// kept painted while it lasts, through what the windows' layer installs, as a wait for another
// terminal is.
namespace platform::printer::EsperaServidor {

constexpr int kLimiteMs = 5000;
constexpr int kAvisoTrasMs = 2000;
inline const QString TextoAviso = QStringLiteral("Esperando al servidor de impresión…");

// kLimiteMs unless a test sets another (0 puts it back).
int limiteMs();
void setLimiteMs(int milisegundos);

// The longest that one call waited since the count was last set back, in ms.
int esperaMasLargaMs();
void reiniciarEsperaMasLarga();

// mostrar(true) once a wait passes kAvisoTrasMs, mostrar(false) when it ends; servir() often while
// it lasts, to paint the windows (never to take the user's input).
struct Aviso {
    std::function<void(bool mostrado)> mostrar;
    std::function<void()> servir;
};
void instalarAviso(Aviso aviso);

// The wait of one call: one clock from its start, one notice.
class Espera {
public:
    Espera();
    ~Espera();
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;

    // What is left of the wait, in ms (at least 1, so a connection attempt is never unbounded).
    int restanteMs() const;
    // True while the call may go on waiting; shows the notice and serves the windows once the
    // wait has grown long.
    bool seguir();
    bool vencida() const;

private:
    using Reloj = std::chrono::steady_clock;
    Reloj::time_point m_inicio;
    Reloj::time_point m_limite;
    Reloj::time_point m_servido{};
    bool m_mostrado = false;
};

}  // namespace platform::printer::EsperaServidor
