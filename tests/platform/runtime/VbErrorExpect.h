#pragma once

#include <gtest/gtest.h>

#include "platform/runtime/ErrorState.h"

// Runs the statement and returns the number of the VbError it raised, 0 when it raised none.
template <typename Statement>
long vbErrorNumber(Statement statement) {
    try {
        statement();
    } catch (const platform::VbError &e) {
        return e.number();
    }
    return 0;
}
