#pragma once

#include <QStringList>

// The dialogs the test double was asked for while this thread held a transaction or a named lock
// (platform::db::HeldWork): no dialog may come then, since one person reading it would stall every
// other terminal. Kept until taken.
namespace platform {

// Their texts, in order; the list is emptied.
QStringList takeDialogsShownWhileWorkHeld();

}  // namespace platform
