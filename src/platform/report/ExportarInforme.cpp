/*
 * Writes a rendered report as PDF, workbook, OpenDocument text or delimited text, and sends a
 * document to a printer. Exportar picks the format; the overload that takes an Informe renders it
 * first. PDF and OpenDocument are made from the drawn pages of the result, while the workbook and
 * the text formats are made from its printed sections and their values. The Bytes functions build
 * the whole content in memory and escribir then puts it on disk, whereas the workbook is saved by
 * its own class.
 */
#include "platform/report/ExportarInforme.h"

#include "platform/files/Paths.h"
#include "platform/printer/Impresora.h"
#include "platform/printer/PintorDocumento.h"
#include "platform/report/ErroresInforme.h"
#include "platform/report/Informe.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DecimalNumber.h"
#include "platform/runtime/ErrorState.h"
#include "platform/spreadsheet/XlsxWorkbook.h"
#include "platform/zip/ArchivoZip.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <cmath>
#include <map>
#include <optional>

namespace platform::report {

namespace {

// Turns a failed replacement into a VbError that carries the cause replaceFile reports, so callers
// need no result to check.
void escribir(const QString &ruta, const QByteArray &bytes) {
    QString falla;
    if (!Paths::replaceFile(ruta, bytes, &falla)) throw VbError(kErrorExportacion, falla);
}

// One field of a text export. Texts go in double quotes, a quote inside doubled, so a reader
// of quoted fields gets the value back whole; any other value that holds the delimiter, a quote or
// a line break is quoted too, or it would split its line.
QString campoTexto(const ValorImpreso &v, const QString &delimitador, TextoVacio vacio) {
    const QString &t = v.texto;
    const bool entreComillas = v.esTexto || t.contains(delimitador) || t.contains(QLatin1Char('"')) ||
                               t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
    // The empty case is tested after the quoting rule, so SinComillas affects only empty texts; a
    // text of blanks keeps its quotes.
    if (!entreComillas || (t.isEmpty() && vacio == TextoVacio::SinComillas)) return t;
    return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Escapes the characters that XML would read as markup, such as "<" and "&"; BytesOdt passes each
// piece of page text through it before adding its own tags.
QString xml(const QString &texto) {
    return texto.toHtmlEscaped();
}

// The lines of a page: its texts by their top, left to right.
QStringList lineasPagina(const printer::Pagina &pagina) {
    // Both maps keep their keys in order, which sorts lines from top to bottom and texts from left
    // to right whatever the order of drawing.
    std::map<long long, std::map<long long, QString>> lineas;
    for (const printer::Trazo &t : pagina.trazos)
        if (t.tipo == printer::Trazo::Tipo::Texto) {
            // Rounding lets tops that differ by a fraction share a line: 99.6 and 100.4 both fall
            // on 100. Texts that round to the same place are joined in the order they were drawn.
            QString &celda = lineas[qRound64(t.y)][qRound64(t.x)];
            celda += t.texto;
        }
    QStringList r;
    for (const auto &[y, textos] : lineas) {
        QStringList partes;
        for (const auto &[x, texto] : textos) partes << texto;
        r << partes.join(QLatin1Char('\t'));
    }
    return r;
}

// The decimals a number shows in its printed text ("1.234,50" two, "12,5%" three), or none when
// the text is not a plain number (a date mask, a text of the mask's own, a power of ten).
std::optional<int> decimalesMostrados(const QString &texto) {
    bool digito = false;
    for (const QChar c : texto) {
        if (c.isDigit())
            digito = true;
        else if (!QStringView(u".,-+%$ ()").contains(c))
            return std::nullopt;
    }
    // A text of signs alone, such as "-", shows no number and so no decimals to round to.
    if (!digito) return std::nullopt;
    int decimales = 0;
    // Only the comma starts the decimals, since the point groups thousands: "1.234" shows none.
    // Counting stops at the first character that is not a digit, so a sign or currency mark after
    // the number does not count.
    if (const qsizetype coma = texto.lastIndexOf(QLatin1Char(',')); coma >= 0)
        for (qsizetype i = coma + 1; i < texto.size() && texto[i].isDigit(); ++i) ++decimales;
    // A percentage prints a hundred times its value, so 0.125 shown as "12,5%" needs three
    // decimals, not one.
    if (texto.contains(QLatin1Char('%'))) decimales += 2;
    return decimales;
}

// An amount goes into its cell rounded as the report shows it, as the printed total adds it up:
// neither the binary noise of a sum of doubles nor decimals the page does not show.
QVariant comoSeMuestra(const ValorImpreso &v) {
    const VariantKind tipo = variantKind(v.valor);
    // Other kinds, such as texts, dates and whole numbers, keep their value and type in the cell.
    if (tipo != VariantKind::Double && tipo != VariantKind::Currency) return v.valor;
    const std::optional<int> decimales = decimalesMostrados(v.texto);
    if (!decimales) return v.valor;
    if (tipo == VariantKind::Currency) {
        // Currency holds four decimals, so with four or more shown there is nothing to round.
        if (*decimales >= 4) return v.valor;
        const DecimalNumber exacto = v.valor.value<Currency>().toDecimal();
        // Halves move away from zero on both sides: with two decimals shown, 2.345 becomes 2.35
        // and -2.345 becomes -2.35.
        return Currency::fromDecimal(exacto.rounded(*decimales, Rounding::HalfAwayFromZero)).toVariant();
    }
    const double valor = v.valor.toDouble();
    // Infinity and NaN have no decimal digits to round, so they are returned before the
    // conversion.
    if (!std::isfinite(valor)) return v.valor;
    return DecimalNumber::fromDouble(valor).rounded(*decimales, Rounding::HalfAwayFromZero).toDouble();
}

// Only detail sections become rows, and only their values marked as dato become cells. Columns go
// by position within the section, so the captions fit the later rows as long as the sections hold
// the same values in the same order.
void exportarXlsx(const ResultadoInforme &r, const QString &ruta) {
    XlsxWorkbook libro;
    libro.addSheet(QStringLiteral("Informe"));
    int fila = 0;
    for (const SeccionImpresa &s : r.secciones) {
        if (s.area != Area::Detail) continue;
        std::vector<const ValorImpreso *> datos;
        for (const ValorImpreso &v : s.valores)
            if (v.dato) datos.push_back(&v);
        // The captions come from the first detail section met, whose values then go into row 1. A
        // report without detail sections leaves the sheet empty.
        if (fila == 0) {
            for (std::size_t c = 0; c < datos.size(); ++c) libro.write(0, int(c), datos[c]->titulo);
            fila = 1;
        }
        for (std::size_t c = 0; c < datos.size(); ++c) libro.write(fila, int(c), comoSeMuestra(*datos[c]));
        ++fila;
    }
    libro.save(ruta);
}

}  // namespace

// Draws the pages of the result into a memory buffer and returns its bytes; a painter that does
// not finish well raises a VbError, so no partial PDF is returned.
QByteArray BytesPdf(const ResultadoInforme &r) {
    QBuffer buffer;
    // The inner block destroys the painter and then the writer before the buffer is read, so
    // neither can still have output to add.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        // Paper 1 is Letter and 5 is Legal; any other number falls back to A4.
        const QPageSize::PageSizeId id = r.tamanoPapel == 1   ? QPageSize::Letter
                                         : r.tamanoPapel == 5 ? QPageSize::Legal
                                                              : QPageSize::A4;
        // The margins are zero so that drawing starts at the corner of the paper. The layout is
        // set before the painter is made, so it holds from the first page.
        pdf.setPageLayout(QPageLayout(QPageSize(id),
                                      r.orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(r.documento.nombre);
        pdf.setCreator(QStringLiteral("Tramvale"));
        printer::PintorDocumento pintor(pdf);
        pintor.pintar(r.documento);
        if (!pintor.terminar()) throw VbError(kErrorExportacion, QStringLiteral("No se pudo generar el PDF"));
    }
    return buffer.data();
}

// Builds the paragraphs first, then sets them into content.xml and packs that with its manifest
// into a zip. Positions on the page survive only as line order and tabs.
QByteArray BytesOdt(const ResultadoInforme &r) {
    static const QByteArray tipo = "application/vnd.oasis.opendocument.text";
    QString cuerpo;
    for (std::size_t p = 0; p < r.documento.paginas.size(); ++p) {
        // The automatic style "Salto" breaks the page before its paragraph. Only the first line of
        // the second and later pages takes it; the first page needs no break, and a page without
        // texts adds no paragraph.
        const QString estilo = p == 0 ? QStringLiteral("Standard") : QStringLiteral("Salto");
        bool primera = true;
        for (const QString &linea : lineasPagina(r.documento.paginas[p])) {
            cuerpo += QStringLiteral("<text:p text:style-name=\"%1\">")
                          .arg(primera ? estilo : QStringLiteral("Standard"));
            // lineasPagina joins the texts of a line with tabs, and each tab becomes an element
            // here because XML text would fold it into a blank. A tab inside a text is treated the
            // same way.
            const QStringList partes = linea.split(QLatin1Char('\t'));
            for (qsizetype i = 0; i < partes.size(); ++i) {
                if (i) cuerpo += QStringLiteral("<text:tab/>");
                cuerpo += xml(partes[i]);
            }
            cuerpo += QStringLiteral("</text:p>\n");
            primera = false;
        }
    }
    const QString contenido =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "office:version=\"1.2\">\n"
            "<office:automatic-styles><style:style style:name=\"Salto\" style:family=\"paragraph\">"
            "<style:paragraph-properties fo:break-before=\"page\"/></style:style></office:automatic-styles>\n"
            "<office:body><office:text>\n") +
        cuerpo + QStringLiteral("</office:text></office:body></office:document-content>\n");
    const QByteArray manifiesto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    zip::ArchivoZip paquete;
    // The OpenDocument package format wants this entry first, so that the kind of file can be told
    // from its leading bytes; keep it ahead of the others.
    paquete.agregar(QStringLiteral("mimetype"), tipo);
    paquete.agregar(QStringLiteral("META-INF/manifest.xml"), manifiesto);
    paquete.agregar(QStringLiteral("content.xml"), contenido.toUtf8());
    return paquete.bytes();
}

// Takes every printed section, headers and footers included, in the order of the result. A section
// without values still ends its line, so it leaves an empty one.
QByteArray BytesTexto(const ResultadoInforme &r, const QString &delimitador, TextoVacio vacio) {
    QString texto;
    for (const SeccionImpresa &s : r.secciones) {
        QStringList campos;
        for (const ValorImpreso &v : s.valores) campos << campoTexto(v, delimitador, vacio);
        texto += campos.join(delimitador) + QStringLiteral("\r\n");
    }
    return texto.toUtf8();
}

// The bytes are complete before escribir is called, so a failure while building a PDF,
// OpenDocument or text export happens before the target is touched.
void Exportar(const ResultadoInforme &r, int formato, const QString &ruta, const QString &delimitador,
              TextoVacio vacio) {
    switch (formato) {
        case FormatoExportacion::Pdf:
            escribir(ruta, BytesPdf(r));
            return;
        case FormatoExportacion::Xlsx:
            exportarXlsx(r, ruta);
            return;
        case FormatoExportacion::Odt:
            escribir(ruta, BytesOdt(r));
            return;
        case FormatoExportacion::TextoTabulado:
            escribir(ruta, BytesTexto(r, QStringLiteral("\t"), vacio));
            return;
        case FormatoExportacion::Delimitado:
            // An empty delimiter would run the fields together, so a comma takes its place.
            escribir(ruta, BytesTexto(r, delimitador.isEmpty() ? QStringLiteral(",") : delimitador, vacio));
            return;
        default:
            throw VbError(kErrorExportacion,
                          QStringLiteral("Formato de exportación desconocido: ") + QString::number(formato));
    }
}

void Exportar(const Informe &informe, int formato, const QString &ruta, const QString &delimitador,
              TextoVacio vacio) {
    Exportar(Renderizar(informe), formato, ruta, delimitador, vacio);
}

// Replays the drawing in the stored order, so a rectangle drawn before a text stays beneath it.
void Imprimir(const printer::Documento &documento, printer::Impresora &impresora) {
    impresora.setNombreTrabajo(documento.nombre);
    for (std::size_t p = 0; p < documento.paginas.size(); ++p) {
        // Asked for before every page but the first, or the job would begin with a blank sheet.
        if (p) impresora.newPage();
        for (const printer::Trazo &t : documento.paginas[p].trazos) {
            if (t.tipo == printer::Trazo::Tipo::Rectangulo) {
                impresora.rectangulo(t.x, t.y, t.ancho, t.alto, t.color);
                continue;
            }
            if (t.tipo == printer::Trazo::Tipo::Imagen) continue;
            // Place, font and colour are state of the printer that print then uses, so they are
            // set again for each text.
            impresora.setCurrentX(t.x);
            impresora.setCurrentY(t.y);
            impresora.setFuente(t.fuente);
            impresora.setForeColor(t.color);
            impresora.print(t.texto);
        }
    }
    impresora.endDoc();
}

}  // namespace platform::report
