/*
 * Copies a formatted text, lays the copy out once in A4 pages and returns one drawing per page.
 * Layout is reckoned in dots and the document in twips, so each drawing scales its painter before
 * it shows its own slice of the shared layout.
 */
#include "platform/printer/DocumentoDeTexto.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

namespace platform::printer {

namespace {

constexpr double kPuntosPorPulgada = 96;
// 1440 / 96 = 15 twips a dot.
constexpr double kTwipsPorPunto = 1440 / kPuntosPorPulgada;
constexpr double kMargenCm = 2;

// The text laid out, with the device whose metrics laid it out: the pages drawn later share both.
struct Diagramado {
    // Declared before the text so that it is destroyed after it: the text's layout keeps a pointer
    // to this device.
    QImage dispositivo{1, 1, QImage::Format_ARGB32};
    std::unique_ptr<QTextDocument> texto;
};

}  // namespace

Documento DocumentoDeTexto(const QTextDocument &texto, const QString &nombre) {
    const QSizeF hojaMm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // 210 mm gives 11905.5, rounded to 11906 twips; 297 mm gives 16838.
    const double anchoTwips = qRound(hojaMm.width() * 1440 / 25.4);
    const double altoTwips = qRound(hojaMm.height() * 1440 / 25.4);
    const QSizeF pagina(anchoTwips / kTwipsPorPunto, altoTwips / kTwipsPorPunto);

    auto d = std::make_shared<Diagramado>();
    const int puntosPorMetro = qRound(kPuntosPorPulgada / 0.0254);
    d->dispositivo.setDotsPerMeterX(puntosPorMetro);
    d->dispositivo.setDotsPerMeterY(puntosPorMetro);
    d->texto.reset(texto.clone());
    d->texto->documentLayout()->setPaintDevice(&d->dispositivo);
    QTextFrameFormat marco = d->texto->rootFrame()->frameFormat();
    marco.setMargin(kMargenCm / 2.54 * kPuntosPorPulgada);
    d->texto->rootFrame()->setFrameFormat(marco);
    d->texto->setPageSize(pagina);

    Documento documento;
    documento.nombre = nombre;
    documento.archivo = nombre;
    const int paginas = std::max(1, d->texto->pageCount());
    for (int i = 0; i < paginas; ++i) {
        Trazo t;
        t.tipo = Trazo::Tipo::Dibujo;
        t.ancho = anchoTwips;
        t.alto = altoTwips;
        t.texto = nombre + QStringLiteral(", página ") + QString::number(i + 1);
        // Each drawing holds a share of the layout, which therefore lives until the last copy of
        // them is gone, whatever becomes of the caller's text.
        t.dibujo = [d, i, pagina](QPainter &pintor) {
            pintor.scale(kTwipsPorPunto, kTwipsPorPunto);
            // Pages lie one below another in the layout: the second begins 16838 / 15 = 1122.5
            // dots down. The clip is set after the shift because it is in the layout's
            // coordinates.
            const QRectF vista(0, i * pagina.height(), pagina.width(), pagina.height());
            pintor.translate(0, -vista.top());
            pintor.setClipRect(vista);
            QAbstractTextDocumentLayout::PaintContext contexto;
            contexto.clip = vista;
            d->texto->documentLayout()->draw(&pintor, contexto);
        };
        documento.paginas.push_back(Pagina{{std::move(t)}});
    }
    return documento;
}

}  // namespace platform::printer
