#include "platform/dialogs/QtDialogService.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/ProgramEnd.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

using namespace platform;

TEST(ScriptedDialogs, AnswersQuestionsFromTheScriptAndRecordsWhatWasShown) {
    ScriptedDialogService dialogs;
    dialogs.answer(MsgAnswer::Retry);
    EXPECT_EQ(Dialogs().messageBox("Informe", MsgStyle::Information, "T"), MsgAnswer::Ok);
    EXPECT_EQ(Dialogs().messageBox("¿Reintentar?", MsgStyle::RetryCancel + MsgStyle::Critical, "Error"),
              MsgAnswer::Retry);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, "¿Reintentar?");
    EXPECT_EQ(dialogs.shown()[1].style, 21);
    EXPECT_EQ(dialogs.shown()[1].title, "Error");
}

TEST(ScriptedDialogs, AnUnscriptedQuestionThrowsInsteadOfWaiting) {
    ScriptedDialogService dialogs;
    EXPECT_THROW(Dialogs().messageBox("¿Seguro?", MsgStyle::YesNo, ""), std::logic_error);
    EXPECT_THROW(Dialogs().browseFolder("Carpeta", ""), std::logic_error);
    dialogs.answerInput(std::nullopt);
    EXPECT_FALSE(Dialogs().inputText("Valor", "", "").has_value());
}

TEST(ProgramEnd, TestFormThrowsWithTheCode) {
    try {
        ProgramEnd::end(3);
        FAIL() << "end returned";
    } catch (const ProgramEnded &e) {
        EXPECT_EQ(e.code(), 3);
    }
}

TEST(ErrorState, RecordsAndClearsTheLastFailure) {
    ErrorState::clear();
    EXPECT_FALSE(ErrorState::isSet());
    ErrorState::set(VbError(-2147467259, "duplicada"));
    EXPECT_EQ(ErrorState::number(), -2147467259);
    EXPECT_EQ(ErrorState::description(), "duplicada");
    ErrorState::clear();
    EXPECT_EQ(ErrorState::number(), 0);
    EXPECT_TRUE(ErrorState::description().isEmpty());
}

TEST(Clock, CanBeFixedAndReset) {
    const QDateTime fixed(QDate(2024, 2, 29), QTime(10, 30));
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
    Clock::reset();
    EXPECT_NE(Clock::today(), QDate(2024, 2, 29));
}

// Each question of the program opens above the wait window, which stays on top of every window.
TEST(QtDialogs, EveryQuestionOpensAboveTheWaitWindow) {
    QtDialogService qt;
    const std::pair<const char *, std::function<void()>> preguntas[] = {
        {"messageBox", [&] { qt.messageBox("¿Seguro?", MsgStyle::YesNo + MsgStyle::Question, ""); }},
        {"browseFolder", [&] { qt.browseFolder("Seleccione un Directorio", ""); }},
        {"openFile", [&] { qt.openFile("Abrir", "*.txt", ""); }},
        {"saveFile", [&] { qt.saveFile("Guardar", "*.txt", ""); }},
        {"inputText", [&] { qt.inputText("Valor", "", ""); }},
        {"chooseColor", [&] { qt.chooseColor(Qt::red); }},
    };
    for (const auto &[nombre, preguntar] : preguntas) {
        bool encima = false, vista = false;
        // Answers the question as a user would, once it is up.
        QTimer responder;
        QObject::connect(&responder, &QTimer::timeout, [&] {
            auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialogo) return;
            vista = true;
            encima = dialogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            dialogo->reject();
        });
        responder.start(5);
        preguntar();
        EXPECT_TRUE(vista) << nombre;
        EXPECT_TRUE(encima) << nombre;
    }
}
