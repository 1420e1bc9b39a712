#include "platform/runtime/ProgramEnd.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdlib>

namespace platform::ProgramEnd {

namespace {
std::atomic<bool> g_throwOnEnd{false};
}

void setThrowOnEnd(bool on) {
    g_throwOnEnd = on;
}
bool throwsOnEnd() {
    return g_throwOnEnd;
}

void end(int code) {
    if (g_throwOnEnd) throw ProgramEnded(code);
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    std::exit(code);
}

}  // namespace platform::ProgramEnd
