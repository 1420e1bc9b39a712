/*
 * Reads and changes INI files as lists of text lines. Each call loads the whole file, finds the
 * section's lines and answers from them; a change edits the list and hands the whole text to
 * Paths::replaceFile, with nothing kept between calls. Lines a change does not touch, comments and
 * blank ones among them, keep their text and order, though every line end is written as CRLF. A
 * file that cannot be opened reads as empty, while the calls that change it fail.
 */
#include "platform/ini/IniStore.h"

#include "platform/files/Paths.h"
#include "platform/runtime/TextCodec.h"

#include <QFile>
#include <optional>

namespace platform::IniStore {

namespace {

// The encoding a file came in, kept when it is written again: the family's Windows programs read
// their INI files as Windows-1252 and a file of theirs must stay readable to them.
enum class Encoding { Utf8, Utf8WithBom, Windows1252 };

struct Lines {
    QStringList lines;
    bool ok = true;  // false when the file exists but cannot be read
    Encoding encoding = Encoding::Utf8;
};

Lines load(const QString &path) {
    QFile file(Paths::resolve(path));
    // A missing file counts as an empty one with ok set, so the first write makes it, in UTF-8
    // without a mark.
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return {{}, false};
    const QByteArray bytes = file.readAll();
    Encoding encoding = Encoding::Windows1252;
    QString text;
    if (TextCodec::isUtf8(bytes)) {
        text = QString::fromUtf8(bytes);
        encoding = bytes.startsWith("\xEF\xBB\xBF") ? Encoding::Utf8WithBom : Encoding::Utf8;
    } else {
        text = TextCodec::fromWindows1252(bytes);
    }
    // A mark left here would keep the first line from starting with '[' and so hide its section;
    // encode puts it back.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split('\n');
    // The last line end leaves an empty piece: "a=1\n" splits into "a=1" and "". Since save ends
    // the last line again, keeping it would add a blank line at every write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return {lines, true, encoding};
}

QByteArray encode(const QString &text, Encoding encoding) {
    if (encoding == Encoding::Windows1252) {
        const QByteArray ansi = TextCodec::toWindows1252(text);
        // A character the code page lacks would be lost: then the file becomes UTF-8.
        if (TextCodec::fromWindows1252(ansi) == text) return ansi;
    }
    return (encoding == Encoding::Utf8WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

bool save(const QString &path, const Lines &l, QString *failure) {
    QString text = l.lines.join(QLatin1String("\r\n"));
    if (!l.lines.isEmpty()) text += QLatin1String("\r\n");
    return Paths::replaceFile(path, encode(text, l.encoding), failure);
}

// A file that exists but cannot be read is not written over: its entries would be lost.
bool unreadable(const QString &path, const Lines &l, QString *failure) {
    if (l.ok) return false;
    if (failure)
        *failure = QStringLiteral("No se pudo escribir el archivo ") + Paths::resolve(path) +
                   QStringLiteral(": no se pudo leer lo que ya contiene.");
    return true;
}

// Text after the first ']' is ignored: "[ Datos ] x" gives "Datos". A line without ']' is no
// header, and "[]" names a section with an empty name.
std::optional<QString> sectionName(const QString &line) {
    const QString t = line.trimmed();
    if (t.startsWith('[')) {
        const int close = t.indexOf(']');
        if (close > 0) return t.mid(1, close - 1).trimmed();
    }
    return std::nullopt;
}

struct Entry {
    QString key;
    QString value;
};

// Only the first '=' divides: "ruta = a=b" gives the key "ruta" and the value " a=b", its spaces
// kept.
std::optional<Entry> entry(const QString &line) {
    const int eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty() || key.startsWith(';')) return std::nullopt;
    return Entry{key, line.mid(eq + 1)};
}

bool same(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the body of a section, or begin = -1.
struct Range {
    // This is the index of the header line itself, so the body starts at header + 1.
    int header = -1;
    int end = -1;
};

// The first section of that name counts, in any case of letters, and the next header of any name
// ends it: in "[a]", "x=1", "[b]", section A has header 0 and end 2.
Range find(const QStringList &lines, const QString &section) {
    Range r;
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name) continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (same(*name, section)) r.header = i;
    }
    if (r.header >= 0) r.end = int(lines.size());
    return r;
}

}  // namespace

QString read(const QString &path, const QString &section, const QString &key, const QString &defaultValue,
             int maxChars) {
    const Lines l = load(path);
    const Range r = find(l.lines, section);
    QString value;
    if (r.header >= 0)
        for (int i = r.header + 1; i < r.end; ++i)
            if (const auto e = entry(l.lines[i]); e && same(e->key, key)) {
                value = e->value;
                break;
            }
    // An entry with nothing after its '=' gives the default too, and the default is cut to
    // maxChars like any value.
    if (value.isEmpty()) value = defaultValue;
    return value.left(maxChars);
}

QStringList keys(const QString &path, const QString &section) {
    const Lines l = load(path);
    const Range r = find(l.lines, section);
    QStringList out;
    if (r.header >= 0)
        for (int i = r.header + 1; i < r.end; ++i)
            if (const auto e = entry(l.lines[i])) out << e->key;
    return out;
}

QStringList sections(const QString &path) {
    QStringList out;
    for (const QString &line : load(path).lines)
        if (const auto name = sectionName(line)) out << *name;
    return out;
}

bool write(const QString &path, const QString &section, const QString &key, const QString &value,
           QString *failure) {
    Lines l = load(path);
    if (unreadable(path, l, failure)) return false;
    const Range r = find(l.lines, section);
    const QString line = key + '=' + value;
    if (r.header < 0) {
        l.lines << '[' + section + ']' << line;
        return save(path, l, failure);
    }
    // Starting at the header puts the first key of an empty section right below it. Otherwise a
    // new key follows the last entry: in "[a]", "x=1", "", "[b]" it goes in at index 2, and the
    // blank line still parts the sections.
    int lastEntry = r.header;
    for (int i = r.header + 1; i < r.end; ++i) {
        const auto e = entry(l.lines[i]);
        if (!e) continue;
        lastEntry = i;
        if (same(e->key, key)) {
            l.lines[i] = e->key + '=' + value;  // the key keeps its spelling
            return save(path, l, failure);
        }
    }
    l.lines.insert(lastEntry + 1, line);
    return save(path, l, failure);
}

bool addSection(const QString &path, const QString &section, QString *failure) {
    Lines l = load(path);
    if (unreadable(path, l, failure)) return false;
    if (find(l.lines, section).header >= 0) return true;
    l.lines << '[' + section + ']';
    return save(path, l, failure);
}

bool removeKey(const QString &path, const QString &section, const QString &key, QString *failure) {
    Lines l = load(path);
    if (unreadable(path, l, failure)) return false;
    const Range r = find(l.lines, section);
    // Nothing to remove is a success, and the file is not rewritten.
    if (r.header < 0) return true;
    for (int i = r.header + 1; i < r.end; ++i)
        if (const auto e = entry(l.lines[i]); e && same(e->key, key)) {
            // Removing a line shifts those after it and makes r.end stale, so the loop must not go
            // on.
            l.lines.removeAt(i);
            return save(path, l, failure);
        }
    return true;
}

bool removeSection(const QString &path, const QString &section, QString *failure) {
    Lines l = load(path);
    if (unreadable(path, l, failure)) return false;
    const Range r = find(l.lines, section);
    if (r.header < 0) return true;
    // The header goes with all lines up to the next one, comments and blank lines included.
    l.lines.erase(l.lines.begin() + r.header, l.lines.begin() + r.end);
    return save(path, l, failure);
}

}  // namespace platform::IniStore
