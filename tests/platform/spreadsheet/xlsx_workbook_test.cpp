/*
 * Saves workbooks to a temporary folder and reads the packages back with XlsxReader, so the checks
 * fall on what the file holds: cell types, stored values, number formats and column widths. A
 * workbook goes through addSheet, write and a single save; the last test breaks those rules and
 * expects errors. Writing counts rows and columns from 0, while the reader's sheets and cell names
 * count from 1.
 */
#include "platform/spreadsheet/XlsxWorkbook.h"

#include "platform/runtime/Currency.h"
#include "platform/runtime/DateValues.h"
#include "support/TempDir.h"
#include "support/VbErrorOf.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace {

using platform::XlsxWorkbook;
using testsupport::XlsxReader;

// One value and the cell expected for it. The tipo is empty for numbers and dates, "b" for
// booleans and "s" for text, where escrito is the text itself. An empty mascara means no number
// format.
struct Caso {
    const char *nombre;
    QVariant valor;
    QString tipo;     // the cell's t attribute
    QString escrito;  // as the package holds it
    QString mascara;
};

// The expected serials come from the program's own conversion, so the date rows check how the
// writer stores a serial and which mask it adds.
double serial(const QDateTime &momento) {
    return platform::DateValues::toSerial(momento);
}

TEST(XlsxWorkbook, EachValueIsWrittenAsItsKind) {
    const QDateTime conHora(QDate(2023, 12, 31), QTime(23, 59, 59));
    // Currency's raw value counts ten-thousandths: 15212834 is 1521.2834. A time is a fraction of
    // a day, so 18:00 is 18/24 = 0.75. The date with a time needs the shortest exact form, since
    // six digits would round 23:59:59 up to the next day.
    const Caso casos[] = {
        {"money", platform::Currency::fromRaw(15212834).toVariant(), "", "1521.2834", ""},
        {"negative money", platform::Currency::fromRaw(-5000).toVariant(), "", "-0.5", ""},
        // Not 9740.559999999999: the amount as it is, in the fewest digits that read back the same.
        {"money with cents", platform::Currency::fromRaw(97405600).toVariant(), "", "9740.56", ""},
        {"a money column read as a double", QVariant(9740.56), "", "9740.56", ""},
        {"integer", QVariant(qint64(1234567890123)), "", "1234567890123", ""},
        {"double", QVariant(0.1), "", "0.1", ""},
        {"true", QVariant(true), "b", "1", ""},
        {"false", QVariant(false), "b", "0", ""},
        {"date", QVariant(QDate(2024, 2, 29)), "", QString::number(serial(QDateTime(QDate(2024, 2, 29), {}))),
         "dd/mm/yyyy"},
        {"date and time", QVariant(conHora), "",
         QString::number(serial(conHora), 'g', QLocale::FloatingPointShortest), "dd/mm/yyyy hh:mm:ss"},
        {"time of day", QVariant(QTime(18, 0)), "", "0.75", "hh:mm:ss"},
        {"date before 1900 as its text", QVariant(QDate(1850, 1, 1)), "s", "01/01/1850", ""},
        {"text with accents", QVariant(QStringLiteral("Peña Ñandú – café")), "s", "Peña Ñandú – café", ""},
        {"formula-like text stays text", QVariant(QStringLiteral("=SUMA(A1)")), "s", "=SUMA(A1)", ""},
        {"digits in a text stay text", QVariant(QStringLiteral("00123")), "s", "00123", ""},
    };
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("valores.xlsx"));
    {
        XlsxWorkbook libro;
        libro.addSheet(QStringLiteral("Valores"));
        int fila = 0;
        for (const Caso &c : casos) libro.write(fila++, 0, c.valor);
        // After the loop fila is one past the last case, so the Null gets a row of its own.
        libro.write(fila, 0, QVariant());
        libro.save(path);
    }
    const auto celdas = XlsxReader(path).sheet(1);
    int fila = 1;
    for (const Caso &c : casos) {
        const auto celda = celdas.value(QStringLiteral("A%1").arg(fila++));
        EXPECT_EQ(celda.type, c.tipo) << c.nombre;
        EXPECT_EQ(celda.value, c.escrito) << c.nombre;
        EXPECT_EQ(celda.numberFormat, c.mascara) << c.nombre;
    }
    // The second loop leaves fila on that same row, now counted from 1.
    EXPECT_FALSE(celdas.contains(QStringLiteral("A%1").arg(fila))) << "Null leaves the cell empty";
}

TEST(XlsxWorkbook, DateColumnIsWideEnoughForItsDates) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("anchos.xlsx"));
    XlsxWorkbook libro;
    libro.addSheet(QStringLiteral("Hoja"));
    libro.setDateColumn(1);
    // Column 2 is never declared a date column, so its width has to come from the value written.
    libro.write(0, 2, QDateTime(QDate(2024, 1, 2), QTime(10, 30)));
    libro.save(path);
    const QString hoja =
        QString::fromUtf8(XlsxReader(path).entry(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Columns count from 1 in the package; the default width (8.43) would show "#####".
    const QRegularExpression columna(QStringLiteral("<col min=\"(\\d)\" max=\"\\d\" width=\"([0-9.]+)\""));
    // Keyed by the first column of each range. A column with no entry reads as 0.0 and fails the
    // checks below.
    QMap<int, double> anchos;
    for (auto m = columna.globalMatch(hoja); m.hasNext();) {
        const auto match = m.next();
        anchos.insert(match.captured(1).toInt(), match.captured(2).toDouble());
    }
    EXPECT_GE(anchos.value(2), 10.0);
    // The masks set the minimums: dd/mm/yyyy takes 10 characters and dd/mm/yyyy hh:mm:ss takes 19.
    EXPECT_GE(anchos.value(3), 19.0);
}

TEST(XlsxWorkbook, SaveReplacesAnExistingFileWhole) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("libro.xlsx"));
    QFile viejo(path);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // Far longer than the new workbook, so writing over it without truncating would leave old
    // bytes after the end of the zip.
    viejo.write(QByteArray(200000, 'x'));
    // Closing flushes the old bytes to disk before save() replaces them.
    viejo.close();
    XlsxWorkbook libro;
    libro.addSheet(QStringLiteral("Hoja"));
    libro.write(0, 0, QStringLiteral("nuevo"));
    libro.save(path);
    const XlsxReader lector(path);
    EXPECT_TRUE(lector.isValidZip());
    EXPECT_EQ(lector.sheet(1).value(QStringLiteral("A1")).value, QStringLiteral("nuevo"));
}

TEST(XlsxWorkbook, MisuseAndRefusedNamesThrow) {
    testsupport::TempDir dir;
    XlsxWorkbook libro;
    EXPECT_NE(testsupport::vbErrorNumberOf([&] { libro.write(0, 0, 1); }), 0) << "no sheet yet";
    // An empty name, one with brackets and one over 31 characters are each refused, and the same
    // workbook must still accept a good name afterwards.
    for (const char *nombre : {"", "a[b]", "una hoja con un nombre de más de treinta y un caracteres"})
        EXPECT_NE(testsupport::vbErrorNumberOf([&] { libro.addSheet(QString::fromUtf8(nombre)); }), 0)
            << nombre;
    libro.addSheet(QStringLiteral("Hoja"));
    // Differs from the first sheet only in case, which still counts as a repeat.
    EXPECT_NE(testsupport::vbErrorNumberOf([&] { libro.addSheet(QStringLiteral("hoja")); }), 0) << "repeated";
    libro.save(dir.file(QStringLiteral("a.xlsx")));
    // A workbook can be saved once: the second save throws even for a new path, and must not leave
    // a file there.
    EXPECT_NE(testsupport::vbErrorNumberOf([&] { libro.save(dir.file(QStringLiteral("b.xlsx"))); }), 0);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("b.xlsx"))));
}

}  // namespace
