#pragma once

#include "platform/dialogs/DialogService.h"

namespace testsupport {

// The buttons a message box's style asks for, without its icon or default button. A test double
// compares them whole: Retry/Cancel (5) shares a bit with Yes/No (4), and a question the test did
// not expect must stay unscripted and fail it.
constexpr int botonesDe(int estilo) {
    return estilo & 7;
}

}  // namespace testsupport
