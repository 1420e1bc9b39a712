/*
 * Reads an .xlsx package by running unzip once for each question and walking the XML part it
 * prints. In sheet the pieces meet: a cell may hold only positions in the shared texts and in the
 * styles, so both lists are read first and looked up by index. A part the package lacks prints
 * nothing and so gives an empty list or map, not an error.
 */
#include "support/XlsxReader.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace testsupport {

namespace {

struct Run {
    // Stays -1 when unzip could not start or crashed, so isValidZip never takes that for the 0 of
    // a good archive.
    int exitCode = -1;
    QByteArray out;
};

Run unzip(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// The text of every <t> inside the current element, which the reader leaves at its end.
QString textsWithin(QXmlStreamReader &xml) {
    const QString element = xml.name().toString();
    QString text;
    // Goes on past inner elements until the outer one closes, so a rich text split in two runs,
    // "Ab" and "cd", comes back as "Abcd". Broken XML ends the loop as Invalid.
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.name() == element) break;
        if (xml.isStartElement() && xml.name() == QLatin1String("t")) text += xml.readElementText();
    }
    return text;
}

}  // namespace

bool XlsxReader::isValidZip() const {
    return unzip({QStringLiteral("-tqq"), m_path}).exitCode == 0;
}

QStringList XlsxReader::entries() const {
    const Run run = unzip({QStringLiteral("-Z1"), m_path});
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray XlsxReader::entry(const QString &name) const {
    return unzip({QStringLiteral("-p"), m_path, name}).out;
}

QStringList XlsxReader::sharedStrings() const {
    QStringList strings;
    QXmlStreamReader xml(entry(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Each si adds one entry, even with no text in it; skipping one would shift the index of
        // those after it.
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << textsWithin(xml);
    }
    return strings;
}

QStringList XlsxReader::styleMasks() const {
    QMap<QString, QString> masksById;
    QStringList masks;
    bool inCellStyles = false;
    QXmlStreamReader xml(entry(QStringLiteral("xl/styles.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            masksById.insert(xml.attributes().value(QLatin1String("numFmtId")).toString(),
                             xml.attributes().value(QLatin1String("formatCode")).toString());
        // The part has xf elements under cellStyleXfs as well, but a cell's style index counts
        // only those under cellXfs. The flag is on from that element's start to its end.
        if (xml.name() == QLatin1String("cellXfs")) inCellStyles = xml.isStartElement();
        if (inCellStyles && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            const QString id = xml.attributes().value(QLatin1String("numFmtId")).toString();
            // Id 0 is the general format and has no mask. An id without a numFmt of its own is
            // shown by number: 14 gives "builtin:14".
            masks << (id == QLatin1String("0") ? QString()
                                               : masksById.value(id, QStringLiteral("builtin:") + id));
        }
    }
    return masks;
}

QMap<QString, XlsxReader::Cell> XlsxReader::sheet(int number) const {
    const QStringList strings = sharedStrings();
    const QStringList masks = styleMasks();
    QMap<QString, Cell> cells;
    QXmlStreamReader xml(entry(QStringLiteral("xl/worksheets/sheet%1.xml").arg(number)));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("c")) continue;
        const QString reference = xml.attributes().value(QLatin1String("r")).toString();
        Cell cell;
        cell.type = xml.attributes().value(QLatin1String("t")).toString();
        // A cell without the s attribute gives 0 here, the first style, which is also the format's
        // default.
        cell.numberFormat = masks.value(xml.attributes().value(QLatin1String("s")).toInt());
        while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) &&
               !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == QLatin1String("v")) cell.value = xml.readElementText();
            if (xml.isStartElement() && xml.name() == QLatin1String("is")) cell.value = textsWithin(xml);
        }
        // For a shared text the v element holds an index: "3" becomes the fourth text. An index
        // past the end gives an empty value.
        if (cell.type == QLatin1String("s")) cell.value = strings.value(cell.value.toInt());
        cells.insert(reference, cell);
    }
    return cells;
}

QStringList XlsxReader::sheetNames() const {
    QStringList names;
    QXmlStreamReader xml(entry(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            names << xml.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

}  // namespace testsupport
