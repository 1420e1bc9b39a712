#include "generation/PunteroCorrida.h"

#include "common/ConsultasComunes.h"

#include <QCursor>
#include <QGuiApplication>

namespace PunteroCorrida {

void Reloj() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Normal() {
    consultas::RestaurarPuntero();
}

}  // namespace PunteroCorrida
