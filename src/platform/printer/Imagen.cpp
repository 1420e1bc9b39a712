/*
 * Loads a picture file through Qt and works out its natural size in twips, which callers use when
 * they give no size of their own.
 */
#include "platform/printer/Imagen.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform::printer {

namespace {

constexpr double kTwipsPorPulgada = 1440;
constexpr double kMetrosPorPulgada = 0.0254;
constexpr double kDpiSinDato = 96;

// 600 pixels at 11811 dots per metre (about 300 dpi) give about 2880 twips; with no resolution, 96
// pixels give 1440.
double twips(int pixeles, int puntosPorMetro) {
    const double dpi = puntosPorMetro > 0 ? puntosPorMetro * kMetrosPorPulgada : kDpiSinDato;
    return pixeles * kTwipsPorPulgada / dpi;
}

}  // namespace

double Imagen::anchoPropio() const {
    return twips(imagen.width(), imagen.dotsPerMeterX());
}

double Imagen::altoPropio() const {
    return twips(imagen.height(), imagen.dotsPerMeterY());
}

Imagen CargarImagen(const QString &ruta) {
    const QString real = Paths::resolve(ruta);
    // A blank path counts as missing whatever it resolves to, and so does a folder.
    if (ruta.trimmed().isEmpty() || !QFileInfo(real).isFile())
        throw VbError(53, QStringLiteral("No se encontró el archivo ") + ruta);
    QImageReader lector(real);
    Imagen i{lector.read(), QFileInfo(real).fileName()};
    if (i.imagen.isNull()) throw VbError(481, QStringLiteral("Imagen no válida"));
    return i;
}

}  // namespace platform::printer
