/*
 * Holds one number-and-description record per thread, which set overwrites, clear empties, and
 * save with restore carry past work that may overwrite it; number 0 means no error.
 */
#include "platform/runtime/ErrorState.h"

namespace platform {

VbError::VbError(long number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

namespace {
struct Record {
    long number = 0;
    QString description;
};
thread_local Record g_record;
}  // namespace

namespace ErrorState {
void set(long number, const QString &description) {
    g_record.number = number;
    g_record.description = description;
}
void set(const VbError &error) {
    set(error.number(), error.description());
}
void clear() {
    g_record = Record{};
}
long number() {
    return g_record.number;
}
QString description() {
    return g_record.description;
}
bool isSet() {
    return g_record.number != 0;
}
Saved save() {
    return {g_record.number, g_record.description};
}
void restore(const Saved &saved) {
    // A saved number of 0 counts as no error, so any description beside it is dropped.
    if (saved.number == 0)
        clear();
    else
        set(saved.number, saved.description);
}
}  // namespace ErrorState

}  // namespace platform
