/*
 * Keeps a media player as plain fields, so a test can send commands through the player interface
 * and then read what they left behind. Length, frame rate and size come from Medio at construction
 * and do not change; the file itself is only checked for existence. No time passes here: the
 * position moves through Buscar alone, not while the state is playing.
 */
#pragma once

#include "platform/media/ReproductorMedia.h"

#include <QStringList>

namespace platform::media {

// A player for tests: opens any existing file with the length, rate and size it is given, and
// keeps what it is told.
class ReproductorFalso : public ReproductorMedia {
public:
    struct Medio {
        std::int64_t duracionMs = 10000;
        // Not a whole number, so conversions to frames must round: 10000 ms is 299.7 frames, which
        // the interpreter reports as 300.
        double cuadrosPorSegundo = 29.97;
        QSize tamano{320, 240};
    };
    explicit ReproductorFalso(Medio medio) : m_medio(medio) {}

    bool Abrir(const QString &ruta, std::uintptr_t ventana) override;
    void Cerrar() override { m_abierto = false; }
    void Reproducir(bool pantallaCompleta) override;
    void Pausar() override;
    // The position stays where it was.
    void Detener() override { m_estado = Estado::Detenido; }
    // Takes any value; InterpreteMci checks the range against DuracionMs before calling.
    void Buscar(std::int64_t ms) override { m_posicion = ms; }
    Estado EstadoActual() const override { return m_estado; }
    std::int64_t DuracionMs() const override { return m_medio.duracionMs; }
    std::int64_t PosicionMs() const override { return m_posicion; }
    double CuadrosPorSegundo() const override { return m_medio.cuadrosPorSegundo; }
    QSize TamanoOriginal() const override { return m_medio.tamano; }
    QRect Destino() const override { return m_destino; }
    void UbicarVentana(const QRect &destino) override;
    void EstadoVentana(const QString &estado) override { m_estadoVentana = estado; }
    int Volumen() const override { return m_volumen; }
    void FijarVolumen(int volumen) override { m_volumen = volumen; }
    int Velocidad() const override { return m_velocidad; }
    void FijarVelocidad(int milesimas) override { m_velocidad = milesimas; }
    bool Audio() const override { return m_audio; }
    void FijarAudio(bool encendido) override { m_audio = encendido; }
    bool Video() const override { return m_video; }
    void FijarVideo(bool encendido) override { m_video = encendido; }
    QString Producto() const override { return QStringLiteral("Reproductor de prueba"); }
    QString Version() const override { return QStringLiteral("1.0"); }

    // What the last successful Abrir and the last Reproducir were given, public because the player
    // interface has no way to ask for them.
    QString ruta;
    std::uintptr_t ventana = 0;
    bool pantallaCompleta = false;
    QString EstadoDeVentana() const { return m_estadoVentana; }

private:
    Medio m_medio;
    bool m_abierto = false;
    Estado m_estado = Estado::Detenido;
    std::int64_t m_posicion = 0;
    // Empty until Abrir sets it to the picture's own size.
    QRect m_destino;
    QString m_estadoVentana = QStringLiteral("show");
    // Full volume, on the scale of 0 to 1000; the 1000 below is normal speed in thousandths.
    int m_volumen = 1000;
    int m_velocidad = 1000;
    bool m_audio = true;
    bool m_video = true;
};

}  // namespace platform::media
