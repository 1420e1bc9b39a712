#include "app/EnlacesCapas.h"
#include "platform/runtime/ProgramEnd.h"
#include "support/DialogosConTrabajoRetenido.h"

#include <gtest/gtest.h>
#include <QApplication>

// The sound server's client library keeps a context for the life of the process, and the print
// server's keeps what it read of a printer's description (Qt's print dialog asks it); the leak
// checker is told they are no leaks of ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libpulse.so\n"
           "leak:libcups.so\n";
}

// Every test binary runs with a QApplication (windows are tested offscreen) and with the test
// form of ending the program, with the layers linked as start-up links them, and fails a test in
// which a dialog was asked for while work was held.
int main(int argc, char **argv) {
    // Tests print on the private print server scripts/test starts; without one they reach no
    // server at all, never the machine's own queues.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        qputenv("CUPS_SERVER", "/nonexistent/tramvale-tests/cups.sock");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::ProgramEnd::setThrowOnEnd(true);
    mMainTramvale::InstalarEnlacesCapas();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::VigilarDialogosConTrabajoRetenido();
    const int resultado = RUN_ALL_TESTS();
    // As the program does: its threads stop before the application goes.
    platform::ProgramEnd::runEndWork();
    return resultado;
}
