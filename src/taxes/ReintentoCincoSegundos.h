#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The retry of the withholding certificates and of the count of a payment's withholdings: a
// failing step is tried again, 100 ms apart and without a message, for five seconds from the
// start (or from the user's last Retry); then the user is asked Retry or Cancel with the
// operation's label and the failure; while this thread holds a transaction or a named lock nobody
// is asked and the failure stays in the error state. Time comes from the program's monotonic clock, which
// tests replace.
class ReintentoCincoSegundos {
public:
    explicit ReintentoCincoSegundos(QString etiqueta);

    // Runs the step until it succeeds (true) or the user cancels (false), or until the five seconds
    // pass while a transaction or lock is held (false); a failure is a platform::VbError thrown by
    // the step.
    bool Ejecutar(const std::function<void()> &paso);

private:
    QString m_etiqueta;
    std::int64_t m_inicio;
};
