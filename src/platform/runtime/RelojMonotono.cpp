/*
 * Supplies the clock for waits: the installed one if set, else a steady clock built on first use
 * and kept from then on.
 */
#include "platform/runtime/RelojMonotono.h"

#include "platform/dialogs/HeldDialogs.h"

#include <chrono>

namespace platform {

namespace {
const RelojMonotono *instalado = nullptr;
}

RelojMonotono RelojDelPrograma() {
    RelojMonotono r;
    r.milisegundos = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    r.pausa = [](int ms) { waitServingEvents(ms); };
    return r;
}

const RelojMonotono &RelojEnUso() {
    static const RelojMonotono delPrograma = RelojDelPrograma();
    return instalado ? *instalado : delPrograma;
}

void FijarReloj(const RelojMonotono *reloj) {
    // Only the pointer is kept, so the clock must outlive its installation.
    instalado = reloj;
}

}  // namespace platform
