#include "platform/printer/EsperaServidor.h"

#include "platform/db/HeldWork.h"

#include <algorithm>
#include <atomic>

namespace platform::printer::EsperaServidor {

namespace {

std::atomic<int> g_limiteMs{kLimiteMs};
std::atomic<int> g_masLargaMs{0};
Aviso g_aviso;

constexpr auto kServirCada = std::chrono::milliseconds(50);

// The notice runs inside the print library's wait: nothing may escape it, and what fails there
// only costs the clerk the notice.
template <typename F>
void avisar(F &&f) {
    try {
        f();
    } catch (...) {
        // The wait goes on, bounded as ever.
    }
}

}  // namespace

int limiteMs() {
    return g_limiteMs.load();
}

void setLimiteMs(int milisegundos) {
    g_limiteMs.store(milisegundos > 0 ? milisegundos : kLimiteMs);
}

int esperaMasLargaMs() {
    return g_masLargaMs.load();
}

void reiniciarEsperaMasLarga() {
    g_masLargaMs.store(0);
}

void instalarAviso(Aviso aviso) {
    g_aviso = std::move(aviso);
}

Espera::Espera() : m_inicio(Reloj::now()), m_limite(m_inicio + std::chrono::milliseconds(limiteMs())) {}

Espera::~Espera() {
    const auto esperado = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - m_inicio).count());
    int anterior = g_masLargaMs.load();
    while (esperado > anterior && !g_masLargaMs.compare_exchange_weak(anterior, esperado)) {
    }
    if (m_mostrado && g_aviso.mostrar) avisar([] { g_aviso.mostrar(false); });
}

int Espera::restanteMs() const {
    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(m_limite - Reloj::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, resto.count()));
}

bool Espera::vencida() const {
    return Reloj::now() >= m_limite;
}

bool Espera::seguir() {
    const Reloj::time_point ahora = Reloj::now();
    if (ahora >= m_limite) return false;
    if (ahora - m_inicio < std::chrono::milliseconds(kAvisoTrasMs)) return true;
    if (!m_mostrado) {
        m_mostrado = true;
        if (g_aviso.mostrar) avisar([] { g_aviso.mostrar(true); });
    }
    // Windows are served only while this thread holds nothing another terminal may wait for.
    if (g_aviso.servir && ahora - m_servido >= kServirCada && !db::HeldWork::any()) {
        m_servido = ahora;
        avisar([] { g_aviso.servir(); });
    }
    return true;
}

}  // namespace platform::printer::EsperaServidor
