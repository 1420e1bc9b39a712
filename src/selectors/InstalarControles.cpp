/*
 * Registers a factory lambda, so the lower layer gets an Actividad without including its header.
 */
#include "selectors/InstalarControles.h"

#include "controls/ControlActividad.h"
#include "selectors/Actividad.h"

namespace selectors {

void InstalarControles() {
    controls::ControlActividad::InstalarFabrica([](QWidget *parent) { return new Actividad(parent); });
}

}  // namespace selectors
