#pragma once

namespace mMainTramvale {

// Installs what the lower layers call upward: the translation of messages, the please-wait
// window's detail line and the selection controls the lookup dialog places. Start-up calls it first; so does
// every test program.
void InstalarEnlacesCapas();

}  // namespace mMainTramvale
