#pragma once

#include "platform/media/ReproductorMedia.h"

#include <QString>
#include <functional>
#include <memory>

// The media control commands of the family's player, in their command-text form, over one player:
// the device "movie" opened on a file, "all" for every device. Each command answers a code
// (0 for success) and, for a query, a reply text.
namespace platform::media {

namespace CodigoMci {
constexpr int Ok = 0, NoSoportado = 1, SinArchivo = 2, NoSeAbrio = 3;
}

class InterpreteMci {
public:
    using Fabrica = std::function<std::unique_ptr<ReproductorMedia>()>;
    explicit InterpreteMci(Fabrica fabrica = CrearReproductorDelSistema);
    ~InterpreteMci();

    // Sends one command; `respuesta` receives the reply of a query that succeeds and is left as it
    // was otherwise.
    int Enviar(const QString &comando, QString *respuesta = nullptr);
    static QString TextoError(int codigo);

    // Sees every command text before it runs (tests assert the texts with it); none by default.
    void Observar(std::function<void(const QString &comando)> observador) {
        m_observador = std::move(observador);
    }

    // The player of the open device; null before an open.
    ReproductorMedia *Reproductor() const { return m_reproductor.get(); }

private:
    int Abrir(const QStringList &palabras, const QString &comando);
    int Estado(const QStringList &palabras, QString &respuesta);
    int Fijar(const QStringList &palabras);
    std::int64_t EnFormato(std::int64_t ms) const;
    std::int64_t DesdeFormato(std::int64_t valor) const;
    double Cuadros() const;

    Fabrica m_fabrica;
    std::function<void(const QString &)> m_observador;
    std::unique_ptr<ReproductorMedia> m_reproductor;
    bool m_enCuadros = false;
};

// The interpreter in force: one for the program unless a test installed another.
InterpreteMci &Mci();
// Installs an interpreter (not owned); nullptr goes back to the program's.
void setMci(InterpreteMci *interprete);

}  // namespace platform::media
