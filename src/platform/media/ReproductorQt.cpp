/*
 * Plays a media file through a QMediaPlayer joined to one audio output, both kept for the object's
 * life, while the picture widget is made by each open and deleted by each close. Opening blocks in
 * a local event loop until Qt reports the file loaded, failed or too slow, so callers get a plain
 * yes or no. Volume and speed cross the interface in thousandths. The picture widget is held by a
 * QPointer, so code that touches it checks for null first.
 */
#include "platform/media/ReproductorQt.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <QWidget>

namespace platform::media {

namespace {

// The longest a file may take to tell whether it can be played.
constexpr int EsperaCarga = 5000;

bool Cargado(QMediaPlayer::MediaStatus estado) {
    return estado == QMediaPlayer::LoadedMedia || estado == QMediaPlayer::BufferedMedia ||
           estado == QMediaPlayer::BufferingMedia || estado == QMediaPlayer::EndOfMedia;
}

}  // namespace

ReproductorQt::ReproductorQt() : m_player(new QMediaPlayer), m_audio(new QAudioOutput) {
    m_player->setAudioOutput(m_audio);
}

ReproductorQt::~ReproductorQt() {
    // Closing uses the player, so it comes before the deletes.
    Cerrar();
    delete m_player;
    delete m_audio;
}

bool ReproductorQt::Abrir(const QString &ruta, std::uintptr_t ventana) {
    Cerrar();
    if (!QFileInfo(ruta).isFile()) return false;
    // QWidget::find knows only this process's widgets; for any other id it gives null, and the
    // picture gets a window of its own.
    QWidget *padre = ventana ? QWidget::find(static_cast<WId>(ventana)) : nullptr;
    m_pantalla = new QVideoWidget(padre);
    m_propia = padre == nullptr;
    if (padre) {
        m_pantalla->setGeometry(padre->rect());
        m_pantalla->show();
    }
    m_player->setVideoOutput(m_pantalla.data());
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()));
    // Waits only while the outcome is open: if the status had already settled, no further signal
    // might come and the loop would run its full 5000 ms.
    if (!Cargado(m_player->mediaStatus()) && m_player->error() == QMediaPlayer::NoError &&
        m_player->mediaStatus() != QMediaPlayer::InvalidMedia) {
        QEventLoop espera;
        QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, &espera,
                         [&](QMediaPlayer::MediaStatus s) {
                             if (Cargado(s) || s == QMediaPlayer::InvalidMedia) espera.quit();
                         });
        QObject::connect(m_player, &QMediaPlayer::errorOccurred, &espera, &QEventLoop::quit);
        // With the loop as context, the timer dies with it when an answer comes first.
        QTimer::singleShot(EsperaCarga, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // A timeout lands here too: still loading is not loaded, so the open fails and everything is
    // undone.
    if (!Cargado(m_player->mediaStatus()) || m_player->error() != QMediaPlayer::NoError) {
        Cerrar();
        return false;
    }
    return true;
}

void ReproductorQt::Cerrar() {
    m_player->stop();
    m_player->setVideoOutput(nullptr);
    m_player->setSource(QUrl());
    // Deleting clears the QPointer, so a second close deletes null, which does nothing. The player
    // let go of the widget above.
    delete m_pantalla.data();
}

void ReproductorQt::Reproducir(bool pantallaCompleta) {
    // A sound-only file, or video switched off, never brings up the window.
    if (m_pantalla && m_video && m_player->hasVideo()) {
        if (pantallaCompleta)
            m_pantalla->showFullScreen();
        else if (m_propia && !m_pantalla->isVisible())
            m_pantalla->show();
    }
    m_player->play();
}

void ReproductorQt::Pausar() {
    if (m_player->playbackState() == QMediaPlayer::PlayingState) m_player->pause();
}

void ReproductorQt::Detener() {
    m_player->stop();
}

void ReproductorQt::Buscar(std::int64_t ms) {
    m_player->setPosition(ms);
}

Estado ReproductorQt::EstadoActual() const {
    switch (m_player->playbackState()) {
        case QMediaPlayer::PlayingState:
            return Estado::Reproduciendo;
        case QMediaPlayer::PausedState:
            return Estado::Pausado;
        default:
            return Estado::Detenido;
    }
}

std::int64_t ReproductorQt::DuracionMs() const {
    return m_player->duration();
}

std::int64_t ReproductorQt::PosicionMs() const {
    return m_player->position();
}

double ReproductorQt::CuadrosPorSegundo() const {
    return m_player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
}

QSize ReproductorQt::TamanoOriginal() const {
    return m_player->metaData().value(QMediaMetaData::Resolution).toSize();
}

QRect ReproductorQt::Destino() const {
    return m_pantalla ? m_pantalla->geometry() : QRect();
}

void ReproductorQt::UbicarVentana(const QRect &destino) {
    if (!m_pantalla) return;
    // An empty rectangle means the video's own size: the position stays, and nothing changes while
    // that size is unknown.
    if (destino.isEmpty()) {
        const QSize tamano = TamanoOriginal();
        if (tamano.isValid()) m_pantalla->resize(tamano);
    } else {
        m_pantalla->setGeometry(destino);
    }
}

void ReproductorQt::EstadoVentana(const QString &estado) {
    if (!m_pantalla) return;
    if (estado == QLatin1String("hide"))
        m_pantalla->hide();
    else if (estado == QLatin1String("show"))
        m_pantalla->show();
    else if (estado == QLatin1String("minimized"))
        m_pantalla->showMinimized();
    else
        m_pantalla->showNormal();
}

int ReproductorQt::Volumen() const {
    // Rounded because the float may fall just under the value set; 500 is stored as 0.5 and reads
    // back as 500.
    return qRound(m_audio->volume() * 1000.0f);
}

void ReproductorQt::FijarVolumen(int volumen) {
    m_audio->setVolume(static_cast<float>(volumen) / 1000.0f);
}

int ReproductorQt::Velocidad() const {
    return qRound(m_player->playbackRate() * 1000.0);
}

void ReproductorQt::FijarVelocidad(int milesimas) {
    m_player->setPlaybackRate(milesimas / 1000.0);
}

bool ReproductorQt::Audio() const {
    return !m_audio->isMuted();
}

void ReproductorQt::FijarAudio(bool encendido) {
    m_audio->setMuted(!encendido);
}

void ReproductorQt::FijarVideo(bool encendido) {
    m_video = encendido;
    if (m_pantalla && !encendido) m_pantalla->hide();
    // A window of its own stays hidden here until Reproducir shows it.
    if (m_pantalla && encendido && !m_propia) m_pantalla->show();
}

QString ReproductorQt::Producto() const {
    return QStringLiteral("Qt Multimedia");
}

QString ReproductorQt::Version() const {
    return QStringLiteral(QT_VERSION_STR);
}

}  // namespace platform::media
