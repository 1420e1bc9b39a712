#pragma once

#include <QString>

namespace platform::printer {
struct Documento;
class Impresora;
}  // namespace platform::printer

namespace platform::report {

class Informe;
struct ResultadoInforme;

// The export formats by the codes the report windows pass.
namespace FormatoExportacion {
constexpr int Delimitado = 7, TextoTabulado = 9, Odt = 14, Pdf = 31, Xlsx = 36;
}

// An empty text in a text export: "" like any other text, or an empty field, as the report
// window's "..a Excel" entry leaves it.
enum class TextoVacio { EntreComillas, SinComillas };

// Writes the report into one file in the format: PDF (31) its pages; a workbook (36) a header row
// of the detail captions and one row per printed detail record, values typed, amounts rounded to
// the decimals the report shows; an OpenDocument text
// (14) the text of its pages; tab-separated (9) or delimited (7) text, one line per printed section,
// texts in double quotes with their quotes doubled (a tab or line break inside stays in its field).
// The file is written whole beside the target, flushed and renamed over it, so a failed export
// keeps the earlier file. Failures throw VbError (20507 for the file, naming it and the cause).
// `vacio` says how the text formats write an empty text (TextoVacio below).
void Exportar(const Informe &informe, int formato, const QString &ruta, const QString &delimitador = {},
              TextoVacio vacio = TextoVacio::EntreComillas);
void Exportar(const ResultadoInforme &resultado, int formato, const QString &ruta,
              const QString &delimitador = {}, TextoVacio vacio = TextoVacio::EntreComillas);

// The bytes of each format, for the exports and for tests.
QByteArray BytesPdf(const ResultadoInforme &resultado);
QByteArray BytesOdt(const ResultadoInforme &resultado);
QByteArray BytesTexto(const ResultadoInforme &resultado, const QString &delimitador,
                      TextoVacio vacio = TextoVacio::EntreComillas);

// Prints a document on a printer of the stand-in, page by page, and ends it.
void Imprimir(const printer::Documento &documento, printer::Impresora &impresora);

}  // namespace platform::report
