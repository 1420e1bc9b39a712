#include "platform/runtime/ProgramEnd.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdlib>

namespace platform::ProgramEnd {

namespace {
std::atomic<bool> g_testMode{false};
}

void setTestMode(bool on) {
    g_testMode = on;
}
bool testMode() {
    return g_testMode;
}

void end(int code) {
    if (g_testMode) throw ProgramEnded(code);
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    std::exit(code);
}

}  // namespace platform::ProgramEnd
