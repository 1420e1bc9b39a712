#pragma once

#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

// True only for a row or file another user holds locked, which waiting can cure: the Jet file
// answers with its own number, the server with the provider's number and its words for a lock wait
// or a deadlock. Any other failure is not retried.
inline bool EsConflictoDeBloqueo(const platform::VbError &e) {
    using namespace platform::db::ErrorCode;
    if (e.number() == FileLocked) return true;
    return e.number() == ProviderFailure &&
           (e.description().contains(QLatin1String("Lock wait timeout exceeded")) ||
            e.description().contains(QLatin1String("Deadlock found")));
}
