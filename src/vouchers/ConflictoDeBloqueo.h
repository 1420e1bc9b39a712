#pragma once

#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

// True only for a row or file another user holds locked, which waiting can cure: the Jet file
// answers with its own number, the server with its lock wait or deadlock. Any other failure is not
// retried.
inline bool EsConflictoDeBloqueo(const platform::VbError &e) {
    return platform::db::ErrorCode::isLockConflict(e.number(), e.description());
}
