#include "platform/spreadsheet/XlsxWorkbook.h"

#include "platform/db/ErrorCodes.h"
#include "platform/files/Paths.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateValues.h"
#include "platform/runtime/ErrorState.h"
#include "platform/zip/ArchivoZip.h"

#include <xlsxwriter.h>

#include <QByteArrayView>
#include <QDir>
#include <QLocale>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

const char *const kDateMask = "dd/mm/yyyy";
const char *const kDateTimeMask = "dd/mm/yyyy hh:mm:ss";
const char *const kTimeMask = "hh:mm:ss";
// Enough characters for the masks above, so a date never shows as "#####".
constexpr double kDateWidth = 11;
constexpr double kDateTimeWidth = 20;

// The spreadsheet driver's failures reached the system as the provider's.
[[noreturn]] void fail(const QString &description) {
    throw VbError(db::ErrorCode::ProviderFailure, description);
}

lxw_datetime toLxw(const QDateTime &moment, bool withDate) {
    const QTime t = moment.time();
    lxw_datetime d{};
    if (withDate) {
        d.year = moment.date().year();
        d.month = moment.date().month();
        d.day = moment.date().day();
    }
    d.hour = t.hour();
    d.min = t.minute();
    d.sec = t.second() + t.msec() / 1000.0;
    return d;
}

// A number in the shortest text that reads back as the same value: the library writes 16 digits,
// so 9740.56 came out as 9740.559999999999, and under a locale with a decimal comma it wrote the
// comma, which no spreadsheet reads as a number.
QByteArray shortestNumber(QByteArray written) {
    written.replace(',', '.');
    bool ok = false;
    const double value = written.toDouble(&ok);
    return ok ? QByteArray::number(value, 'g', QLocale::FloatingPointShortest) : written;
}

// The value of every number cell of a sheet (<c ...><v>n</v></c>, no type attribute) in its
// shortest text; texts, Booleans and formulas stay as they are.
QByteArray withShortestNumbers(const QByteArray &sheet) {
    const QByteArrayView all(sheet);
    QByteArray out;
    out.reserve(sheet.size());
    qsizetype from = 0;
    for (qsizetype cell = sheet.indexOf("<c ", from); cell >= 0; cell = sheet.indexOf("<c ", from)) {
        const qsizetype close = sheet.indexOf('>', cell);
        if (close < 0) break;
        const QByteArrayView attributes = all.sliced(cell, close - cell);
        const qsizetype value = close + 1;
        const qsizetype end = sheet.indexOf("</v>", value);
        const bool number = !attributes.contains(QByteArrayView(" t=\"")) && !attributes.endsWith('/') &&
                            all.sliced(value).startsWith("<v>") && end >= 0;
        if (!number) {
            out += all.sliced(from, value - from);
            from = value;
            continue;
        }
        out += all.sliced(from, value + 3 - from);
        out += shortestNumber(sheet.sliced(value + 3, end - value - 3));
        from = end;
    }
    out += all.sliced(from);
    return out;
}

// The package with its sheets' numbers in their shortest text, its other parts as they were.
QByteArray withExactNumbers(const QByteArray &package) {
    std::vector<zip::EntradaZip> entries;
    if (!zip::LeerZip(package, entries)) fail(QStringLiteral("No se pudo leer el libro."));
    zip::ArchivoZip rebuilt;
    for (const zip::EntradaZip &e : entries) {
        const bool sheet = e.nombre.startsWith(QLatin1String("xl/worksheets/sheet"));
        rebuilt.agregar(e.nombre, sheet ? withShortestNumbers(e.contenido) : e.contenido,
                        zip::ArchivoZip::Guardado::Comprimido);
    }
    return rebuilt.bytes();
}

}  // namespace

XlsxWorkbook::XlsxWorkbook() : m_file(QDir::tempPath() + QStringLiteral("/tramvale-XXXXXX.xlsx")) {
    if (!m_file.open()) fail(QStringLiteral("No se pudo crear un archivo temporal: ") + m_file.errorString());
    m_file.close();
    m_book = workbook_new(QFile::encodeName(m_file.fileName()).constData());
    if (!m_book) fail(QStringLiteral("No se pudo crear el libro."));
}

XlsxWorkbook::~XlsxWorkbook() {
    if (m_book) lxw_workbook_free(m_book);
}

void XlsxWorkbook::check(int status) const {
    if (status != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(lxw_error(status))));
}

XlsxWorkbook::Sheet &XlsxWorkbook::current() {
    if (m_sheets.empty() || !m_book) fail(QStringLiteral("El libro no tiene una hoja abierta."));
    return m_sheets.back();
}

void XlsxWorkbook::addSheet(const QString &name) {
    if (!m_book) fail(QStringLiteral("El libro ya fue guardado."));
    // The library would take an empty name, which spreadsheet programs then refuse to open.
    if (name.isEmpty()) fail(QStringLiteral("Una hoja no puede tener un nombre vacío."));
    const QByteArray utf8 = name.toUtf8();
    check(workbook_validate_sheet_name(m_book, utf8.constData()));
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, utf8.constData());
    if (!sheet) fail(QStringLiteral("No se pudo crear la hoja ") + name);
    m_sheets.push_back(Sheet{sheet, {}});
}

lxw_format *XlsxWorkbook::numberFormat(const char *mask) {
    const QString key = QString::fromLatin1(mask);
    auto found = m_formats.find(key);
    if (found != m_formats.end()) return found->second;
    lxw_format *format = workbook_add_format(m_book);
    format_set_num_format(format, mask);
    m_formats.emplace(key, format);
    return format;
}

void XlsxWorkbook::widen(int column, double width) {
    Column &c = current().columns[column];
    c.width = std::max(c.width, width);
}

void XlsxWorkbook::setDateColumn(int column) {
    current().columns[column].format = numberFormat(kDateMask);
    widen(column, kDateWidth);
}

void XlsxWorkbook::writeDate(int row, int column, const QVariant &value) {
    lxw_worksheet *sheet = current().worksheet;
    const QDateTime moment = CDate(value);
    const QDate day = moment.date();
    // A bare time of day sits on day 0 of the serial numbering.
    if (day == DateValues::epoch()) {
        lxw_datetime d = toLxw(moment, false);
        check(worksheet_write_datetime(sheet, row, column, &d, numberFormat(kTimeMask)));
        return;
    }
    // The format counts days from 1900: an earlier date can only be kept as its text.
    if (day.year() < 1900) {
        check(worksheet_write_string(sheet, row, column, CStr(value).toUtf8().constData(), nullptr));
        return;
    }
    const bool withTime = moment.time() != QTime(0, 0);
    lxw_datetime d = toLxw(moment, true);
    check(
        worksheet_write_datetime(sheet, row, column, &d, numberFormat(withTime ? kDateTimeMask : kDateMask)));
    widen(column, withTime ? kDateTimeWidth : kDateWidth);
}

void XlsxWorkbook::write(int row, int column, const QVariant &value) {
    lxw_worksheet *sheet = current().worksheet;
    switch (variantKind(value)) {
        case VariantKind::Null:
            return;
        case VariantKind::Boolean:
            check(worksheet_write_boolean(sheet, row, column, value.toBool(), nullptr));
            return;
        case VariantKind::Integer:
        case VariantKind::Double:
            check(worksheet_write_number(sheet, row, column, value.toDouble(), nullptr));
            return;
        case VariantKind::Currency:
            check(worksheet_write_number(sheet, row, column, value.value<Currency>().toDouble(), nullptr));
            return;
        case VariantKind::Date:
            writeDate(row, column, value);
            return;
        case VariantKind::Text:
            check(worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(), nullptr));
            return;
        case VariantKind::Other:
            check(worksheet_write_string(sheet, row, column, CStr(value).toUtf8().constData(), nullptr));
            return;
    }
}

void XlsxWorkbook::save(const QString &path) {
    if (!m_book) fail(QStringLiteral("El libro ya fue guardado."));
    // Column settings go in once, at the end: each column's widest date is known only then.
    for (const Sheet &sheet : m_sheets)
        for (const auto &[index, column] : sheet.columns)
            check(worksheet_set_column(sheet.worksheet, index, index,
                                       std::max(column.width, LXW_DEF_COL_WIDTH), column.format));
    lxw_workbook *book = m_book;
    m_book = nullptr;  // closing frees it, whatever the outcome
    // The library builds the package in a temporary file: a disk too full for it is told in words.
    if (const lxw_error status = workbook_close(book); status != LXW_NO_ERROR) {
        const int error = errno;
        fail(Paths::writeFailureMessage(m_file.fileName(), error));
    }
    if (!m_file.open()) fail(QStringLiteral("No se pudo leer el libro: ") + m_file.errorString());
    const QByteArray content = withExactNumbers(m_file.readAll());
    m_file.close();
    QString failure;
    if (!Paths::replaceFile(path, content, &failure)) fail(failure);
}

}  // namespace platform
