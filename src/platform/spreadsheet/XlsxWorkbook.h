#pragma once

#include <QString>
#include <QTemporaryFile>
#include <QVariant>
#include <map>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform {

// A workbook written as an .xlsx file: our stand-in for the spreadsheet driver the system wrote its
// sheets through. Cells take the kind of the value they get: numbers (money included) as numbers,
// dates as dates shown "dd/mm/yyyy", texts as texts, Null as an empty cell. Failures throw VbError.
class XlsxWorkbook {
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // A new sheet, which the writes below go to. A name the format does not allow (more than 31
    // characters, one of []:*?/\, a repeated name) throws.
    void addSheet(const QString &name);
    // Row and column from 0.
    void write(int row, int column, const QVariant &value);
    // The whole column shows dates, also in the cells left empty.
    void setDateColumn(int column);

    // Writes the file whole, replacing any file of that name; a failure leaves no half-written file.
    // The workbook is finished after it.
    void save(const QString &path);

private:
    struct Column {
        double width = 0;
        lxw_format *format = nullptr;
    };
    struct Sheet {
        lxw_worksheet *worksheet = nullptr;
        std::map<int, Column> columns;
    };

    Sheet &current();
    lxw_format *numberFormat(const char *mask);
    void writeDate(int row, int column, const QVariant &value);
    void widen(int column, double width);
    void check(int status) const;

    QTemporaryFile m_file;  // where the library builds the package before it is copied in place
    lxw_workbook *m_book = nullptr;
    std::vector<Sheet> m_sheets;
    std::map<QString, lxw_format *> m_formats;
};

}  // namespace platform
