#pragma once

namespace mMainTramvale {

// Creates the application, runs the start-up and the event loop; returns the exit code.
int Run(int argc, char *argv[]);

}  // namespace mMainTramvale
