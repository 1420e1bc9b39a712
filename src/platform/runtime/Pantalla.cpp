#include "platform/runtime/Pantalla.h"

#include <QByteArray>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

// Qt's own lines while the window system opens, held back: when it fails, the user's line in
// Spanish comes first and Qt's English follows as detail.
QStringList &retenidas() {
    static QStringList lineas;
    return lineas;
}

// "DISPLAY=:97", the variables that named the window system that did not open.
QString pantallaPedida() {
    QStringList pedidas;
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!falta(variable))
            pedidas << QLatin1String(variable) + QLatin1Char('=') + qEnvironmentVariable(variable);
    return pedidas.join(QStringLiteral(", "));
}

void alAbrirPantalla(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
    if (tipo != QtFatalMsg) {
        retenidas() << qFormatLogMessage(tipo, contexto, texto);
        return;
    }
    // Qt's own words advise reinstalling, which mends nothing here.
    std::fprintf(stderr,
                 "%s: no se pudo abrir la pantalla que indica %s: no responde o no deja conectarse a este "
                 "usuario. Inicie el programa desde una sesión gráfica X11 o Wayland.\n",
                 g_programa, pantallaPedida().toLocal8Bit().constData());
    for (const QString &linea : retenidas()) std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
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
}

GuardiaPantalla::~GuardiaPantalla() {
    qInstallMessageHandler(m_anterior);
    // The window system opened: what Qt said meanwhile goes where it would have gone.
    for (const QString &linea : std::exchange(retenidas(), {})) {
        if (m_anterior)
            m_anterior(QtWarningMsg, QMessageLogContext(), linea);
        else
            std::fprintf(stderr, "%s\n", linea.toLocal8Bit().constData());
    }
}

}  // namespace platform
