#pragma once

namespace platform {

// Whether Qt can reach a window system: an X or Wayland display, or a platform named by
// QT_QPA_PLATFORM (offscreen, for instance). Without one a QApplication cannot be made.
bool hayPantalla();

}  // namespace platform
