#pragma once

#include "platform/dialogs/HeldDialogs.h"

// DoEvents: lets the windows breathe while the voucher classes work or wait, unless the work
// holds what other terminals need.
inline void ServirEventos() {
    platform::serveEvents();
}
