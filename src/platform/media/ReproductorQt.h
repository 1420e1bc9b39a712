#pragma once

#include "platform/media/ReproductorMedia.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

namespace platform::media {

// The machine's player: Qt Multimedia (GStreamer on Linux). The picture goes into the window
// given at opening, or into a window of its own shown when a file with a picture plays.
class ReproductorQt : public ReproductorMedia {
public:
    ReproductorQt();
    ~ReproductorQt() override;

    bool Abrir(const QString &ruta, std::uintptr_t ventana) override;
    void Cerrar() override;
    void Reproducir(bool pantallaCompleta) override;
    void Pausar() override;
    void Detener() override;
    void Buscar(std::int64_t ms) override;
    Estado EstadoActual() const override;
    std::int64_t DuracionMs() const override;
    std::int64_t PosicionMs() const override;
    double CuadrosPorSegundo() const override;
    QSize TamanoOriginal() const override;
    QRect Destino() const override;
    void UbicarVentana(const QRect &destino) override;
    void EstadoVentana(const QString &estado) override;
    int Volumen() const override;
    void FijarVolumen(int volumen) override;
    int Velocidad() const override;
    void FijarVelocidad(int milesimas) override;
    bool Audio() const override;
    void FijarAudio(bool encendido) override;
    bool Video() const override { return m_video; }
    void FijarVideo(bool encendido) override;
    QString Producto() const override;
    QString Version() const override;

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_audio;
    QPointer<QVideoWidget> m_pantalla;
    bool m_propia = false;
    bool m_video = true;
};

}  // namespace platform::media
