#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>
#include <functional>

namespace testsupport {

// The number of the VbError the action throws (0 when it throws none); its description to
// `description` when given.
inline long vbErrorNumberOf(const std::function<void()> &action, QString *description = nullptr) {
    try {
        action();
    } catch (const platform::VbError &e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

}  // namespace testsupport
