#pragma once

#include "app/AvisoOtraTerminal.h"
#include "platform/db/BoundedWait.h"
#include "platform/db/LockWait.h"

#include <QStringList>

namespace testsupport {

// Records what a wait of one kind (another copy's lock, the print server) shows, in place of the
// windows' notice, and how often it served the windows; puts the program's notice back at the end.
class AvisoRegistrado {
public:
    using Kind = platform::db::BoundedWait::Kind;
    explicit AvisoRegistrado(Kind kind = Kind::Lock) {
        platform::db::BoundedWait::installNotice({[this, texto = platform::db::BoundedWait::noticeText(kind)](
                                                      const QString &aviso, bool mostrado) {
                                                      if (aviso == texto)
                                                          eventos << (mostrado ? "mostrar" : "ocultar");
                                                  },
                                                  [this] { ++servidos; }});
    }
    ~AvisoRegistrado() { mMainTramvale::InstalarAvisoOtraTerminal(); }
    AvisoRegistrado(const AvisoRegistrado &) = delete;
    AvisoRegistrado &operator=(const AvisoRegistrado &) = delete;

    QStringList eventos;
    int servidos = 0;
};

// For copies a test runs on threads of their own, whose waits must not touch the windows: no
// notice is shown and nothing is served while it lives; the program's notice is put back at the end.
class SinAvisoDeEspera {
public:
    SinAvisoDeEspera() { platform::db::BoundedWait::installNotice({}); }
    ~SinAvisoDeEspera() { mMainTramvale::InstalarAvisoOtraTerminal(); }
    SinAvisoDeEspera(const SinAvisoDeEspera &) = delete;
    SinAvisoDeEspera &operator=(const SinAvisoDeEspera &) = delete;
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
