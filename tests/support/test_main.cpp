#include "app/EnlacesCapas.h"
#include "platform/runtime/ProgramEnd.h"
#include "support/DialogosConTrabajoRetenido.h"

#include <gtest/gtest.h>
#include <QApplication>

// The sound server's client library keeps a context for the life of the process; the leak checker
// is told it is no leak of ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

// Every test binary runs with a QApplication (windows are tested offscreen) and with the test
// form of ending the program, with the layers linked as start-up links them, and fails a test in
// which a dialog was asked for while work was held.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::ProgramEnd::setThrowOnEnd(true);
    mMainTramvale::InstalarEnlacesCapas();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::VigilarDialogosConTrabajoRetenido();
    return RUN_ALL_TESTS();
}
