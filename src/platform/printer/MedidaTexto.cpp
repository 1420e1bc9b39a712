#include "platform/printer/MedidaTexto.h"

#include "platform/printer/FamiliasImpresas.h"

#include <QFontMetricsF>
#include <algorithm>

namespace platform::printer {

bool esFuenteBarras(const Fuente &fuente) {
    return fuente.nombre.trimmed().compare(kFuente2de5, Qt::CaseInsensitive) == 0;
}

namespace MedidaTexto {

namespace {

double em(const Fuente &fuente) {
    return std::max(fuente.tamano, 1.0) * kTwipsPorPunto;
}

}  // namespace

// A narrow element is a thirtieth of the font size and a wide one three narrow ones: at 24 points
// a 42-digit code is about 11 cm long and as tall as the font size.
double anchoElementoBarras(const Fuente &fuente, QChar caracter) {
    const double angosto = em(fuente) / 30;
    switch (caracter.unicode()) {
        case '0':
        case '2':
            return angosto;
        case '1':
        case '3':
            return 3 * angosto;
        default:
            return 0;
    }
}

bool esBarra(QChar caracter) {
    return caracter == QLatin1Char('0') || caracter == QLatin1Char('1');
}

QFont fuenteQt(const Fuente &fuente) {
    QFont f(FamiliasImpresas::familia(fuente.nombre));
    f.setPixelSize(std::max(1, qRound(fuente.tamano * kTwipsPorPunto)));
    f.setBold(fuente.negrita);
    f.setItalic(fuente.cursiva);
    f.setUnderline(fuente.subrayada);
    f.setStrikeOut(fuente.tachada);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double ancho(const Fuente &fuente, const QString &texto) {
    if (esFuenteBarras(fuente)) {
        double total = 0;
        for (const QChar c : texto) total += anchoElementoBarras(fuente, c);
        return total;
    }
    return QFontMetricsF(fuenteQt(fuente)).horizontalAdvance(texto);
}

double alto(const Fuente &fuente) {
    if (esFuenteBarras(fuente)) return em(fuente);
    return QFontMetricsF(fuenteQt(fuente)).height();
}

double ascenso(const Fuente &fuente) {
    if (esFuenteBarras(fuente)) return 0;
    return QFontMetricsF(fuenteQt(fuente)).ascent();
}

}  // namespace MedidaTexto

}  // namespace platform::printer
