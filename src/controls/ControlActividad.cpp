/*
 * Keeps one program-wide maker and creates controls through it.
 */
#include "controls/ControlActividad.h"

namespace controls {

namespace {

// A function-local static exists from its first use, whichever file's initialisers ask first.
ControlActividad::Fabrica &fabricaInstalada() {
    static ControlActividad::Fabrica fabrica;
    return fabrica;
}

}  // namespace

void ControlActividad::InstalarFabrica(Fabrica fabrica) {
    fabricaInstalada() = std::move(fabrica);
}

ControlActividad *ControlActividad::Crear(QWidget *parent) {
    const Fabrica &fabrica = fabricaInstalada();
    return fabrica ? fabrica(parent) : nullptr;
}

}  // namespace controls
