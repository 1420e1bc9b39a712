#pragma once

namespace mMainTramvale {

// Exit code of the first start that set the regional formats: the next start finds them set, so
// a launcher may start the program again at once.
constexpr int kSalidaConfiguracionRegional = 3;

// The start-up: regional formats, log, server folder or data source, connections, session
// state, main window. Ends the program (platform::ProgramEnd) at its fixed exits.
void Main();
// Registers msscript.ocx of the program folder when it is there.
void RegistrarScriptControl();

// Creates the application, runs the start-up and the event loop; returns the exit code.
int Run(int argc, char *argv[]);

}  // namespace mMainTramvale
