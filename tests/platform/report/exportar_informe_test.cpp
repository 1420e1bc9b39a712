/*
 * Exports one small sales report in each of its formats to a temporary folder, then reads the file
 * back and compares what it holds with what the page should show. The shared fixture starts each
 * test with a new report whose selection leaves one of the four records out, so three are printed.
 * Tests that need other values replace the data and clear that selection before exporting. The
 * last test makes the export fail on purpose and checks that the file already at the path is
 * untouched.
 */
#include "InformePrueba.h"

#include "platform/report/ExportarInforme.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorState.h"
#include "support/CamposCitados.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <map>

using namespace informetest;
using namespace platform::report;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a missing file
// shows up as a failed comparison and not as an error of its own.
QByteArray leer(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Exportacion : public ::testing::Test {
protected:
    // Runs before each test on a report of its own. Without Delta the records left are Alfa in the
    // first group and Beta and Gama in the second.
    void SetUp() override { i->setSeleccion(QStringLiteral("{Informe.Nombre} <> 'Delta'")); }
    testsupport::TempDir dir;
    std::unique_ptr<Informe> i = informe();
};

TEST_F(Exportacion, PdfHoldsThePagesText) {
    const QString ruta = dir.file(QStringLiteral("ventas.pdf"));
    Exportar(*i, FormatoExportacion::Pdf, ruta);
    const QString texto = textoPdf(ruta);
    // 1.265,00 appears in no record: it is the sum of the second group, 30,50 + 1.234,50, so
    // finding it shows that the footers reach the PDF too.
    for (const char *esperado : {"Ventas", "Alfa", "1.234,50", "1.265,00", "02/11/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Delta")));
}

TEST_F(Exportacion, WorkbookHasTheDetailCaptionsAndOneTypedRowPerRecord) {
    const QString ruta = dir.file(QStringLiteral("ventas.xlsx"));
    Exportar(*i, FormatoExportacion::Xlsx, ruta);
    testsupport::XlsxReader libro(ruta);
    ASSERT_TRUE(libro.isValidZip());
    const auto celdas = libro.sheet();
    // Row 1 holds the captions, so the records start at row 2: Alfa, Beta and then Gama, whose
    // amount is the one read from B4.
    const QStringList cabecera{celdas["A1"].value, celdas["B1"].value, celdas["C1"].value};
    EXPECT_EQ(cabecera, QStringList({"Nombre", "Importe", "Fecha"})) << "the fields left to right";
    EXPECT_EQ(celdas["A2"].value, "Alfa");
    EXPECT_EQ(celdas["B4"].value, "1234.5");
    // A spreadsheet cell with no type attribute is numeric. Its value keeps the decimal point and
    // no thousands mark, 1234.5, while the page prints 1.234,50.
    EXPECT_EQ(celdas["B4"].type, "") << "a number";
    EXPECT_EQ(celdas["C2"].numberFormat, "dd/mm/yyyy");
    EXPECT_EQ(celdas.count("A5"), 0) << "three records";
    EXPECT_EQ(celdas.count("D1"), 0) << "fixed texts are no column";
}

TEST_F(Exportacion, OdtHoldsThePageTextInAValidPackage) {
    const QString ruta = dir.file(QStringLiteral("ventas.odt"));
    Exportar(*i, FormatoExportacion::Odt, ruta);
    testsupport::XlsxReader paquete(ruta);
    ASSERT_TRUE(paquete.isValidZip());
    // The OpenDocument package format wants the mimetype entry first, so that the kind of document
    // can be told from the opening bytes. Writing the entries in another order would still give a
    // valid zip, but it would fail here.
    EXPECT_EQ(paquete.entries().first(), "mimetype");
    EXPECT_EQ(paquete.entry(QStringLiteral("mimetype")), "application/vnd.oasis.opendocument.text");
    const QString contenido = QString::fromUtf8(paquete.entry(QStringLiteral("content.xml")));
    EXPECT_TRUE(
        contenido.contains(QStringLiteral("Fijo<text:tab/>Gama<text:tab/>1.234,50<text:tab/>02/11/2026")))
        << contenido.toStdString();
}

TEST_F(Exportacion, TextHasOneLinePerPrintedSectionWithTextsQuoted) {
    const QString tab = dir.file(QStringLiteral("ventas.txt"));
    Exportar(*i, FormatoExportacion::TextoTabulado, tab);
    const QStringList lineas = QString::fromUtf8(leer(tab)).split(QStringLiteral("\r\n"));
    // Each section ends with a line break, so splitting gives one empty piece after the last:
    // eleven sections make twelve pieces.
    ASSERT_EQ(lineas.size(), 12) << "eleven sections and the end";
    EXPECT_EQ(lineas[0], "\"Ventas\"");
    EXPECT_EQ(lineas[1], "") << "a page header with nothing in it";
    EXPECT_EQ(lineas[2], "1");
    // Only the texts are quoted; the amount and the date go bare, in the form the page prints
    // them.
    EXPECT_EQ(lineas[3], "\"Fijo\"\t\"Alfa\"\t10,00\t01/11/2026");
    const QString delimitado = dir.file(QStringLiteral("ventas.csv"));
    Exportar(*i, FormatoExportacion::Delimitado, delimitado, QStringLiteral(";"));
    EXPECT_EQ(QString::fromUtf8(leer(delimitado)).split(QStringLiteral("\r\n"))[3],
              "\"Fijo\";\"Alfa\";10,00;01/11/2026");
}

// Values that broke the text exports: quotes of their own, a tab and a line break inside, and a
// number whose decimal comma is the delimiter.
TEST_F(Exportacion, QuotesTabsAndLineBreaksInsideValuesComeBackWhole) {
    // One value for each of the four records. The line break is a full CR LF, the same pair that
    // ends a line of the export, so only the quotes tell the two apart.
    const QStringList hostiles{QStringLiteral("Pinturas \"El Sol\""), QStringLiteral("Casa \"X\""),
                               QStringLiteral("Columna\tpartida"), QStringLiteral("Línea 1\r\nLínea 2")};
    DatosInforme d = datos();
    for (qsizetype n = 0; n < hostiles.size(); ++n) d.filas[std::size_t(n)][1] = hostiles[n];
    // The fixture's filter is dropped so that all the records take part whatever their names are.
    i->setSeleccion(QString());
    i->setDatos(d);
    // The path is the same in each round, so every export after the first also has to replace the
    // previous file completely.
    for (const QChar delimitador : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')}) {
        const QString ruta = dir.file(QStringLiteral("hostiles.txt"));
        Exportar(*i,
                 delimitador == QLatin1Char('\t') ? FormatoExportacion::TextoTabulado
                                                  : FormatoExportacion::Delimitado,
                 ruta, delimitador == QLatin1Char('\t') ? QString() : QString(delimitador));
        QStringList nombres, importes;
        // Only detail lines have four fields starting with Fijo; headers and footers are passed
        // over. A value split by a badly written quote changes the field count, so its record
        // drops out here and the comparison of names below fails.
        for (const QStringList &registro :
             testsupport::LeerCamposCitados(QString::fromUtf8(leer(ruta)), delimitador))
            if (registro.size() == 4 && registro[0] == QLatin1String("Fijo")) {
                nombres << registro[1];
                importes << registro[2];
            }
        QStringList esperados = hostiles;
        // Both lists are sorted because the test is about the values and not about the order in
        // which the records are printed.
        std::sort(esperados.begin(), esperados.end());
        std::sort(nombres.begin(), nombres.end());
        EXPECT_EQ(nombres, esperados) << "delimiter " << QString(delimitador).toStdString();
        // With the comma as delimiter, an unquoted 1.234,50 would be read as two fields, 1.234 and
        // 50, giving that record five fields and losing it in the filter above.
        EXPECT_TRUE(importes.contains(QStringLiteral("1.234,50"))) << importes.join('|').toStdString();
    }
}

// A money column printed as "###,##0.00": each cell holds the amount as the page shows it, neither
// the binary noise of a double nor decimals the page leaves out.
TEST_F(Exportacion, WorkbookMoneyHoldsTheAmountRoundedAsShown) {
    using platform::Currency;
    // Halves go away from zero and are judged on the decimal digits. Money of 1521.2850 gives
    // 1521.29, where rounding to even would give 1521.28. The double -2.675 is stored slightly
    // nearer to zero than written, yet it has to give -2.68. Final zeros are dropped, so 0.1 + 0.2
    // gives 0.3 and not 0.30.
    const struct {
        const char *nombre;
        QVariant importe;
        QString celda;
    } casos[] = {
        {"a double", 9740.56, "9740.56"},
        {"money", Currency::fromRaw(97405600).toVariant(), "9740.56"},
        {"a sum of doubles", 0.1 + 0.2, "0.3"},
        {"a double with decimals the page leaves out", 10.0 / 3.0, "3.33"},
        {"money with four decimals", Currency::fromRaw(15212850).toVariant(), "1521.29"},
        {"a negative half", -2.675, "-2.68"},
    };
    DatosInforme d = datos();
    d.filas.clear();
    for (const auto &c : casos)
        d.filas.push_back({1, QString::fromLatin1(c.nombre), c.importe, QDate(2026, 11, 1)});
    i->setSeleccion(QString());
    i->setDatos(d);
    const QString ruta = dir.file(QStringLiteral("importes.xlsx"));
    Exportar(*i, FormatoExportacion::Xlsx, ruta);
    const auto celdas = testsupport::XlsxReader(ruta).sheet();
    // Amounts are looked up by the name in column A, so the check does not depend on row order. A
    // case missing from the sheet reads as an empty text and fails.
    std::map<QString, QString> leidos;
    for (int fila = 2; celdas.contains(QStringLiteral("A%1").arg(fila)); ++fila)
        leidos[celdas[QStringLiteral("A%1").arg(fila)].value] = celdas[QStringLiteral("B%1").arg(fila)].value;
    for (const auto &c : casos)
        EXPECT_EQ(leidos[QString::fromLatin1(c.nombre)].toStdString(), c.celda.toStdString()) << c.nombre;
}

TEST_F(Exportacion, AFailedExportKeepsTheEarlierFile) {
    const QString ruta = dir.file(QStringLiteral("ventas.pdf"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
    // Closing flushes the bytes to disk; otherwise the exports and leer could find an empty file.
    f.close();
    // The formula goes in while Nombre is still a field of the data, since a formula naming an
    // unknown field is refused. Renaming the field afterwards leaves the report unable to resolve
    // it, so the failure comes from the export itself.
    i->setFormula(QStringLiteral("Error"), QStringLiteral("{Informe.Nombre}"));
    i->setDatos([] {
        DatosInforme d = datos();
        d.campos[1] = QStringLiteral("Otro");
        return d;
    }());
    // All rounds share one file, so a format that truncated or removed it before failing would be
    // caught at once.
    for (int formato : {FormatoExportacion::Pdf, FormatoExportacion::Xlsx, FormatoExportacion::Odt,
                        FormatoExportacion::TextoTabulado, 99}) {
        EXPECT_THROW(Exportar(*i, formato, ruta), platform::VbError) << formato;
        EXPECT_EQ(leer(ruta), "anterior") << formato;
    }
}

}  // namespace
