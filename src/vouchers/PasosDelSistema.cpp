#include "vouchers/PasosGrabacion.h"

// Each step of the writer that another part of the system provides is plugged in here.
PasosGrabacion pasosDelSistema() {
    PasosGrabacion pasos;
    return pasos;
}
