/*
 * Checks the reason platform::motivoSinPantalla() gives, or the empty text when a window can be
 * shown, for combinations of three environment variables. Each case sets them through an Entorno,
 * asks for the reason while it lives, and lets its destructor restore them before the next case.
 */
#include "platform/runtime/Pantalla.h"

#include <gtest/gtest.h>
#include <QByteArray>

namespace {

const char *const kVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// The three variables as a case gives them, put back as they were at the end.
class Entorno {
public:
    // The arguments follow the order of kVariables, and an empty one unsets its variable instead
    // of setting it to "".
    Entorno(const char *plataforma, const char *display, const char *wayland) {
        const char *valores[] = {plataforma, display, wayland};
        for (int i = 0; i < 3; ++i) {
            m_antes[i] = qgetenv(kVariables[i]);
            m_habia[i] = qEnvironmentVariableIsSet(kVariables[i]);
            if (*valores[i])
                qputenv(kVariables[i], valores[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    ~Entorno() {
        for (int i = 0; i < 3; ++i) {
            if (m_habia[i])
                qputenv(kVariables[i], m_antes[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }

private:
    QByteArray m_antes[3];
    // Kept apart from the value because qgetenv gives empty bytes both for an unset variable and
    // for one set to nothing.
    bool m_habia[3] = {};
};

TEST(Pantalla, TheVariablesSayWhetherAWindowCanBeShownAndWhyNot) {
    const QString sinVariables =
        QStringLiteral("no hay pantalla: no están definidas DISPLAY (X11) ni WAYLAND_DISPLAY (Wayland)");
    const auto pedida = [](const char *plataforma) {
        return QStringLiteral("no hay pantalla para la plataforma de ventanas pedida (QT_QPA_PLATFORM=") +
               QLatin1String(plataforma) + QStringLiteral("): quite QT_QPA_PLATFORM o indique la pantalla");
    };
    // An empty motivo means a window can be shown. "wayland;xcb" is a list where one usable entry
    // is enough, so ":0" alone satisfies it. Options after a colon do not reach the message:
    // "xcb:nograb" is reported as "xcb".
    const struct {
        const char *plataforma, *display, *wayland;
        QString motivo;
    } casos[] = {
        {"", "", "", sinVariables},
        {"", ":0", "", {}},
        {"", "", "wayland-0", {}},
        {"offscreen", "", "", {}},
        {"minimal", "", "", {}},
        {"xcb", "", "", pedida("xcb")},
        {"xcb", "", "wayland-0", pedida("xcb")},
        {"xcb", ":0", "", {}},
        {"wayland", ":0", "", pedida("wayland")},
        {"wayland-egl", "", "wayland-0", {}},
        {"wayland;xcb", ":0", "", {}},
        {"wayland;xcb", "", "", pedida("wayland;xcb")},
        {"xcb:nograb", "", "", pedida("xcb")},
        {"offscreen:fontconfig", "", "", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.plataforma) + " | " + c.display + " | " + c.wayland);
        // It needs a name: an unnamed temporary would restore the variables before the check below
        // reads them.
        const Entorno entorno(c.plataforma, c.display, c.wayland);
        EXPECT_EQ(platform::motivoSinPantalla(), c.motivo);
    }
}

}  // namespace
