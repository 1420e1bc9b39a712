/*
 * Gives the report tests a common design, its data and a way to read the resulting PDF. The design
 * is JSON text, which informe() parses and joins with the rows of datos(); a test can also write
 * the same text to disk as a report file. textoPdf() turns a finished PDF back into text to
 * search.
 */
#pragma once

#include "platform/report/Informe.h"

#include <QDate>
#include <QProcess>
#include <QString>

namespace informetest {

// A small report over customers' invoices: a group per customer with its sum, the detail and a
// page header, on a short page so that a few records fill it.
inline const char *kDiseno = R"({
  "titulo": "Ventas",
  "tabla": "Informe",
  "campos": ["Cliente", "Nombre", "Importe", "Fecha"],
  "grupos": ["Informe.Cliente"],
  "formulas": { "Error": "''", "Etiqueta": "'x'" },
  "papel": { "orientacion": 1, "tamano": 9, "margen": 500 },
  "secciones": [
    { "nombre": "PageHeaderSection1", "alto": 400, "objetos": [ { "tipo": "texto", "valor": "Ventas" } ] },
    { "nombre": "PageHeaderSection2", "alto": 300, "objetos": [] },
    { "nombre": "GroupHeaderSection1", "alto": 300,
      "objetos": [ { "tipo": "campo", "valor": "Informe.Cliente", "titulo": "Cliente" } ] },
    { "nombre": "DetailSection1", "alto": 300, "objetos": [
        { "tipo": "campo", "valor": "Informe.Importe", "titulo": "Importe", "formato": "###,##0.00", "x": 4000 },
        { "tipo": "campo", "valor": "Informe.Nombre", "titulo": "Nombre", "x": 200 },
        { "tipo": "texto", "valor": "Fijo", "x": 100 },
        { "tipo": "campo", "valor": "Informe.Fecha", "titulo": "Fecha", "x": 6000 } ] },
    { "nombre": "GroupFooterSection1", "alto": 300,
      "objetos": [ { "tipo": "suma", "valor": "Informe.Importe", "formato": "###,##0.00", "x": 4000 } ] },
    { "nombre": "ReportFooterSection1", "alto": 300, "objetos": [
        { "tipo": "formula", "valor": "Error", "x": 0 },
        { "tipo": "suma", "valor": "Informe.Importe", "formato": "###,##0.00", "x": 4000 },
        { "tipo": "especial", "valor": "registros", "x": 8000 } ] },
    { "nombre": "PageFooterSection1", "alto": 300, "objetos": [ { "tipo": "especial", "valor": "pagina" } ] }
  ]
})";

// Four invoices of two customers, with the columns named as in the design's "campos".
inline platform::report::DatosInforme datos() {
    platform::report::DatosInforme d;
    d.campos = {QStringLiteral("Cliente"), QStringLiteral("Nombre"), QStringLiteral("Importe"),
                QStringLiteral("Fecha")};
    // The values go in the order of d.campos, which is the only thing that ties a value to its
    // column.
    const auto fila = [&d](int cliente, const char *nombre, double importe, QDate fecha) {
        d.filas.push_back({cliente, QString::fromUtf8(nombre), importe, fecha});
    };
    // The rows are deliberately unsorted by customer, name, amount or date, so any order in the
    // output comes from the report. Customer 1 adds up to 10 + 20 = 30, customer 2 to 30.5 +
    // 1234.5 = 1265, and the whole to 1295.
    fila(2, "Beta", 30.5, QDate(2026, 11, 3));
    fila(1, "Alfa", 10, QDate(2026, 11, 1));
    fila(2, "Gama", 1234.5, QDate(2026, 11, 2));
    fila(1, "Delta", 20, QDate(2026, 10, 30));
    return d;
}

// Each call parses the design again and returns a report of its own, so what one test changes does
// not reach another.
inline std::unique_ptr<platform::report::Informe> informe() {
    auto i = std::make_unique<platform::report::Informe>(
        platform::report::DisenoInforme::DesdeJson(QByteArray(kDiseno), QStringLiteral("ventas.rpt")));
    i->setDatos(datos());
    return i;
}

// The text of a PDF, as poppler reads it.
inline QString textoPdf(const QString &ruta) {
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the columns where they
    // stand on the page. If the program cannot be started, the result is an empty string.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace informetest
