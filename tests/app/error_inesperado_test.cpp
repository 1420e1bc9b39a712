/*
 * Runs small failing or harmless works through AtraparErrorInesperado and checks its return value,
 * the boxes shown and the activity entries written. The fixture swaps the activity writer for one
 * that fills a vector, so the boxes and that vector together tell what a failure left behind. A
 * failure gives false, one box and one entry; a work that completes gives true and leaves neither.
 */
#include "app/ErrorInesperado.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/RegistroActividad.h"

#include <gtest/gtest.h>
#include <new>

namespace {

struct Entrada {
    long accion;
    QString texto;
};

class ErrorInesperado : public ::testing::Test {
protected:
    void SetUp() override {
        mMainTramvale::EstablecerEscritorActividad([this](long accion, const QString &texto) {
            log.push_back({accion, texto});
        });
    }
    // The writer set in SetUp captures this fixture, so it is replaced before the fixture is
    // destroyed; otherwise a later entry would write into a dead vector.
    void TearDown() override { mMainTramvale::EstablecerEscritorActividad({}); }

    platform::ScriptedDialogService dialogos;
    std::vector<Entrada> log;
};

TEST_F(ErrorInesperado, AnythingThrownIsLoggedAndShownWithItsNumber) {
    struct Caso {
        std::function<void()> falla;
        QString mensaje, entrada;
    };
    // A VbError keeps its own number, bad_alloc becomes 7 and other exceptions 51 with their
    // what() text. A thrown int has no text, so its message stops at "Error interno".
    const Caso casos[] = {
        {[] { throw platform::VbError(13, "No coinciden los tipos"); }, "Error 13 - No coinciden los tipos",
         "frmMain. <13> No coinciden los tipos"},
        {[] { throw std::bad_alloc(); }, "Error 7 - Memoria insuficiente",
         "frmMain. <7> Memoria insuficiente"},
        {[] { throw std::logic_error("vector::at"); }, "Error 51 - Error interno: vector::at",
         "frmMain. <51> Error interno: vector::at"},
        {[] { throw 42; }, "Error 51 - Error interno", "frmMain. <51> Error interno"},
    };
    for (const Caso &caso : casos) {
        // Both records start empty for each case, since the checks below expect exactly one box
        // and one entry.
        dialogos.clear();
        log.clear();
        EXPECT_FALSE(mMainTramvale::AtraparErrorInesperado("frmMain", caso.falla));
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, caso.mensaje);
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Critical);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].accion, 3);
        EXPECT_EQ(log[0].texto, caso.entrada);
    }
}

TEST_F(ErrorInesperado, AWorkThatRunsThroughOrEndsTheProgramIsLeftAlone) {
    bool corrio = false;
    EXPECT_TRUE(mMainTramvale::AtraparErrorInesperado("Main", [&] { corrio = true; }));
    EXPECT_TRUE(corrio);
    // ProgramEnded must pass through to the caller: caught as a fault, it would show a box and the
    // program would go on.
    EXPECT_THROW(mMainTramvale::AtraparErrorInesperado("Main", [] { platform::ProgramEnd::end(0); }),
                 platform::ProgramEnded);
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_TRUE(log.empty());
}

// The log itself failing must not hide the message.
TEST_F(ErrorInesperado, AFailingLogStillShowsTheMessage) {
    mMainTramvale::EstablecerEscritorActividad(
        [](long, const QString &) { throw platform::VbError(52, "Nombre o número de archivo incorrecto"); });
    EXPECT_FALSE(mMainTramvale::AtraparErrorInesperado("Main", [] { throw platform::VbError(5, "x"); }));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // The box tells the work's error 5, not the 52 thrown by the writer.
    EXPECT_EQ(dialogos.shown()[0].text, "Error 5 - x");
}

}  // namespace
