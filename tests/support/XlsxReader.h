#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// Reads back what an .xlsx file holds, with the unzip program and Qt's XML reader, so the tests
// check the package itself rather than trust the library that wrote it.
class XlsxReader {
public:
    struct Cell {
        QString type;          // the cell's t attribute: "s" shared text, "b" Boolean, "" number...
        QString value;         // texts resolved, numbers and serials as written
        QString numberFormat;  // the mask of the cell's style, empty for the general one
    };

    explicit XlsxReader(QString path) : m_path(std::move(path)) {}

    // unzip's own test of the archive.
    bool isValidZip() const;
    QStringList entries() const;
    QByteArray entry(const QString &name) const;

    // The cells of xl/worksheets/sheet<n>.xml by reference ("A1", "C2").
    QMap<QString, Cell> sheet(int number = 1) const;
    // The names of the sheets in the workbook, in order.
    QStringList sheetNames() const;

private:
    QStringList sharedStrings() const;
    QStringList styleMasks() const;  // mask by style index

    QString m_path;
};

}  // namespace testsupport
