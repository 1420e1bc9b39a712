#pragma once

#include "app/AvisoOtraTerminal.h"
#include "platform/db/LockWait.h"

#include <QStringList>

namespace testsupport {

// Records what a wait for another copy's lock shows, in place of the windows' notice, and puts the
// program's back at the end.
class AvisoRegistrado {
public:
    AvisoRegistrado() {
        platform::db::LockWait::installNotice(
            {[this](bool mostrado) { eventos << (mostrado ? "mostrar" : "ocultar"); },
             [this] { ++servidos; }});
    }
    ~AvisoRegistrado() { mMainTramvale::InstalarAvisoOtraTerminal(); }
    AvisoRegistrado(const AvisoRegistrado &) = delete;
    AvisoRegistrado &operator=(const AvisoRegistrado &) = delete;

    QStringList eventos;
    int servidos = 0;
};

// The bound of every wait for a lock, shortened for a test and put back after it.
class EsperaAcotada {
public:
    explicit EsperaAcotada(int ms) { platform::db::LockWait::setLimitMs(ms); }
    ~EsperaAcotada() { platform::db::LockWait::setLimitMs(0); }
    EsperaAcotada(const EsperaAcotada &) = delete;
    EsperaAcotada &operator=(const EsperaAcotada &) = delete;
};

}  // namespace testsupport
