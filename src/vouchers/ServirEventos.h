#pragma once

#include <QCoreApplication>

// DoEvents: lets the windows breathe while the voucher classes work or wait.
inline void ServirEventos() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
