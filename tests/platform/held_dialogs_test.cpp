// While work holds what other terminals need, messages and questions are kept and answered at once
// with the answer that gives up; they are shown once the outermost scope lets go.
#include "platform/dialogs/HeldDialogs.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "support/EstiloMensaje.h"

#include <gtest/gtest.h>
#include <QColor>

using namespace platform;

TEST(HeldDialogs, AQuestionIsAnsweredByGivingUpAndShownAsAMessageOnceReleased) {
    struct Caso {
        int estilo;
        int respuesta;
    };
    // The answer that gives up depends on the buttons: Cancel where there is one, No for YesNo,
    // Abort for AbortRetryIgnore, and Ok for a plain message.
    const Caso casos[] = {
        {MsgStyle::OkOnly | MsgStyle::Information, MsgAnswer::Ok},
        {MsgStyle::OkCancel, MsgAnswer::Cancel},
        {MsgStyle::AbortRetryIgnore, MsgAnswer::Abort},
        {MsgStyle::YesNoCancel | MsgStyle::Question, MsgAnswer::Cancel},
        {MsgStyle::YesNo | MsgStyle::Exclamation, MsgAnswer::No},
        {MsgStyle::RetryCancel | MsgStyle::Critical, MsgAnswer::Cancel},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estilo);
        ScriptedDialogService dialogs;  // an unscripted question would throw
        {
            HeldDialogs held;
            EXPECT_TRUE(HeldDialogs::holding());
            // Dialogs() now goes through the open scope, so the scripted service gets nothing
            // until the release, as the next check shows.
            EXPECT_EQ(Dialogs().messageBox(QStringLiteral("¿Seguro?"), c.estilo, QStringLiteral("T")),
                      c.respuesta);
            EXPECT_TRUE(dialogs.shown().empty());
            held.release();
        }
        EXPECT_FALSE(HeldDialogs::holding());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("¿Seguro?"));
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("T"));
        const bool pregunta = testsupport::botonesDe(c.estilo) != MsgStyle::OkOnly;
        // A question shown after the fact has already been answered, so it loses its buttons:
        // YesNoCancel with Question arrives as a plain Exclamation. A message that asked nothing
        // keeps its style.
        EXPECT_EQ(dialogs.shown()[0].style, pregunta ? int(MsgStyle::Exclamation) : c.estilo);
    }
}

TEST(HeldDialogs, TheOtherDialogsAnswerAsCancelledWhileHeld) {
    ScriptedDialogService dialogs;
    HeldDialogs held;
    EXPECT_TRUE(Dialogs().browseFolder(QStringLiteral("Carpeta"), QString()).isEmpty());
    EXPECT_TRUE(Dialogs().openFile(QStringLiteral("Abrir"), QString(), QString()).isEmpty());
    EXPECT_TRUE(Dialogs().saveFile(QStringLiteral("Guardar"), QString(), QString()).isEmpty());
    EXPECT_FALSE(Dialogs().inputText(QStringLiteral("Valor"), QString(), QString()).has_value());
    EXPECT_FALSE(Dialogs().chooseColor(Qt::red, QString()).has_value());
    // Only message boxes are kept. These five calls leave nothing behind, so the release below has
    // nothing to show.
    EXPECT_TRUE(held.take().empty());
    held.release();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(HeldDialogs, AnInnerScopeHandsWhatItKeptToTheOuterOneAndTakeEmptiesIt) {
    ScriptedDialogService dialogs;
    HeldDialogs outer;
    Dialogs().messageBox(QStringLiteral("uno"), MsgStyle::Information, QString());
    {
        HeldDialogs released;
        Dialogs().messageBox(QStringLiteral("dos"), MsgStyle::Information, QString());
        // Releasing an inner scope shows nothing yet: "dos" passes to the outer scope, behind
        // "uno".
        released.release();
    }
    {
        HeldDialogs dropped;  // ends without release: still the outer one's to tell
        Dialogs().messageBox(QStringLiteral("tres"), MsgStyle::Information, QString());
    }
    EXPECT_TRUE(dialogs.shown().empty());
    // Messages come out in the order they were raised, whichever scope kept them, and the caller
    // is now the one to tell them.
    const auto kept = outer.take();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].text, QStringLiteral("uno"));
    EXPECT_EQ(kept[1].text, QStringLiteral("dos"));
    EXPECT_EQ(kept[2].text, QStringLiteral("tres"));
    // Raised after take, in a scope that is still holding, so it is the only one left for release
    // to show.
    Dialogs().messageBox(QStringLiteral("cuatro"), MsgStyle::Information, QString());
    outer.release();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("cuatro")});
}
