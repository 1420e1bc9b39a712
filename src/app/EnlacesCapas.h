#pragma once

namespace mMainTramvale {

// Installs what the lower layers call upward: the translation of messages and the please-wait
// window's detail line. Start-up calls it first; so does every test program.
void InstalarEnlacesCapas();

}  // namespace mMainTramvale
