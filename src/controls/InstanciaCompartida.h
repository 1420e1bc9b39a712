#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace controls {

// The one instance of a window that the whole program shares, made at first use and released
// with the application (so it never outlives QApplication).
template <typename Ventana>
Ventana &InstanciaCompartida() {
    static QPointer<Ventana> instancia;
    if (!instancia) {
        instancia = new Ventana;
        qAddPostRoutine([] { delete instancia.data(); });
    }
    return *instancia;
}

}  // namespace controls
