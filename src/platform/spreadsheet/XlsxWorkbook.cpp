#include "platform/spreadsheet/XlsxWorkbook.h"

#include "platform/db/ErrorCodes.h"
#include "platform/files/Paths.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateValues.h"
#include "platform/runtime/ErrorState.h"

#include <xlsxwriter.h>

#include <QDir>
#include <algorithm>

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
    check(workbook_close(book));
    if (!m_file.open()) fail(QStringLiteral("No se pudo leer el libro: ") + m_file.errorString());
    const QByteArray content = m_file.readAll();
    m_file.close();
    if (!Paths::replaceFile(path, content)) fail(QStringLiteral("No se pudo escribir el archivo ") + path);
}

}  // namespace platform
