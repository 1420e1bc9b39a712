#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// What the media command interpreter needs of a player: one file at a time, positions in
// milliseconds, volume 0 to 1000, speed in thousandths of the normal speed.
namespace platform::media {

enum class Estado { Detenido, Reproduciendo, Pausado };

class ReproductorMedia {
public:
    virtual ~ReproductorMedia() = default;

    // `ventana`: the native id of the window to show the picture in, 0 for a window of its own.
    // False when the file cannot be played.
    virtual bool Abrir(const QString &ruta, std::uintptr_t ventana) = 0;
    virtual void Cerrar() = 0;
    virtual void Reproducir(bool pantallaCompleta) = 0;
    virtual void Pausar() = 0;
    virtual void Detener() = 0;
    virtual void Buscar(std::int64_t ms) = 0;
    virtual Estado EstadoActual() const = 0;
    virtual std::int64_t DuracionMs() const = 0;
    virtual std::int64_t PosicionMs() const = 0;
    // 0 when the file has no picture or does not tell.
    virtual double CuadrosPorSegundo() const = 0;
    virtual QSize TamanoOriginal() const = 0;
    virtual QRect Destino() const = 0;
    // An empty rectangle puts the picture back at its own size.
    virtual void UbicarVentana(const QRect &destino) = 0;
    // "hide", "show", "minimized" or "restore".
    virtual void EstadoVentana(const QString &estado) = 0;
    virtual int Volumen() const = 0;
    virtual void FijarVolumen(int volumen) = 0;
    virtual int Velocidad() const = 0;
    virtual void FijarVelocidad(int milesimas) = 0;
    virtual bool Audio() const = 0;
    virtual void FijarAudio(bool encendido) = 0;
    virtual bool Video() const = 0;
    virtual void FijarVideo(bool encendido) = 0;
    virtual QString Producto() const = 0;
    virtual QString Version() const = 0;
};

// A player of the machine: Qt Multimedia where the program was built with it, else nothing.
std::unique_ptr<ReproductorMedia> CrearReproductorDelSistema();

}  // namespace platform::media
