#include "generation/PunteroCorrida.h"

#include "common/ConsultasComunes.h"

#include <QCursor>
#include <QGuiApplication>

namespace PunteroCorrida {

void Reloj() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    // Each voucher asks for it again: the windows are given a cursor only when it changes.
    const QCursor *puesto = QGuiApplication::overrideCursor();
    if (!puesto)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (puesto->shape() != Qt::WaitCursor)
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

void Normal() {
    consultas::RestaurarPuntero();
}

}  // namespace PunteroCorrida
