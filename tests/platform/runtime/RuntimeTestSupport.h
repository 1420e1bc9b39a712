#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/runtime/Currency.h"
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

namespace platform {
// Failures show amounts as amounts.
inline void PrintTo(const Currency &value, std::ostream *out) {
    *out << value.toString().toStdString();
}
}  // namespace platform
