#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

// Threads that keep every core busy while it lives: a thread of the test that wakes up is left
// waiting its turn, as on a loaded machine.
class MaquinaOcupada {
public:
    // `porNucleo` busy threads for each core.
    explicit MaquinaOcupada(int porNucleo = 2) {
        const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < nucleos * unsigned(porNucleo); ++i)
            m_hilos.emplace_back([this] {
                while (!m_fin.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~MaquinaOcupada() {
        m_fin = true;
        for (std::thread &hilo : m_hilos) hilo.join();
    }
    MaquinaOcupada(const MaquinaOcupada &) = delete;
    MaquinaOcupada &operator=(const MaquinaOcupada &) = delete;

private:
    std::atomic<bool> m_fin{false};
    std::vector<std::thread> m_hilos;
};

}  // namespace testsupport
