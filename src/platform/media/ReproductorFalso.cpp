/*
 * Holds the test player's operations that depend on the file, the picture size or the earlier
 * state.
 */
#include "platform/media/ReproductorFalso.h"

#include <QFileInfo>

namespace platform::media {

bool ReproductorFalso::Abrir(const QString &r, std::uintptr_t v) {
    // A missing file or a folder is refused before any field changes.
    if (!QFileInfo(r).isFile()) return false;
    ruta = r;
    ventana = v;
    m_abierto = true;
    m_destino = QRect(QPoint(0, 0), m_medio.tamano);
    return true;
}

void ReproductorFalso::Reproducir(bool completa) {
    pantallaCompleta = completa;
    m_estado = Estado::Reproduciendo;
}

void ReproductorFalso::Pausar() {
    // Pausing a stopped player leaves it stopped, so a later "resume" does not start it.
    if (m_estado == Estado::Reproduciendo) m_estado = Estado::Pausado;
}

void ReproductorFalso::UbicarVentana(const QRect &destino) {
    m_destino = destino.isEmpty() ? QRect(QPoint(0, 0), m_medio.tamano) : destino;
}

}  // namespace platform::media
