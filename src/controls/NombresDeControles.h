#pragma once

// Each control of a window carries its name as its object name, as a designed form does: scripted
// checks, accessibility tools and the translation of windows find it by that name. A control of
// an array is named with its index in brackets, "cboTipoDestino(0)".

#include <QObject>
#include <QString>
#include <initializer_list>
#include <utility>

namespace NombresDeControles {

inline void Nombrar(std::initializer_list<std::pair<const char *, QObject *>> controles) {
    for (const auto &[nombre, control] : controles)
        if (control) control->setObjectName(QLatin1String(nombre));
}

template <typename Arreglo>
void NombrarArreglo(const char *nombre, const Arreglo &controles) {
    int indice = 0;
    for (QObject *control : controles) {
        if (control)
            control->setObjectName(QLatin1String(nombre) + QLatin1Char('(') + QString::number(indice) +
                                   QLatin1Char(')'));
        ++indice;
    }
}

}  // namespace NombresDeControles
