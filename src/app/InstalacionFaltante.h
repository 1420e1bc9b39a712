#pragma once

#include <QString>

// An installed program works in the user's own program folder (~/.local/share/tramvale). Without
// a Bases.ini there, it says where it looked, what Bases.ini holds and how to make a demo, and
// ends before it writes anything: made by the start-up, that Bases.ini would point at an empty
// folder of the user's and leave half an installation.
namespace mMainTramvale {

// True for an installed program, TRAMVALE_HOME unset, whose program folder holds no Bases.ini.
bool FaltaInstalacion();
// The message that says so, with the program folder's path.
QString TextoFaltaInstalacion();

}  // namespace mMainTramvale
