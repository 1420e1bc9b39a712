/*
 * Drives a movie by sending MCI text commands to the platform's interpreter, under the alias
 * "movie" that the open methods assign. Commands go through Mandar and questions through
 * Consultar; both leave their result code in Error, which checkError turns into text. Numeric
 * answers are parsed from the start of the reply text and, for whole numbers, rounded with a range
 * check. Positions and lengths depend on the time format set on the device, so the methods that
 * measure them set it first, and it stays set afterwards.
 */
#include "controls/clsVideos.h"

#include "platform/dialogs/HeldDialogs.h"
#include "platform/media/InterpreteMci.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RelojMonotono.h"
#include "platform/runtime/RuntimeErrors.h"

#include <cmath>
#include <limits>

namespace {

const QString Comillas = QStringLiteral("\"");
// Between two looks at the clock the program's events are served, then the thread rests.
constexpr int DescansoEspera = 10;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding and before the cast, since casting a double outside 32 bits is undefined in C++; such a
// value raises Overflow instead.
std::int32_t AEntero(double valor) {
    const double redondeado = std::nearbyint(valor);  // halves to even
    if (redondeado < std::numeric_limits<std::int32_t>::min() ||
        redondeado > std::numeric_limits<std::int32_t>::max())
        platform::RuntimeErrors::raise(platform::RuntimeErrors::Overflow);
    return static_cast<std::int32_t>(redondeado);
}

// The number at the start of a reply, "." as the decimal point; 0 when it begins with none.
double NumeroAlPrincipio(const QString &texto) {
    return platform::Val(texto);
}

}  // namespace

// Error is overwritten by each command, so after a method that sends several only the last result
// remains.
void clsVideos::Mandar(const QString &comando) {
    Error = platform::media::Mci().Enviar(comando, nullptr);
}

// The reply stays in m_respuesta until the next question; the caller gets its own QString.
QString clsVideos::Consultar(const QString &consulta) {
    Error = platform::media::Mci().Enviar(consulta, &m_respuesta);
    return m_respuesta;
}

double clsVideos::NumeroDe(const QString &consulta) {
    return NumeroAlPrincipio(Consultar(consulta));
}

// Can raise Overflow through AEntero, unlike NumeroDe, which gives the number unrounded.
std::int32_t clsVideos::EnteroDe(const QString &consulta) {
    return AEntero(NumeroDe(consulta));
}

void clsVideos::stepFrames(std::int32_t numFrames) {
    Mandar(QStringLiteral("step movie by ") + QString::number(numFrames));
}
void clsVideos::restoreSizeDefault() {
    Mandar(QStringLiteral("put movie window"));
}
void clsVideos::openMovie() {
    // Frees the alias before it is taken again. When nothing was open, the failure of this close
    // is replaced in Error by the result of the open.
    Mandar(QStringLiteral("close movie"));
    // The quotes keep a path with spaces together as one argument.
    Mandar(QStringLiteral("open ") + Comillas + FileName + Comillas +
           QStringLiteral(" type mpegvideo alias movie"));
}
void clsVideos::openMovieWindow(std::int32_t hWnd, const QString &WindowStyle) {
    // Same order as openMovie: the alias is released first, and Error ends with the result of the
    // open.
    Mandar(QStringLiteral("close movie"));
    Mandar(QStringLiteral("open ") + Comillas + FileName + Comillas +
           QStringLiteral(" type mpegvideo alias movie parent ") + QString::number(hWnd) +
           QStringLiteral(" style ") + WindowStyle + QStringLiteral(" "));
}
void clsVideos::minimizeMovie() {
    Mandar(QStringLiteral("window movie state minimized"));
}
void clsVideos::playMovie() {
    Mandar(QStringLiteral("play movie"));
}
void clsVideos::hideMovie() {
    Mandar(QStringLiteral("window movie state hide"));
}
void clsVideos::showMovie() {
    Mandar(QStringLiteral("window movie state show"));
}
void clsVideos::restoreMovie() {
    Mandar(QStringLiteral("window movie state restore"));
}
void clsVideos::stopMovie() {
    Mandar(QStringLiteral("stop movie"));
}

// Splits a reply of four numbers at its spaces: "0 0 320 240" has p1 = 1 and p2 = 3, then p3 = 3
// within the rest "320 240". Values are written as they are found, so a reply cut short leaves the
// remaining arguments as the caller had them; with a single space only wLeft changes.
void clsVideos::extractCurrentMovieSize(std::int32_t &wLeft, std::int32_t &wTop, std::int32_t &Width,
                                        std::int32_t &Height) {
    const QString texto = getCurrentSize();
    const auto p1 = texto.indexOf(QLatin1Char(' '));
    if (p1 < 0) return;
    const auto p2 = texto.indexOf(QLatin1Char(' '), p1 + 1);
    wLeft = AEntero(NumeroAlPrincipio(texto.left(p1)));
    if (p2 < 0) return;
    wTop = AEntero(NumeroAlPrincipio(texto.mid(p1 + 1, p2 - p1 - 1)));
    const QString resto = texto.mid(p2 + 1);
    const auto p3 = resto.indexOf(QLatin1Char(' '));
    if (p3 < 0) return;
    Width = AEntero(NumeroAlPrincipio(resto.left(p3)));
    Height = AEntero(NumeroAlPrincipio(resto.mid(p3)));
}

// Skips the first two numbers, the corner, and takes the last two. Nothing is written unless three
// spaces are found, so callers should initialise both arguments.
void clsVideos::extractDefaultMovieSize(std::int32_t &Width, std::int32_t &Height) {
    const QString texto = getDefaultSize();
    const auto p1 = texto.indexOf(QLatin1Char(' '));
    if (p1 < 0) return;
    const auto p2 = texto.indexOf(QLatin1Char(' '), p1 + 1);
    if (p2 < 0) return;
    const QString resto = texto.mid(p2 + 1);
    const auto p3 = resto.indexOf(QLatin1Char(' '));
    if (p3 < 0) return;
    Width = AEntero(NumeroAlPrincipio(resto.left(p3)));
    Height = AEntero(NumeroAlPrincipio(resto.mid(p3)));
}

double clsVideos::getBitsPerPixel() {
    return NumeroDe(QStringLiteral("status movie bitsperpel"));
}
QString clsVideos::getMovieInput() {
    return Consultar(QStringLiteral("status movie monitor input"));
}
QString clsVideos::getMovieOutput() {
    return Consultar(QStringLiteral("status movie monitor output"));
}
QString clsVideos::getAudioStatus() {
    return Consultar(QStringLiteral("status movie audio"));
}
void clsVideos::sizeLocateMovie(std::int32_t left, std::int32_t top, std::int32_t Width,
                                std::int32_t Height) {
    Mandar(QStringLiteral("put movie window at %1 %2 %3 %4").arg(left).arg(top).arg(Width).arg(Height));
}
bool clsVideos::isMoviePlaying() {
    return Consultar(QStringLiteral("status movie mode")).left(7) == QLatin1String("playing");
}
// Sends nothing, so asking for the text does not disturb Error.
QString clsVideos::checkError() const {
    return platform::media::InterpreteMci::TextoError(Error);
}
QString clsVideos::getDeviceName() {
    return Consultar(QStringLiteral("info movie product"));
}
QString clsVideos::getDeviceVersion() {
    return Consultar(QStringLiteral("info movie version"));
}
std::int32_t clsVideos::getNominalFrameRate() {
    return EnteroDe(QStringLiteral("status movie nominal frame rate wait"));
}
std::int32_t clsVideos::getFramePerSecRate() {
    // The reply is in thousandths of a frame per second, and the integer division drops the
    // fraction: 29970 gives 29.
    return EnteroDe(QStringLiteral("status movie frame rate")) / 1000;
}
QString clsVideos::getCurrentSize() {
    return Consultar(QStringLiteral("where movie destination max"));
}
QString clsVideos::getDefaultSize() {
    return Consultar(QStringLiteral("where movie source"));
}
std::int32_t clsVideos::getLengthInFrames() {
    // The length is answered in the format in force, so this must come before the question. Error
    // ends with the result of the question, not of this command.
    Mandar(QStringLiteral("set movie time format frames"));
    return EnteroDe(QStringLiteral("status movie length"));
}
std::int32_t clsVideos::getLengthInMS() {
    Mandar(QStringLiteral("set movie time format ms"));
    return EnteroDe(QStringLiteral("status movie length"));
}
void clsVideos::playFullScreen() {
    Mandar(QStringLiteral("play movie fullscreen"));
}
std::int32_t clsVideos::getLengthInSec() {
    // Cuts rather than rounds: 1999 ms is 1 second. TextoTiempo rounds, so the formatted length
    // can show one second more.
    return getLengthInMS() / 1000;
}
void clsVideos::setVideoOff() {
    Mandar(QStringLiteral("set all video off"));
}
void clsVideos::setVideoOn() {
    Mandar(QStringLiteral("set all video on"));
}
void clsVideos::pauseMovie() {
    Mandar(QStringLiteral("pause movie"));
}
void clsVideos::resumeMovie() {
    Mandar(QStringLiteral("resume movie"));
}
std::int32_t clsVideos::getPositionInMS() {
    // Leaves the device in milliseconds, which the rewind and forward methods rely on for the
    // position they send next.
    Mandar(QStringLiteral("set movie time format ms"));
    return EnteroDe(QStringLiteral("status movie position wait"));
}
std::int32_t clsVideos::getRate() {
    return EnteroDe(QStringLiteral("status movie speed"));
}
std::int32_t clsVideos::getPositionInFrames() {
    Mandar(QStringLiteral("set movie time format frames wait"));
    return EnteroDe(QStringLiteral("status movie position"));
}
// Capitalises the first letter of each word of the mode: "not ready" becomes "Not Ready".
// isMoviePlaying asks for the mode itself and compares it in lower case, so the two do not affect
// each other.
QString clsVideos::getStatus() {
    QString texto = Consultar(QStringLiteral("status movie mode")).toLower();
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (i == 0 || texto[i - 1] == QLatin1Char(' ')) texto[i] = texto[i].toUpper();
    return texto;
}
void clsVideos::closeMovie() {
    // Addresses all devices, not only the alias "movie".
    Mandar(QStringLiteral("close all"));
}
QString clsVideos::getFormatPosition() {
    return TextoTiempo(getPositionInMS());
}
QString clsVideos::getFormatLength() {
    return TextoTiempo(getLengthInMS());
}

QString clsVideos::TextoTiempo(std::int64_t milisegundos) {
    // Rounded to whole seconds before splitting, so 59600 ms becomes 60 s and shows as 1:00, never
    // as 0:60. Halves go to the even second: 64500 ms gives 64.
    const auto s = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(milisegundos) / 1000.0));
    const std::int64_t h = s / 3600;
    const std::int64_t mi = (s % 3600) / 60;
    const std::int64_t se = s % 3600 % 60;
    // The hours appear only when there are some: 5025 s gives 1:23:45, while 65 s gives 1:05.
    return (h > 0 ? QString::number(h) + QLatin1Char(':') : QString()) + QString::number(mi) +
           QLatin1Char(':') + QStringLiteral("%1").arg(se, 2, 10, QLatin1Char('0'));
}

std::int32_t clsVideos::getVolume() {
    return EnteroDe(QStringLiteral("status movie volume"));
}
QString clsVideos::getVideoStatus() {
    return Consultar(QStringLiteral("status movie video"));
}
QString clsVideos::getTimeFormat() {
    return Consultar(QStringLiteral("status movie time format"));
}
std::int32_t clsVideos::getLeftVolume() {
    return EnteroDe(QStringLiteral("status movie left volume"));
}
std::int32_t clsVideos::getPositionInSec() {
    return getPositionInMS() / 1000;
}
std::int32_t clsVideos::getRightVolume() {
    return EnteroDe(QStringLiteral("status movie right volume"));
}
void clsVideos::setAudioOff() {
    Mandar(QStringLiteral("set movie audio all off"));
}
void clsVideos::setAudioOn() {
    Mandar(QStringLiteral("set movie audio all on"));
}
void clsVideos::setLeftOff() {
    Mandar(QStringLiteral("set movie audio left off"));
}
void clsVideos::setRightOff() {
    Mandar(QStringLiteral("set movie audio right off"));
}
void clsVideos::setLeftOn() {
    Mandar(QStringLiteral("set movie audio left on"));
}
void clsVideos::setRightOn() {
    Mandar(QStringLiteral("set movie audio right on"));
}
void clsVideos::setDoorOpen() {
    // Goes to the device "cdaudio", not to the movie, but its result lands in the same Error.
    Mandar(QStringLiteral("set cdaudio door open"));
}
void clsVideos::setDoorClosed() {
    Mandar(QStringLiteral("set cdaudio door closed"));
}
void clsVideos::setVolume(std::int32_t Volume) {
    Mandar(QStringLiteral("setaudio movie volume to ") + QString::number(Volume));
}

void clsVideos::setPositionTo(std::int32_t Second) {
    // Multiplied as a double so that too large a second raises Overflow instead of wrapping:
    // 2147483 still fits in 32 bits once in milliseconds, 2147484 does not.
    const std::int32_t destino = AEntero(static_cast<double>(Second) * 1000.0);
    // A playing movie goes on playing from the new place; otherwise seek moves it without starting
    // it.
    if (isMoviePlaying())
        Mandar(QStringLiteral("play movie from ") + QString::number(destino));
    else if (!isMoviePlaying())
        Mandar(QStringLiteral("seek movie to ") + QString::number(destino));
}

void clsVideos::restartMovie() {
    // Needed because play without "from" starts at the current position.
    Mandar(QStringLiteral("seek movie to start"));
    playMovie();
}

// Takes 64 bits so that adding or subtracting two 32-bit numbers cannot overflow. The position is
// read in the device's current time format, which the callers set beforehand. Since it sends play,
// moving a paused movie also sets it playing.
void clsVideos::ReproducirDesde(std::int64_t posicion) {
    Mandar(QStringLiteral("play movie from ") + QString::number(posicion));
}

void clsVideos::rewindByMS(std::int32_t numMS) {
    Mandar(QStringLiteral("set movie time format ms"));
    ReproducirDesde(static_cast<std::int64_t>(getPositionInMS()) - numMS);
}
void clsVideos::rewindByFrames(std::int32_t numFrames) {
    Mandar(QStringLiteral("set movie time format frames"));
    // getPositionInFrames leaves the format in frames, so the number sent counts frames as well.
    ReproducirDesde(static_cast<std::int64_t>(getPositionInFrames()) - numFrames);
}
void clsVideos::rewindBySeconds(std::int32_t numSec) {
    Mandar(QStringLiteral("set movie time format ms"));
    // The seconds are widened before the multiplication: 3000000 s is 3000000000 ms, beyond 32
    // bits.
    ReproducirDesde(static_cast<std::int64_t>(getPositionInMS()) - static_cast<std::int64_t>(numSec) * 1000);
}
void clsVideos::forwardByFrames(std::int32_t numFrames) {
    Mandar(QStringLiteral("set movie time format frames"));
    ReproducirDesde(static_cast<std::int64_t>(getPositionInFrames()) + numFrames);
}
void clsVideos::forwardByMS(std::int32_t numMS) {
    Mandar(QStringLiteral("set movie time format ms"));
    ReproducirDesde(static_cast<std::int64_t>(getPositionInMS()) + numMS);
}
void clsVideos::forwardBySeconds(std::int32_t numSec) {
    Mandar(QStringLiteral("set movie time format ms"));
    ReproducirDesde(static_cast<std::int64_t>(getPositionInMS()) + static_cast<std::int64_t>(numSec) * 1000);
}
QString clsVideos::checkDeviceReady() {
    return Consultar(QStringLiteral("status movie ready"));
}
void clsVideos::setSpeed(std::int32_t Speed) {
    Mandar(QStringLiteral("set movie speed ") + QString::number(Speed));
}
void clsVideos::setLeftVolume(std::int32_t Volume) {
    Mandar(QStringLiteral("setaudio movie left volume to ") + QString::number(Volume));
}
void clsVideos::setRightVolume(std::int32_t Volume) {
    Mandar(QStringLiteral("setaudio movie right volume to ") + QString::number(Volume));
}

// On the monotonic clock, so a wait across midnight ends like any other.
void clsVideos::timeOut(double duration) {
    const platform::RelojMonotono &reloj = platform::RelojEnUso();
    const std::int64_t inicio = reloj.milisegundos();
    // The duration is in seconds: 0.5 waits 500 ms. Zero or less returns at once, without serving
    // events.
    while (static_cast<double>(reloj.milisegundos() - inicio) < duration * 1000.0) {
        // Handlers of the program run inside this wait and may call back into this object. The
        // clock is looked at again only after them and the pause, so the wait can last longer than
        // asked.
        platform::serveEvents();
        reloj.pausa(DescansoEspera);
    }
}
