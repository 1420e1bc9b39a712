#pragma once

#include "common/OpcionesLeidas.h"
#include "data/LecturasFijas.h"

// What a generation run installs for the groups it writes: the options rows and the look-ups of
// values it does not write (see data::LecturasFijas) are read once for the whole run instead of
// once a voucher. Outside it every save reads them anew.
class LecturasFijasCorrida {
public:
    LecturasFijasCorrida() = default;
    LecturasFijasCorrida(const LecturasFijasCorrida &) = delete;
    LecturasFijasCorrida &operator=(const LecturasFijasCorrida &) = delete;

    // Forgets everything read: what an undone unit read of its own writes goes with it.
    static void olvidar() {
        OpcionesLeidas::olvidar();
        data::LecturasFijas::olvidar();
    }

private:
    OpcionesLeidas m_opciones;
    data::LecturasFijas m_filas;
};
