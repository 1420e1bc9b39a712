#pragma once

#include <QStringList>

// The dialogs asked for while this thread held a transaction or a named lock
// (platform::db::HeldWork) with no HeldDialogs scope gathering them: the dialog service kept them
// for the end of the work, but the work should have said it would. No dialog may come then, since
// one person reading it would stall every other terminal. Tests fail on them.
namespace platform {

// Noted by the dialog service (and by the tests' double, should it be asked directly); the last
// hundred are kept until taken.
void noteDialogWhileWorkHeld(const QString &text);

// Their texts, in order; the list is emptied.
QStringList takeDialogsShownWhileWorkHeld();

}  // namespace platform
