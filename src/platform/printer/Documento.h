#pragma once

#include "platform/printer/Fuente.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

namespace platform::printer {

// One thing drawn on a page, at a position in twips from the top left corner of the printable
// page: a text from the top of its line, a picture in a rectangle, a rectangle filled with the
// colour, or a drawing of its own in a rectangle (a page of formatted text).
struct Trazo {
    enum class Tipo { Texto, Imagen, Rectangulo, Dibujo };
    Tipo tipo = Tipo::Texto;
    double x = 0, y = 0;
    QString texto;  // the text, the picture's file name, or what the drawing is
    Fuente fuente;
    QColor color = Qt::black;
    double ancho = 0, alto = 0;  // pictures and rectangles
    QImage imagen;
    // Draws with a painter in twips whose origin is (x, y).
    std::function<void(QPainter &)> dibujo;
};

struct Pagina {
    std::vector<Trazo> trazos;
};

// A print job: what was printed between two ends of document.
struct Documento {
    QString nombre;   // the job name in the printer queue
    QString archivo;  // the file name, without extension, for printers that write each job to a file
    int copias = 1;
    std::vector<Pagina> paginas;

    // The job as lines of text, one per page and per thing drawn, positions rounded to whole twips:
    //   documento "F/V A-0001-00000123" copias 1
    //   pagina 1
    //   texto 900,2700 "Courier New" 10 negrita "Señor(es): ..."
    //   imagen 0,0 11906x16838 "logo.png"
    //   rectangulo 10,10 9000x490 #ff80ff
    //   dibujo 0,0 11906x16838 "Informe, página 1"
    //   fin
    QStringList lineas() const;
};

}  // namespace platform::printer
