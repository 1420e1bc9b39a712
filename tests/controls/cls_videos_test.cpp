// The media player: the command texts each member sends, what the interpreter answers over a
// player of the test's own, the time texts and the waits; and a smoke test on the machine's player.
#include "controls/clsVideos.h"
#include "platform/media/InterpreteMci.h"
#include "platform/media/ReproductorFalso.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RelojMonotono.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QFile>
#include <QWidget>
#include <cmath>

namespace {

using platform::media::InterpreteMci;
using platform::media::ReproductorFalso;

// The interpreter owns the player its factory makes; `reproductor` only borrows it, is null until
// a file is opened, and must not be used once the interpreter is gone.
class Videos : public ::testing::Test {
protected:
    void SetUp() override {
        interprete = std::make_unique<InterpreteMci>([this] {
            auto r = std::make_unique<ReproductorFalso>(ReproductorFalso::Medio{});
            // The address is taken before the return hands ownership to the interpreter.
            reproductor = r.get();
            return r;
        });
        interprete->Observar([this](const QString &c) { comandos << c; });
        // The installed interpreter is global to the process and held by plain pointer, so
        // TearDown must take it out before the fixture destroys it.
        platform::media::setMci(interprete.get());
        // The file has to be there, but its contents are never a film: length, size and frame rate
        // come from the fake player's default medium.
        QFile f(dir.file("pelicula.mpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no importa");
    }
    void TearDown() override { platform::media::setMci(nullptr); }
    // Clears the recorded commands so that a test sees only what follows the opening. A failed
    // ASSERT leaves this helper alone, not the test that called it.
    void Abrir() {
        v.FileName = dir.file("pelicula.mpg");
        v.openMovie();
        ASSERT_EQ(v.Error, 0);
        comandos.clear();
    }

    testsupport::TempDir dir;
    std::unique_ptr<InterpreteMci> interprete;
    ReproductorFalso *reproductor = nullptr;
    QStringList comandos;
    clsVideos v;
};

TEST_F(Videos, OpeningSendsTheNameBetweenOnePairOfQuotes) {
    v.FileName = dir.file("pelicula.mpg");
    v.openMovie();
    // Opening twice shows that each open first closes the alias, so the second does not clash with
    // the first. The close sent when nothing is open leaves no error behind.
    v.openMovie();
    const QString abrir = "open \"" + dir.file("pelicula.mpg") + "\" type mpegvideo alias movie";
    EXPECT_EQ(comandos, QStringList({"close movie", abrir, "close movie", abrir}));
    EXPECT_EQ(v.Error, 0);
    EXPECT_EQ(v.FileName, dir.file("pelicula.mpg"));
    QWidget ventana;
    comandos.clear();
    // The window handle travels as a signed 32-bit number in the command text, and the player must
    // get the same window back from it.
    const auto hWnd = static_cast<std::int32_t>(ventana.winId());
    v.openMovieWindow(hWnd, "child");
    EXPECT_EQ(comandos.back(), abrir + " parent " + QString::number(hWnd) + " style child ");
    EXPECT_EQ(v.Error, 0);
    EXPECT_EQ(reproductor->ventana, static_cast<std::uintptr_t>(ventana.winId()));
}

// The left channel and the other unsupported commands answer 1 although nothing is open, so that
// refusal comes ahead of the "no open file" code 2.
TEST_F(Videos, CodesBeforeAnOpenForUnsupportedCommandsAndUnopenableFiles) {
    struct Caso {
        const char *nombre;
        std::function<void(clsVideos &)> accion;
        int codigo;
        const char *texto;
    };
    const Caso casos[] = {
        {"play before an open", [](clsVideos &c) { c.playMovie(); }, 2, "No hay ningún archivo abierto"},
        {"query before an open", [](clsVideos &c) { c.getLengthInMS(); }, 2, "No hay ningún archivo abierto"},
        {"left channel", [](clsVideos &c) { c.setLeftOff(); }, 1, "Comando no soportado por el reproductor"},
        {"right volume", [](clsVideos &c) { c.setRightVolume(3); }, 1,
         "Comando no soportado por el reproductor"},
        {"cd door", [](clsVideos &c) { c.setDoorOpen(); }, 1, "Comando no soportado por el reproductor"},
        {"monitor", [](clsVideos &c) { c.getMovieOutput(); }, 1, "Comando no soportado por el reproductor"},
        {"bits per pixel", [](clsVideos &c) { c.getBitsPerPixel(); }, 1,
         "Comando no soportado por el reproductor"},
        {"missing file",
         [](clsVideos &c) {
             c.FileName = "/no/existe.mpg";
             c.openMovie();
         },
         3, "No se pudo abrir el archivo"},
        {"closing every device", [](clsVideos &c) { c.closeMovie(); }, 0, ""},
    };
    for (const Caso &caso : casos) {
        // A new object for each case, so no code is carried over from the one before.
        clsVideos c;
        caso.accion(c);
        EXPECT_EQ(c.Error, caso.codigo) << caso.nombre;
        EXPECT_EQ(c.checkError(), caso.texto) << caso.nombre;
    }
}

TEST_F(Videos, QueriesOverTheOpenFile) {
    Abrir();
    EXPECT_EQ(v.getStatus(), "Stopped");
    EXPECT_FALSE(v.isMoviePlaying());
    v.playMovie();
    EXPECT_TRUE(v.isMoviePlaying());
    EXPECT_EQ(v.getStatus(), "Playing");
    v.pauseMovie();
    EXPECT_EQ(v.getStatus(), "Paused");
    EXPECT_FALSE(v.isMoviePlaying());
    v.resumeMovie();
    EXPECT_TRUE(v.isMoviePlaying());
    EXPECT_EQ(v.getLengthInMS(), 10000);
    EXPECT_EQ(v.getLengthInSec(), 10);
    // 10 × 29.97 = 299.7, rounded to 300.
    EXPECT_EQ(v.getLengthInFrames(), 300);  // 10 s at 29.97
    // Asking for the length in frames leaves the device counting in frames; the format is state
    // shared by later commands.
    EXPECT_EQ(v.getTimeFormat(), "frames");
    // The nominal rate is in thousandths, 29970, and this one drops the fraction: 29, not 30.
    EXPECT_EQ(v.getFramePerSecRate(), 29);
    EXPECT_EQ(v.getNominalFrameRate(), 29970);
    EXPECT_EQ(v.getFormatLength(), "0:10");
    EXPECT_EQ(v.getCurrentSize(), "0 0 320 240");
    std::int32_t l = -1, t = -1, w = -1, h = -1;
    v.extractCurrentMovieSize(l, t, w, h);
    EXPECT_EQ(std::make_tuple(l, t, w, h), std::make_tuple(0, 0, 320, 240));
    v.sizeLocateMovie(10, 20, 640, 480);
    // Zeroed so that the next reading has to write them itself.
    w = h = 0;
    v.extractCurrentMovieSize(l, t, w, h);
    EXPECT_EQ(std::make_tuple(l, t, w, h), std::make_tuple(10, 20, 640, 480));
    // The default size is the medium's own and does not follow the resize to 640 by 480.
    v.extractDefaultMovieSize(w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(320, 240));
    v.setVolume(350);
    EXPECT_EQ(v.getVolume(), 350);
    v.setSpeed(500);
    EXPECT_EQ(v.getRate(), 500);
    v.setAudioOff();
    EXPECT_EQ(v.getAudioStatus(), "off");
    v.setVideoOff();
    EXPECT_EQ(v.getVideoStatus(), "off");
    EXPECT_EQ(v.checkDeviceReady(), "true");
    v.hideMovie();
    EXPECT_EQ(reproductor->EstadoDeVentana(), "hide");
    EXPECT_EQ(v.Error, 0);
    // A query the player refuses leaves the last reply in place; Error tells.
    EXPECT_EQ(v.getLeftVolume(), 0);
    EXPECT_EQ(v.Error, 1);
    // The reply still held is the "true" that checkDeviceReady got; as a number it gave the 0
    // above, as text it comes back whole.
    EXPECT_EQ(v.getMovieInput(), "true");
}

TEST_F(Videos, MovesAndPositions) {
    Abrir();
    v.setPositionTo(3);
    // On a stopped film a move is a seek; while it plays, as below, the mode is asked first and
    // the film is played from the new place.
    EXPECT_EQ(comandos.back(), "seek movie to 3000");
    EXPECT_EQ(v.getPositionInMS(), 3000);
    EXPECT_EQ(v.getFormatPosition(), "0:03");
    v.playMovie();
    comandos.clear();
    v.setPositionTo(2);
    EXPECT_EQ(comandos, QStringList({"status movie mode", "play movie from 2000"}));
    // The fake player does not advance by itself, so sums are exact even while playing: 2000 +
    // 4000 = 6000 ms, and 500 less is 5500.
    v.forwardBySeconds(4);
    EXPECT_EQ(v.getPositionInSec(), 6);
    v.rewindByMS(500);
    EXPECT_EQ(v.getPositionInMS(), 5500);
    // 5500 ms × 29.97 / 1000 = 164.8, which is frame 165; 195 / 29.97 = 6.5065 s, hence 6507 ms.
    v.forwardByFrames(30);  // 165 + 30 frames at 29.97
    EXPECT_EQ(v.getPositionInMS(), 6507);
    comandos.clear();
    v.rewindByFrames(30);
    EXPECT_EQ(comandos, QStringList({"set movie time format frames", "set movie time format frames wait",
                                     "status movie position", "play movie from 165"}));
    v.stepFrames(1);
    EXPECT_EQ(v.Error, 0);
    v.pauseMovie();
    // Called for its effect, not its result: the frame moves left the device counting in frames,
    // and setPositionTo sends a bare number without setting a format. Back in milliseconds, 3
    // seconds is 3000 and five seconds less is -2000.
    v.getLengthInMS();
    v.setPositionTo(3);
    comandos.clear();
    v.rewindBySeconds(5);
    EXPECT_EQ(comandos.back(), "play movie from -2000");
    EXPECT_NE(v.Error, 0) << "before the start of the file";
    v.restartMovie();
    EXPECT_EQ(v.getPositionInMS(), 0);
    EXPECT_TRUE(v.isMoviePlaying());
    // 3,000,000 s is 3,000,000,000 ms, over the 2,147,483,647 a signed 32-bit number holds.
    EXPECT_THROW(v.setPositionTo(3000000), platform::VbError) << "beyond 32 bits";
    v.closeMovie();
    v.playMovie();
    EXPECT_EQ(v.Error, 2);
}

TEST(TiempoVideo, TheTimeTexts) {
    struct Caso {
        std::int64_t ms;
        const char *texto;
    };
    // Halves round to the even second: 500 ms gives 0, 1500 gives 2 and 2500 also gives 2. Seconds
    // always take two digits, but minutes after an hour do not: 3725 s is 1 h, 2 min and 5 s,
    // "1:2:05".
    for (const Caso caso : {Caso{0, "0:00"}, Caso{500, "0:00"}, Caso{1500, "0:02"}, Caso{2500, "0:02"},
                            Caso{65000, "1:05"}, Caso{600000, "10:00"}, Caso{3725000, "1:2:05"}})
        EXPECT_EQ(clsVideos::TextoTiempo(caso.ms), caso.texto) << caso.ms;
}

TEST(TiempoVideo, TheWaitEndsOnTheMonotonicClock) {
    // The wait runs to 86,400,500, past the 86,400,000 ms of a day, where a clock that restarts at
    // midnight would never reach its end.
    std::int64_t ahora = 86399000;  // a second before midnight, in a time of day
    int pausas = 0;
    platform::RelojMonotono reloj{[&] { return ahora; },
                                  [&](int ms) {
                                      ++pausas;
                                      // Only the pauses move this clock, so the wait ends because
                                      // it pauses: 150 pauses of 10 ms make the 1500.
                                      ahora += ms;
                                  }};
    platform::FijarReloj(&reloj);
    clsVideos v;
    v.timeOut(1.5);
    // The clock is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    platform::FijarReloj(nullptr);
    EXPECT_EQ(pausas, 150);
    EXPECT_EQ(ahora, 86399000 + 1500);
}

// One second of a 440 Hz tone, 8 kHz mono 16-bit.
void EscribirWav(const QString &ruta) {
    const int muestras = 8000;
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream s(&f);
    // WAV fields are little-endian, while QDataStream writes big-endian unless told otherwise.
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 16000 bytes of samples.
    s << quint32(36 + muestras * 2);
    s.writeRawData("WAVEfmt ", 8);
    // PCM, one channel, 8000 samples a second at 2 bytes each, hence 16000 bytes a second and
    // blocks of 2.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(muestras * 2);
    for (int i = 0; i < muestras; ++i) s << qint16(8000 * std::sin(2 * M_PI * 440 * i / 8000.0));
}

TEST(ReproductorDelSistema, PlaysAWav) {
    if (!platform::media::CrearReproductorDelSistema())
        GTEST_SKIP() << "built without Qt Multimedia: the player has no back-end";
    testsupport::TempDir dir;
    EscribirWav(dir.file("tono.wav"));
    InterpreteMci interprete;
    platform::media::setMci(&interprete);
    clsVideos v;
    v.FileName = dir.file("tono.wav");
    v.openMovie();
    if (v.Error == 3) {
        // The skip returns from the test, so the local interpreter is uninstalled first.
        platform::media::setMci(nullptr);
        GTEST_SKIP()
            << "the machine's media back-end could not open a WAV file (GStreamer plug-ins missing?)";
    }
    ASSERT_EQ(v.Error, 0) << v.checkError().toStdString();
    EXPECT_NEAR(v.getLengthInMS(), 1000, 100);
    v.playMovie();
    EXPECT_EQ(v.Error, 0);
    // A real wait, shorter than the one-second tone, so the position is read while it should still
    // be sounding.
    v.timeOut(0.6);
    const std::int32_t posicion = v.getPositionInMS();
    EXPECT_GT(posicion, 0) << "the tone played";
    v.stopMovie();
    EXPECT_EQ(v.getStatus(), "Stopped");
    v.closeMovie();
    EXPECT_EQ(v.Error, 0);
    platform::media::setMci(nullptr);
}

}  // namespace
