#pragma once

#include "platform/printer/Documento.h"
#include "platform/printer/Fuente.h"
#include "platform/printer/Imagen.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::printer {

// What ending a document did with it.
enum class Entrega {
    Nada,       // nothing had been printed since the last end: no job, no page
    Impreso,    // the job went to the printer (or into the file)
    Pendiente,  // held until the printer is finished (a preview: the user decides then)
};

// Where the user sent documents from a print dialog, and which of them reached it whole.
struct ImpresionElegida {
    QString impresora;  // the printer chosen, as the list names it; empty for a PDF file
    QString archivo;    // the PDF file chosen; empty for a printer
    QString carpeta;    // where the "PDF" printer wrote each document; empty for any other
    // The names of the documents that reached it with every page and every copy, in order; a name
    // several documents share (one per copy) only when all of them did.
    QStringList impresos;
    // Those of them the print server stopped on the printer as soon as it released them: they went
    // to the printer, and print once it works again.
    QStringList detenidos = {};
};

// The printer object the printing code draws on: a print position in twips from the top left
// corner of the printable page, a font, one-line printing, pictures, pages and documents. A
// document starts with the first thing drawn and ends with endDoc; what each printer does with it
// is its own (a queue job, pages of a PDF file, a preview, a log).
class Impresora {
public:
    virtual ~Impresora() = default;
    Impresora(const Impresora &) = delete;
    Impresora &operator=(const Impresora &) = delete;

    virtual QString nombreDispositivo() const = 0;
    // The printable page, in twips.
    virtual double altoHoja() const = 0;
    virtual double anchoHoja() const = 0;

    // The copies the printer makes of each document; false when it cannot make copies itself (the
    // count stays 1 and the caller prints the document as many times).
    bool setCopias(int copias);
    int copias() const { return m_copias; }
    // The name of the next documents in the printer queue.
    void setNombreTrabajo(const QString &nombre) { m_nombreTrabajo = nombre; }
    const QString &nombreTrabajo() const { return m_nombreTrabajo; }
    // The file name, without extension, of the next documents on a printer that writes each
    // document to a file of its own.
    void setNombreArchivo(const QString &nombre) { m_nombreArchivo = nombre; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    const Fuente &fuente() const { return m_fuente; }
    void setFuente(const Fuente &fuente) { m_fuente = fuente; }
    void setFontName(const QString &nombre) { m_fuente.nombre = nombre; }
    void setFontSize(double puntos) { m_fuente.tamano = puntos; }
    void setFontBold(bool valor) { m_fuente.negrita = valor; }
    void setFontItalic(bool valor) { m_fuente.cursiva = valor; }
    void setFontUnderline(bool valor) { m_fuente.subrayada = valor; }
    void setFontStrikethru(bool valor) { m_fuente.tachada = valor; }
    const QColor &foreColor() const { return m_color; }
    void setForeColor(const QColor &color) { m_color = color; }

    double textWidth(const QString &texto) const;
    double textHeight() const;

    // Prints at the position and leaves it after the text, on the same line.
    void print(const QString &texto);
    // Prints at the position and moves to the start of the next line.
    void printLine(const QString &texto);
    // Draws a picture with its top left corner at (x, y), in its own size or scaled to the given
    // width and height (a size of 0 or less keeps the picture's own).
    void paintPicture(const Imagen &imagen, double x, double y, double ancho = 0, double alto = 0);
    // Fills a rectangle with the colour, in twips.
    void rectangulo(double x, double y, double ancho, double alto, const QColor &color);
    void newPage();
    // Ends the document. Errors of the printer reach the caller (error 482).
    Entrega endDoc();
    // Drops what was drawn since the last end of document: no job, no page, no file.
    void descartarDocumento();
    // A document drawn elsewhere (one that a preview held) ended on this printer as its own: its
    // name and file name kept, this printer's copies.
    Entrega entregarDocumento(Documento documento);
    // Finishes the printer after its last document: writes what it keeps, shows a preview. True
    // when the documents held as Pendiente reached paper. Errors reach the caller.
    virtual bool terminar() { return false; }
    // Where the documents held as Pendiente went when the printer was last finished, and which
    // reached paper whole: all of them, or, where a printer failed, those whole before it.
    virtual ImpresionElegida impresionPendientes() const { return {}; }
    // The printer a print dialog of this printer offers first when the print server gives no
    // default (the printer of the documents' letter); one the list lacks is not offered.
    void setImpresoraPropuesta(const QString &nombre) { m_impresoraPropuesta = nombre; }
    const QString &impresoraPropuesta() const { return m_impresoraPropuesta; }

protected:
    Impresora() = default;
    virtual bool aceptaCopias(int copias) const = 0;
    virtual Entrega entregar(Documento &&documento) = 0;

private:
    Pagina &paginaActual();
    void trazar(Trazo trazo);

    std::optional<Documento> m_documento;
    QString m_nombreTrabajo;
    QString m_nombreArchivo;
    QString m_impresoraPropuesta;
    int m_copias = 1;
    double m_x = 0, m_y = 0;
    Fuente m_fuente;
    QColor m_color = Qt::black;
};

}  // namespace platform::printer
