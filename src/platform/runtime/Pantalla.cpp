#include "platform/runtime/Pantalla.h"

#include <QByteArray>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool falta(const char *variable) {
    return qEnvironmentVariableIsEmpty(variable);
}

// A platform of the list that can start: one that needs no display, or one whose display is named.
bool puedeIniciar(const QString &plataforma) {
    if (plataforma == QLatin1String("xcb")) return !falta("DISPLAY");
    if (plataforma.startsWith(QLatin1String("wayland"))) return !falta("WAYLAND_DISPLAY");
    return true;
}

const char *g_programa = "";
QtMessageHandler g_anterior = nullptr;

void alAbrirPantalla(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
    if (tipo != QtFatalMsg) {
        if (g_anterior)
            g_anterior(tipo, contexto, texto);
        else
            std::fprintf(stderr, "%s\n", qFormatLogMessage(tipo, contexto, texto).toLocal8Bit().constData());
        return;
    }
    // Qt's own words advise reinstalling, which mends nothing here.
    std::fprintf(stderr,
                 "%s: no se pudo abrir la pantalla que indican DISPLAY, WAYLAND_DISPLAY o QT_QPA_PLATFORM. "
                 "Inicie el programa desde una sesión gráfica X11 o Wayland.\n",
                 g_programa);
    std::fflush(stderr);
    std::_Exit(1);
}

// The platforms of QT_QPA_PLATFORM none of which can start for want of its display, else empty.
QString plataformaSinPantalla() {
    // Qt tries the platforms of a list separated by ";" in turn; each may carry ":options".
    const QStringList plataformas =
        qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList sinPantalla;
    for (const QString &p : plataformas) {
        const QString nombre = p.section(QLatin1Char(':'), 0, 0).trimmed();
        if (puedeIniciar(nombre)) return QString();
        sinPantalla << nombre;
    }
    return sinPantalla.join(QLatin1Char(';'));
}

}  // namespace

bool hayPantalla() {
    return !falta("DISPLAY") || !falta("WAYLAND_DISPLAY") || !falta("QT_QPA_PLATFORM");
}

QString motivoSinPantalla() {
    if (!hayPantalla())
        return QStringLiteral(
            "no hay pantalla: no están definidas DISPLAY (X11) ni WAYLAND_DISPLAY (Wayland)");
    if (const QString plataforma = plataformaSinPantalla(); !plataforma.isEmpty())
        return QStringLiteral("no hay pantalla para la plataforma de ventanas pedida (QT_QPA_PLATFORM=") +
               plataforma + QStringLiteral("): quite QT_QPA_PLATFORM o indique la pantalla");
    return QString();
}

GuardiaPantalla::GuardiaPantalla(const char *programa) {
    g_programa = programa;
    m_anterior = qInstallMessageHandler(alAbrirPantalla);
    g_anterior = m_anterior;
}

GuardiaPantalla::~GuardiaPantalla() {
    qInstallMessageHandler(m_anterior);
    g_anterior = nullptr;
}

}  // namespace platform
