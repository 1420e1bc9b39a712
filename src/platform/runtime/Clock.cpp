/*
 * Gives the current moment from a replaceable source, or from the system clock while none is set.
 */
#include "platform/runtime/Clock.h"

#include <mutex>

namespace platform::Clock {

namespace {
std::mutex g_mutex;
std::function<QDateTime()> g_source;
}  // namespace

// The source runs with the mutex held, so it must not call this clock itself.
QDateTime now() {
    std::lock_guard lock(g_mutex);
    return g_source ? g_source() : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void setFixed(const QDateTime &moment) {
    setSource([moment] { return moment; });
}

void setSource(std::function<QDateTime()> source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

void reset() {
    setSource({});
}

}  // namespace platform::Clock
