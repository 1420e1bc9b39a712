#pragma once

#include "platform/printer/Fuente.h"

#include <QFont>
#include <QString>

// How much room a text takes in a font, in twips (1/1440 inch), the same for every printer, so
// that what a test records is where the paper gets it. Measured with the metrics of the family that
// draws the font (FamiliasImpresas), unhinted, at 1 pixel per twip; the barcode font by its bar
// widths.
namespace platform::printer::MedidaTexto {

constexpr double kTwipsPorPunto = 20;

double ancho(const Fuente &fuente, const QString &texto);
// The height of a line of text: what one printed line moves the position down.
double alto(const Fuente &fuente);
// From the top of a line to its baseline.
double ascenso(const Fuente &fuente);

// The Qt font that draws it: the family FamiliasImpresas gives for its name, the pixel size in
// twips.
QFont fuenteQt(const Fuente &fuente);

// The barcode elements: width of each character of kFuente2de5, 0 for any other character.
double anchoElementoBarras(const Fuente &fuente, QChar caracter);
bool esBarra(QChar caracter);

}  // namespace platform::printer::MedidaTexto
