#pragma once

#include <QString>

namespace platform::printer {

// The printer font as the printing code sets it: a name, a size in points and four styles.
struct Fuente {
    QString nombre = QStringLiteral("Arial");
    double tamano = 10;  // points
    bool negrita = false;
    bool cursiva = false;
    bool subrayada = false;
    bool tachada = false;

    bool operator==(const Fuente &) const = default;
};

// The barcode font: each of its four characters is one element of an Interleaved 2 of 5 code, "0"
// a narrow bar, "1" a wide bar, "2" a narrow space, "3" a wide space. No such font is installed:
// the printers draw the bars themselves.
inline const QString kFuente2de5 = QStringLiteral("2 de 5");

bool esFuenteBarras(const Fuente &fuente);

}  // namespace platform::printer
