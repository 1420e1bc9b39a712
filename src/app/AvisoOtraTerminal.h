#pragma once

// What the user sees while a statement waits for a lock another copy of the program holds: the
// text "Esperando a otra terminal…" in the main window's status bar (and on the please-wait window
// when it is open), the windows painted and the user's input held back until the wait ends. A wait
// for the print server past two seconds is shown the same way, with its own text.
namespace mMainTramvale {

void InstalarAvisoOtraTerminal();

}  // namespace mMainTramvale
