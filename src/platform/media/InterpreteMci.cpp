/*
 * Turns text commands into calls on one media player and answers each with a code and, for
 * queries, a text. Enviar splits the command into words, deals with open and the device "all"
 * first, refuses what it does not support and only then asks for an open player; open, set and
 * status go on to Abrir, Fijar and Estado. The player works in milliseconds throughout, while
 * m_enCuadros says whether the caller's positions are frames. Mci() gives the program's
 * interpreter unless setMci put another in its place.
 */
#include "platform/media/InterpreteMci.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

// Follows on from the values of CodigoMci, which end at 3, and must stay distinct from them:
// TextoError switches over both.
constexpr int FueraDeRango = 4;
// A file that does not tell its frame rate is counted at the rate of most of the family's videos.
constexpr double CuadrosSupuestos = 25.0;

// Left, top, width and height, not the far corner: a 320 by 240 picture at 10, 20 gives "10 20 320
// 240".
QString ConEspacios(const QRect &r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Takes a whole decimal number, sign included. On failure valor becomes 0 instead of keeping what
// it had, so the result must be checked before valor is used.
bool Numero(const QString &texto, std::int64_t &valor) {
    bool ok = false;
    valor = texto.toLongLong(&ok);
    return ok;
}

// The words of a command, the quoted file name of an open kept whole.
QStringList Palabras(const QString &comando) {
    QStringList palabras;
    QString actual;
    bool entreComillas = false;
    for (const QChar c : comando) {
        // A closing quote ends the word by itself, and an empty pair of quotes still counts as a
        // word. Quoted text keeps its case for the file name, while other words are lowered so
        // that commands can be compared exactly: OPEN "My Clip.avi" ALIAS Movie gives open, My
        // Clip.avi, alias, movie.
        if (c == QLatin1Char('"')) {
            entreComillas = !entreComillas;
            if (!entreComillas) {
                palabras << actual;
                actual.clear();
            }
        } else if (c.isSpace() && !entreComillas) {
            if (!actual.isEmpty()) palabras << actual.toLower();
            actual.clear();
        } else {
            actual += c;
        }
    }
    // With a quote left open, the rest of the command is one last word with its case kept.
    if (!actual.isEmpty()) palabras << (entreComillas ? actual : actual.toLower());
    // A closing "wait" has no effect here: "play movie wait" runs as "play movie". Dropping it now
    // lets the callers compare exact word counts.
    if (!palabras.isEmpty() && palabras.back() == QLatin1String("wait")) palabras.removeLast();
    return palabras;
}

// Compares only the first words, so a longer command matches too; a caller that allows no extra
// words must also check p.size().
bool EsDe(const QStringList &p, std::initializer_list<const char *> prefijo) {
    int i = 0;
    for (const char *palabra : prefijo) {
        if (i >= p.size() || p[i] != QLatin1String(palabra)) return false;
        ++i;
    }
    return true;
}

}  // namespace

InterpreteMci::InterpreteMci(Fabrica fabrica) : m_fabrica(std::move(fabrica)) {}

InterpreteMci::~InterpreteMci() = default;

QString InterpreteMci::TextoError(int codigo) {
    switch (codigo) {
        case CodigoMci::Ok:
            return QString();
        case CodigoMci::NoSoportado:
            return QStringLiteral("Comando no soportado por el reproductor");
        case CodigoMci::SinArchivo:
            return QStringLiteral("No hay ningún archivo abierto");
        case CodigoMci::NoSeAbrio:
            return QStringLiteral("No se pudo abrir el archivo");
        case FueraDeRango:
            return QStringLiteral("La posición está fuera del archivo");
        default:
            return QStringLiteral("Error desconocido del reproductor");
    }
}

// The result is above 0 even with no player or an unknown rate, which lets DesdeFormato and the
// step command divide by it.
double InterpreteMci::Cuadros() const {
    const double fps = m_reproductor ? m_reproductor->CuadrosPorSegundo() : 0;
    return fps > 0 ? fps : CuadrosSupuestos;
}

// Player to caller. At 25 frames per second, 10000 ms becomes 250 frames; in milliseconds the
// value passes through untouched.
std::int64_t InterpreteMci::EnFormato(std::int64_t ms) const {
    return m_enCuadros ? std::llround(static_cast<double>(ms) * Cuadros() / 1000.0) : ms;
}

// Caller to player, rounded to the nearest millisecond. At 29.97 frames per second, frame 1 is
// 33.37 ms and becomes 33; EnFormato turns that into 0.989 and rounds it back to 1, where cutting
// the decimals would give 0.
std::int64_t InterpreteMci::DesdeFormato(std::int64_t valor) const {
    return m_enCuadros ? std::llround(static_cast<double>(valor) * 1000.0 / Cuadros()) : valor;
}

int InterpreteMci::Abrir(const QStringList &p, const QString &) {
    // open <file> type mpegvideo alias movie [parent <id> style <style>]
    if (p.size() < 2) return CodigoMci::NoSoportado;
    const int alias = static_cast<int>(p.indexOf(QStringLiteral("alias")));
    if (alias < 0 || alias + 1 >= p.size() || p[alias + 1] != QLatin1String("movie"))
        return CodigoMci::NoSoportado;
    // Without a "parent" the id stays 0, which asks the player for a window of its own. A "parent"
    // with no number after it refuses the command, and the words after the id are not read.
    std::int64_t ventana = 0;
    const int padre = static_cast<int>(p.indexOf(QStringLiteral("parent")));
    if (padre >= 0 && (padre + 1 >= p.size() || !Numero(p[padre + 1], ventana)))
        return CodigoMci::NoSoportado;
    // From here the earlier file is closed whatever happens next: a failed open leaves no device,
    // whereas a command refused above leaves the earlier one open.
    m_reproductor.reset();
    auto reproductor = m_fabrica ? m_fabrica() : nullptr;
    if (!reproductor || !reproductor->Abrir(p[1], static_cast<std::uintptr_t>(ventana)))
        return CodigoMci::NoSeAbrio;
    // Stored only once the file is open, so a non-null m_reproductor means there is a file to work
    // on. The other commands rely on that.
    m_reproductor = std::move(reproductor);
    // Each opened file starts in milliseconds, even if the one before was set to frames.
    m_enCuadros = false;
    return CodigoMci::Ok;
}

// Needs an open player, which Enviar checks before calling. The words after the device are joined
// again to name the query, so "status movie time format" asks for "time format".
int InterpreteMci::Estado(const QStringList &p, QString &respuesta) {
    ReproductorMedia &r = *m_reproductor;
    const QString que = p.mid(2).join(QLatin1Char(' '));
    if (que == QLatin1String("mode")) {
        switch (r.EstadoActual()) {
            case media::Estado::Reproduciendo:
                respuesta = QStringLiteral("playing");
                break;
            case media::Estado::Pausado:
                respuesta = QStringLiteral("paused");
                break;
            default:
                respuesta = QStringLiteral("stopped");
        }
    } else if (que == QLatin1String("length")) {
        respuesta = QString::number(EnFormato(r.DuracionMs()));
    } else if (que == QLatin1String("position")) {
        respuesta = QString::number(EnFormato(r.PosicionMs()));
    } else if (que == QLatin1String("audio")) {
        respuesta = r.Audio() ? QStringLiteral("on") : QStringLiteral("off");
    } else if (que == QLatin1String("video")) {
        respuesta = r.Video() ? QStringLiteral("on") : QStringLiteral("off");
    } else if (que == QLatin1String("time format")) {
        respuesta = m_enCuadros ? QStringLiteral("frames") : QStringLiteral("milliseconds");
    } else if (que == QLatin1String("ready")) {
        // Reaching this point already takes an open file.
        respuesta = QStringLiteral("true");
    } else if (que == QLatin1String("frame rate") || que == QLatin1String("nominal frame rate")) {
        // In thousandths of a frame per second: 29.97 gives 29970. It asks the player directly, so
        // an unknown rate is told as 0 and not as the assumed 25.
        respuesta = QString::number(std::llround(r.CuadrosPorSegundo() * 1000.0));
    } else if (que == QLatin1String("speed")) {
        respuesta = QString::number(r.Velocidad());
    } else if (que == QLatin1String("volume")) {
        respuesta = QString::number(r.Volumen());
    } else {
        return CodigoMci::NoSoportado;
    }
    return CodigoMci::Ok;
}

// Needs an open player, like Estado. Each form is matched by its exact word count, and whatever
// fits none of them falls through to NoSoportado.
int InterpreteMci::Fijar(const QStringList &p) {
    ReproductorMedia &r = *m_reproductor;
    if (EsDe(p, {"set", "movie", "audio", "all"}) && p.size() == 5 &&
        (p[4] == QLatin1String("on") || p[4] == QLatin1String("off"))) {
        r.FijarAudio(p[4] == QLatin1String("on"));
        return CodigoMci::Ok;
    }
    std::int64_t valor = 0;
    if (EsDe(p, {"set", "movie", "speed"}) && p.size() == 4 && Numero(p[3], valor) && valor >= 0) {
        r.FijarVelocidad(static_cast<int>(valor));
        return CodigoMci::Ok;
    }
    // Changes only how this class converts positions; the player is not told.
    if (EsDe(p, {"set", "movie", "time", "format"}) && p.size() == 5) {
        if (p[4] == QLatin1String("ms") || p[4] == QLatin1String("milliseconds")) {
            m_enCuadros = false;
            return CodigoMci::Ok;
        }
        if (p[4] == QLatin1String("frames")) {
            m_enCuadros = true;
            return CodigoMci::Ok;
        }
    }
    return CodigoMci::NoSoportado;
}

int InterpreteMci::Enviar(const QString &comando, QString *respuesta) {
    // Gets the text as it was sent, before it is split, so refused commands are seen as well.
    if (m_observador) m_observador(comando);
    const QStringList p = Palabras(comando);
    if (p.size() < 2) return CodigoMci::NoSoportado;
    const QString &verbo = p[0];
    const QString &dispositivo = p[1];
    // Comes before the device checks because the second word of an open is the file name, not a
    // device.
    if (verbo == QLatin1String("open")) return Abrir(p, comando);
    if (dispositivo == QLatin1String("all")) {
        // Succeeds with nothing open as well, as does the video switch below.
        if (EsDe(p, {"close", "all"}) && p.size() == 2) {
            m_reproductor.reset();
            return CodigoMci::Ok;
        }
        if (EsDe(p, {"set", "all", "video"}) && p.size() == 4 &&
            (p[3] == QLatin1String("on") || p[3] == QLatin1String("off"))) {
            if (m_reproductor) m_reproductor->FijarVideo(p[3] == QLatin1String("on"));
            return CodigoMci::Ok;
        }
        return CodigoMci::NoSoportado;
    }
    if (dispositivo != QLatin1String("movie")) return CodigoMci::NoSoportado;
    // Channels, monitors and colour depth are not the player's to tell or change.
    const bool canal = p.contains(QStringLiteral("left")) || p.contains(QStringLiteral("right"));
    // Looked for anywhere in the command and ahead of the open-file check, so these answer
    // NoSoportado even when no file is open.
    if (canal || p.contains(QStringLiteral("monitor")) || p.contains(QStringLiteral("bitsperpel")))
        return CodigoMci::NoSoportado;
    if (!m_reproductor) return CodigoMci::SinArchivo;
    ReproductorMedia &r = *m_reproductor;
    std::int64_t valor = 0;
    QString texto;
    int codigo = CodigoMci::Ok;
    if (verbo == QLatin1String("close") && p.size() == 2) {
        // Destroys the player that r refers to; nothing after this branch may use r.
        m_reproductor.reset();
    } else if (verbo == QLatin1String("play")) {
        if (p.size() == 2) {
            r.Reproducir(false);
        } else if (p.size() == 3 && p[2] == QLatin1String("fullscreen")) {
            r.Reproducir(true);
        } else if (p.size() == 4 && p[2] == QLatin1String("from") && Numero(p[3], valor)) {
            const std::int64_t ms = DesdeFormato(valor);
            // Both ends are allowed. The check comes before the player is touched, so a refused
            // position leaves playback as it was.
            if (ms < 0 || ms > r.DuracionMs()) return FueraDeRango;
            r.Buscar(ms);
            r.Reproducir(false);
        } else {
            codigo = CodigoMci::NoSoportado;
        }
    } else if (verbo == QLatin1String("pause") && p.size() == 2) {
        r.Pausar();
    } else if (verbo == QLatin1String("resume") && p.size() == 2) {
        // When the player is not paused this does nothing and still answers Ok.
        if (r.EstadoActual() == media::Estado::Pausado) r.Reproducir(false);
    } else if (verbo == QLatin1String("stop") && p.size() == 2) {
        r.Detener();
    } else if (verbo == QLatin1String("seek") && p.size() == 4 && p[2] == QLatin1String("to")) {
        std::int64_t ms = 0;
        if (p[3] == QLatin1String("start"))
            ms = 0;
        else if (p[3] == QLatin1String("end"))
            ms = r.DuracionMs();
        else if (Numero(p[3], valor))
            ms = DesdeFormato(valor);
        else
            return CodigoMci::NoSoportado;
        if (ms < 0 || ms > r.DuracionMs()) return FueraDeRango;
        // Pausing first keeps a seek during playback from playing on at the new place, unlike
        // "play from", which seeks and then plays.
        r.Pausar();
        r.Buscar(ms);
    } else if (verbo == QLatin1String("step") && p.size() == 4 && p[2] == QLatin1String("by") &&
               Numero(p[3], valor)) {
        // Counts frames whatever the time format: at 25 frames per second, "step movie by 5" moves
        // 200 ms ahead and "by -5" 200 ms back.
        const std::int64_t ms =
            r.PosicionMs() + std::llround(static_cast<double>(valor) * 1000.0 / Cuadros());
        if (ms < 0 || ms > r.DuracionMs()) return FueraDeRango;
        r.Pausar();
        r.Buscar(ms);
    } else if (EsDe(p, {"put", "movie", "window"})) {
        std::int64_t v[4] = {};
        if (p.size() == 3) {
            // The empty rectangle asks for the picture's own size.
            r.UbicarVentana(QRect());
        } else if (p.size() == 8 && p[3] == QLatin1String("at") && Numero(p[4], v[0]) && Numero(p[5], v[1]) &&
                   Numero(p[6], v[2]) && Numero(p[7], v[3])) {
            r.UbicarVentana(QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                  static_cast<int>(v[3])));
        } else {
            codigo = CodigoMci::NoSoportado;
        }
    } else if (EsDe(p, {"window", "movie", "state"}) && p.size() == 4) {
        static const QStringList estados{QStringLiteral("hide"), QStringLiteral("show"),
                                         QStringLiteral("minimized"), QStringLiteral("restore")};
        if (estados.contains(p[3]))
            r.EstadoVentana(p[3]);
        else
            codigo = CodigoMci::NoSoportado;
    } else if (verbo == QLatin1String("set")) {
        codigo = Fijar(p);
    } else if (EsDe(p, {"setaudio", "movie", "volume", "to"}) && p.size() == 5 && Numero(p[4], valor)) {
        // Limited before narrowing to int, so a huge number cannot wrap around: 1500 becomes 1000
        // and -5 becomes 0.
        r.FijarVolumen(static_cast<int>(std::clamp<std::int64_t>(valor, 0, 1000)));
    } else if (verbo == QLatin1String("status")) {
        codigo = Estado(p, texto);
    } else if (EsDe(p, {"info", "movie", "product"}) && p.size() == 3) {
        texto = r.Producto();
    } else if (EsDe(p, {"info", "movie", "version"}) && p.size() == 3) {
        texto = r.Version();
    } else if (EsDe(p, {"where", "movie", "destination"})) {
        texto = ConEspacios(r.Destino());
    } else if (EsDe(p, {"where", "movie", "source"}) && p.size() == 3) {
        texto = ConEspacios(QRect(QPoint(0, 0), r.TamanoOriginal()));
    } else {
        codigo = CodigoMci::NoSoportado;
    }
    // A null text marks a command without a reply, so the caller's string is left alone; an empty
    // but non-null reply is still copied.
    if (codigo == CodigoMci::Ok && !texto.isNull() && respuesta) *respuesta = texto;
    return codigo;
}

namespace {
InterpreteMci *instalado = nullptr;
}

// Made at first use and released with the application: its player must not outlive Qt.
InterpreteMci &Mci() {
    static InterpreteMci *delPrograma = nullptr;
    if (!delPrograma) {
        delPrograma = new InterpreteMci;
        // Runs while the QCoreApplication is being destroyed. Clearing the pointer makes a later
        // call build and register a new interpreter instead of returning the deleted one.
        qAddPostRoutine([] {
            delete delPrograma;
            delPrograma = nullptr;
        });
    }
    return instalado ? *instalado : *delPrograma;
}

void setMci(InterpreteMci *interprete) {
    instalado = interprete;
}

}  // namespace platform::media
