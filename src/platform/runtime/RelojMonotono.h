#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// How waits tell time and let time pass. The time is monotonic, so a wait across midnight or a
// change of the system clock measures what really passed.
struct RelojMonotono {
    std::function<std::int64_t()> milisegundos;
    // Lets that long pass; the program's serves the events meanwhile, unless this thread holds work.
    std::function<void(int milisegundos)> pausa;
};

// The program's: a steady clock, and a pause that keeps the windows answering while nothing is held
// (platform::waitServingEvents).
RelojMonotono RelojDelPrograma();

// The clock waits use unless they are given one: the program's unless a test installed another.
const RelojMonotono &RelojEnUso();
// Installs a clock (not owned); nullptr goes back to the program's.
void FijarReloj(const RelojMonotono *reloj);

}  // namespace platform
