#pragma once

namespace mMainTramvale {

// The start-up: regional formats, log, server folder or data source, connections, session
// state, main window. Ends the program (platform::ProgramEnd) at its fixed exits.
void Main();
// Registers msscript.ocx of the program folder when it is there.
void RegistrarScriptControl();

// Creates the application, runs the start-up and the event loop; returns the exit code.
int Run(int argc, char *argv[]);

}  // namespace mMainTramvale
