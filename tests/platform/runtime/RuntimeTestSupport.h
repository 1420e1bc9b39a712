#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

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

// Values at and near halves, rounded both ways: shared by the money type and the decimal digits.
struct HalfRoundingCase {
    const char *value;
    int decimals;
    const char *halfEven;
    const char *halfAwayFromZero;
};

inline const std::vector<HalfRoundingCase> &halfRoundingCases() {
    static const std::vector<HalfRoundingCase> cases = {
        {"0,125", 2, "0,12", "0,13"},
        {"0,135", 2, "0,14", "0,14"},
        {"-0,125", 2, "-0,12", "-0,13"},
        {"0,375", 2, "0,38", "0,38"},
        {"2,5", 0, "2", "3"},
        {"3,5", 0, "4", "4"},
        {"-2,5", 0, "-2", "-3"},
        {"0,5", 0, "0", "1"},
        {"-0,4", 0, "0", "0"},
        {"0,1251", 2, "0,13", "0,13"},
        {"12,3449", 2, "12,34", "12,34"},
        {"9,995", 2, "10", "10"},
        {"999,995", 2, "1000", "1000"},
        {"1250", -2, "1200", "1300"},
        {"7", 3, "7", "7"},
    };
    return cases;
}

namespace platform {
// Failures show amounts as amounts.
inline void PrintTo(const Currency &value, std::ostream *out) {
    *out << value.toString().toStdString();
}
}  // namespace platform
