/*
 * Collects what is drawn into one open document and hands it over when it ends. The first stroke
 * or page break opens the document, and each stroke goes to its last page. Position, font and
 * colour live in the printer and are copied into a stroke as it is made, so later changes leave
 * earlier strokes alone.
 */
#include "platform/printer/Impresora.h"

#include "platform/printer/MedidaTexto.h"

namespace platform::printer {

// A refused count also resets an earlier one to 1. A count of 0 or less becomes 1 and succeeds.
bool Impresora::setCopias(int copias) {
    if (copias > 1 && !aceptaCopias(copias)) {
        m_copias = 1;
        return false;
    }
    m_copias = std::max(copias, 1);
    return true;
}

double Impresora::textWidth(const QString &texto) const {
    return MedidaTexto::ancho(m_fuente, texto);
}

double Impresora::textHeight() const {
    return MedidaTexto::alto(m_fuente);
}

Pagina &Impresora::paginaActual() {
    // Names and copies are taken here, once: setting them after the first stroke only reaches the
    // next document.
    if (!m_documento) {
        m_documento.emplace();
        m_documento->nombre = m_nombreTrabajo;
        m_documento->archivo = m_nombreArchivo;
        m_documento->copias = m_copias;
        m_documento->paginas.emplace_back();
    }
    return m_documento->paginas.back();
}

void Impresora::trazar(Trazo trazo) {
    paginaActual().trazos.push_back(std::move(trazo));
}

void Impresora::print(const QString &texto) {
    // Empty text must not open a document, or endDoc() would deliver a blank page; printLine()
    // still moves down a line.
    if (texto.isEmpty()) return;
    Trazo t;
    t.x = m_x;
    t.y = m_y;
    t.texto = texto;
    t.fuente = m_fuente;
    t.color = m_color;
    trazar(std::move(t));
    m_x += textWidth(texto);
}

void Impresora::printLine(const QString &texto) {
    print(texto);
    m_x = 0;
    m_y += textHeight();
}

void Impresora::paintPicture(const Imagen &imagen, double x, double y, double ancho, double alto) {
    Trazo t;
    t.tipo = Trazo::Tipo::Imagen;
    t.x = x;
    t.y = y;
    t.texto = imagen.origen;
    t.ancho = ancho > 0 ? ancho : imagen.anchoPropio();
    t.alto = alto > 0 ? alto : imagen.altoPropio();
    t.imagen = imagen.imagen;
    trazar(std::move(t));
}

void Impresora::rectangulo(double x, double y, double ancho, double alto, const QColor &color) {
    Trazo t;
    t.tipo = Trazo::Tipo::Rectangulo;
    t.x = x;
    t.y = y;
    t.ancho = ancho;
    t.alto = alto;
    t.color = color;
    trazar(std::move(t));
}

void Impresora::newPage() {
    // Opens the document if needed, so a break before any stroke leaves a blank first page.
    paginaActual();
    m_documento->paginas.emplace_back();
    m_x = 0;
    m_y = 0;
}

Entrega Impresora::endDoc() {
    m_x = 0;
    m_y = 0;
    if (!m_documento) return Entrega::Nada;
    Documento documento = std::move(*m_documento);
    // Cleared before delivery, so when entregar() throws, the next stroke starts a new document.
    m_documento.reset();
    return entregar(std::move(documento));
}

Entrega Impresora::entregarDocumento(Documento documento) {
    documento.copias = m_copias;
    return entregar(std::move(documento));
}

void Impresora::descartarDocumento() {
    m_x = 0;
    m_y = 0;
    m_documento.reset();
}

}  // namespace platform::printer
