#pragma once

#include <QString>

// An installed program works in the user's own program folder (~/.local/share/tramvale), or in the
// one TRAMVALE_HOME names. Without a Bases.ini there, it says where it looked, what Bases.ini holds and how
// to make a demo, and ends before it writes anything: made by the start-up, that Bases.ini would point at an
// empty folder of the user's and leave half an installation.
namespace mMainTramvale {

// True for a program folder without Bases.ini that the program did not choose by itself: the
// installed program's own, or the one TRAMVALE_HOME names. A folder named by TRAMVALE_HOME that
// holds SS.mdb is server folder and program folder in one, whose Bases.ini the start-up writes.
bool FaltaInstalacion();
// The message that says so, with the program folder's path.
QString TextoFaltaInstalacion();

}  // namespace mMainTramvale
