#pragma once

namespace mMainTramvale {

// Installs what the lower layers call upward: the translation of messages, the please-wait
// window's detail line, the activity log's lines of the lookup's parallel reads and of the printed
// fonts, the selection controls the lookup dialog places, and the review window and billing analysis
// the generation run calls. Start-up calls it first; so does every test program.
void InstalarEnlacesCapas();

}  // namespace mMainTramvale
