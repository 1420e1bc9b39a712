/*
 * Reports an exception that no other code handled: it becomes a number and a description, is left
 * in ErrorState, written to the activity log and then shown. AtraparErrorInesperado guards a whole
 * task, while InformarErrorInesperado serves a caller's own catch block and must be called from
 * inside one.
 */
#include "app/ErrorInesperado.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"

#include <QtGlobal>
#include <new>

namespace mMainTramvale {

namespace {

constexpr long kMemoriaInsuficiente = 7;
constexpr long kErrorInterno = 51;

// The number and description of the exception being handled.
platform::VbError fallaActual() {
    // Throwing again lets the handlers sort the current exception by type; with none being
    // handled, the bare throw would terminate the program. bad_alloc comes before std::exception,
    // its base, or it would be reported as 51 instead of 7.
    try {
        throw;
    } catch (const platform::VbError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return platform::VbError(kMemoriaInsuficiente, QStringLiteral("Memoria insuficiente"));
    } catch (const std::exception &e) {
        return platform::VbError(kErrorInterno,
                                 QStringLiteral("Error interno: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        return platform::VbError(kErrorInterno, QStringLiteral("Error interno"));
    }
}

void informar(const QString &origen, const platform::VbError &falla) {
    platform::ErrorState::set(falla);
    const QString numero = QString::number(falla.number());
    // Neither the log nor the message may throw again from here.
    try {
        RegistrarActividad(
            3, origen + QStringLiteral(". <") + numero + QStringLiteral("> ") + falla.description());
    } catch (...) {
        qCritical("No se pudo registrar el error %s en el log.", qPrintable(numero));
    }
    // A try of its own, so that a failed log entry does not keep the message from the user.
    try {
        MsgBoxTraducido(QStringLiteral("Error ") + numero + QStringLiteral(" - ") + falla.description(),
                        platform::MsgStyle::Critical);
    } catch (...) {
        qCritical("Error %s - %s", qPrintable(numero), qPrintable(falla.description()));
    }
}

}  // namespace

void InformarErrorInesperado(const QString &origen) {
    informar(origen, fallaActual());
}

// True when the task ran to its end, false once its failure has been reported; the program's end
// passes through to the caller.
bool AtraparErrorInesperado(const QString &origen, const std::function<void()> &tarea) {
    try {
        tarea();
        return true;
    } catch (const platform::ProgramEnded &) {
        throw;
    } catch (...) {
        InformarErrorInesperado(origen);
        return false;
    }
}

}  // namespace mMainTramvale
