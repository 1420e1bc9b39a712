#pragma once

#include <QString>
#include <QtMessageHandler>

namespace platform {

// Whether Qt can reach a window system: an X or Wayland display, or a platform named by
// QT_QPA_PLATFORM (offscreen, for instance). Without one a QApplication cannot be made.
bool hayPantalla();

// Why no window can be shown, in the user's words ("no hay pantalla ..."); empty when there is a
// display or a platform that needs none. A window system asked for by name in QT_QPA_PLATFORM
// whose display is missing (xcb without DISPLAY, wayland without WAYLAND_DISPLAY, every one of a
// list) counts as none: Qt would end the process in its own words when it cannot start it.
QString motivoSinPantalla();

// While alive, a window system that Qt cannot open after all (a display named but not reachable)
// ends the process with "<programa>: no se pudo abrir la pantalla que indica DISPLAY=:1 ..." on
// standard error and code 1, in place of Qt's abort. Qt's own lines of that time are held until
// then: they follow the Spanish line, or go out as usual once the window system is open.
class GuardiaPantalla {
public:
    explicit GuardiaPantalla(const char *programa);
    ~GuardiaPantalla();
    GuardiaPantalla(const GuardiaPantalla &) = delete;
    GuardiaPantalla &operator=(const GuardiaPantalla &) = delete;

private:
    QtMessageHandler m_anterior;
};

}  // namespace platform
