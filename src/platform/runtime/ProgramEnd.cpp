/*
 * Ends the process with a code, or throws that code while throwing is on; before a real exit it
 * drains a mutex-guarded stack of registered work.
 */
#include "platform/runtime/ProgramEnd.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::ProgramEnd {

namespace {
std::atomic<bool> g_throwOnEnd{false};
std::mutex g_endMutex;
std::vector<std::function<void()>> g_endWork;
}  // namespace

void setThrowOnEnd(bool on) {
    g_throwOnEnd = on;
}
bool throwsOnEnd() {
    return g_throwOnEnd;
}

void atEnd(std::function<void()> work) {
    const std::lock_guard<std::mutex> lock(g_endMutex);
    g_endWork.push_back(std::move(work));
}

void runEndWork() {
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard<std::mutex> lock(g_endMutex);
            if (g_endWork.empty()) return;
            work = std::move(g_endWork.back());
            g_endWork.pop_back();
        }
        // Runs with the mutex released, so the work may itself call atEnd(): what it adds is taken
        // by the next turn of the loop.
        work();
    }
}

void end(int code) {
    if (g_throwOnEnd) throw ProgramEnded(code);
    runEndWork();
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    std::exit(code);
}

}  // namespace platform::ProgramEnd
