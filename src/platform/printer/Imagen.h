#pragma once

#include <QImage>
#include <QString>

namespace platform::printer {

// A picture for the printer, with the file it came from.
struct Imagen {
    QImage imagen;
    QString origen;  // the file name, without its folder

    // Its own size in twips, by the resolution stored in the file (96 dpi when it has none).
    double anchoPropio() const;
    double altoPropio() const;
};

// Loads a picture file (BMP, JPEG, PNG, GIF...). Error 53 when the file does not exist, 481 when
// it is no picture.
Imagen CargarImagen(const QString &ruta);

}  // namespace platform::printer
