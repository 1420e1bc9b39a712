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

// Writes the report into one file in the format: PDF (31) its pages; a workbook (36) a header row
// of the detail captions and one row per printed detail record, values typed; an OpenDocument text
// (14) the text of its pages; tab-separated (9) or delimited (7) text, one line per printed section,
// texts in double quotes. The file is written whole beside the target and renamed over it, so a
// failed export keeps the earlier file. Failures throw VbError (20507 for the file).
void Exportar(const Informe &informe, int formato, const QString &ruta, const QString &delimitador = {});
void Exportar(const ResultadoInforme &resultado, int formato, const QString &ruta,
              const QString &delimitador = {});

// The bytes of each format, for the exports and for tests.
QByteArray BytesPdf(const ResultadoInforme &resultado);
QByteArray BytesOdt(const ResultadoInforme &resultado);
QByteArray BytesTexto(const ResultadoInforme &resultado, const QString &delimitador);

// Prints a document on a printer of the stand-in, page by page, and ends it.
void Imprimir(const printer::Documento &documento, printer::Impresora &impresora);

}  // namespace platform::report
