/*
 * Gathers dialog texts in one list for the whole process, under a mutex since several threads may
 * use it; when full, the oldest goes first.
 */
#include "platform/dialogs/HeldWorkDialogs.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype Kept = 100;

std::mutex g_mutex;
QStringList g_noted;

}  // namespace

void noteDialogWhileWorkHeld(const QString &text) {
    const std::lock_guard lock(g_mutex);
    if (g_noted.size() == Kept) g_noted.removeFirst();
    g_noted << text;
}

QStringList takeDialogsShownWhileWorkHeld() {
    const std::lock_guard lock(g_mutex);
    return std::exchange(g_noted, QStringList());
}

}  // namespace platform
