/*
 * Writes a print job out as plain text. The job's heading comes first, then each page's number
 * followed by its drawings in the order they are stored, then a closing line. Each drawing is
 * turned into one line by its kind, with the font described apart and positions and sizes passed
 * through one rounding.
 */
#include "platform/printer/Documento.h"

#include <QtMath>

namespace platform::printer {

namespace {

QString entero(double twips) {
    return QString::number(qRound64(twips));
}

QString comillas(const QString &texto) {
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

QString describir(const Fuente &f) {
    QString s = comillas(f.nombre) + QLatin1Char(' ') + QString::number(f.tamano);
    if (f.negrita) s += QStringLiteral(" negrita");
    if (f.cursiva) s += QStringLiteral(" cursiva");
    if (f.subrayada) s += QStringLiteral(" subrayada");
    if (f.tachada) s += QStringLiteral(" tachada");
    return s;
}

QString describir(const Trazo &t) {
    const QString posicion = entero(t.x) + QLatin1Char(',') + entero(t.y);
    if (t.tipo == Trazo::Tipo::Rectangulo)
        return QStringLiteral("rectangulo ") + posicion + QLatin1Char(' ') + entero(t.ancho) +
               QLatin1Char('x') + entero(t.alto) + QLatin1Char(' ') + t.color.name();
    // Neither the drawing function nor a picture's pixels reach the line: two with the same place,
    // size and label read alike.
    if (t.tipo == Trazo::Tipo::Dibujo)
        return QStringLiteral("dibujo ") + posicion + QLatin1Char(' ') + entero(t.ancho) + QLatin1Char('x') +
               entero(t.alto) + QLatin1Char(' ') + comillas(t.texto);
    if (t.tipo == Trazo::Tipo::Imagen)
        return QStringLiteral("imagen ") + posicion + QLatin1Char(' ') + entero(t.ancho) + QLatin1Char('x') +
               entero(t.alto) + QLatin1Char(' ') + comillas(t.texto);
    QString s = QStringLiteral("texto ") + posicion + QLatin1Char(' ') + describir(t.fuente);
    // Black is left out. The comparison takes in the alpha but name() writes only #rrggbb, so a
    // half transparent black adds "color #000000".
    if (t.color != QColor(Qt::black)) s += QStringLiteral(" color ") + t.color.name();
    return s + QLatin1Char(' ') + comillas(t.texto);
}

}  // namespace

QStringList Documento::lineas() const {
    QStringList l{QStringLiteral("documento ") + comillas(nombre) + QStringLiteral(" copias ") +
                  QString::number(copias)};
    // A job with no pages gives just its heading and "fin".
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        l << QStringLiteral("pagina ") + QString::number(i + 1);
        for (const Trazo &t : paginas[i].trazos) l << describir(t);
    }
    l << QStringLiteral("fin");
    return l;
}

}  // namespace platform::printer
