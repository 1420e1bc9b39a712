/*
 * Wraps the delivery of each Qt event; a failed one counts as not handled and is reported under
 * the receiver's class name.
 */
#include "app/AplicacionTramvale.h"

#include "app/ErrorInesperado.h"
#include "platform/runtime/ProgramEnd.h"

AplicacionTramvale::AplicacionTramvale(int &argc, char **argv) : QApplication(argc, argv) {}

bool AplicacionTramvale::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::ProgramEnded &) {
        // Caught ahead of the catch-all, so that the program's end is not reported as an error.
        throw;
    } catch (...) {
        mMainTramvale::InformarErrorInesperado(
            receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString());
        return false;
    }
}
