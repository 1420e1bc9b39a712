#include "data/basMySQL.h"

#include <array>

namespace basMySQL {

namespace {

struct Substitution {
    const char *searched;
    const char *replacement;
};

// Masks and paths live inside quoted values, so these apply everywhere, as plain text.
constexpr std::array<Substitution, 27> kMasksAndPaths{{
    {"HH:MM:SS", "%H:%i:%S"},   {"hh:mm:ss", "%H:%i:%S"},   {"\\", "\\\\"},
    {"dd/mm/yyyy", "%d.%m.%Y"}, {"DD/MM/YYYY", "%d.%m.%Y"}, {"dd/mm/yy", "%d.%m.%Y"},
    {"DD/MM/YY", "%d.%m.%Y"},   {"dd-mm-yyyy", "%d.%m.%Y"}, {"DD-MM-YYYY", "%d.%m.%Y"},
    {"dd-mm-yy", "%d.%m.%Y"},   {"DD-MM-YY", "%d.%m.%Y"},   {"dd.mm.yyyy", "%d.%m.%Y"},
    {"DD.MM.YYYY", "%d.%m.%Y"}, {"dd.mm.yy", "%d.%m.%Y"},   {"DD.MM.YY", "%d.%m.%Y"},
    {"yyyy/dd/mm", "%Y.%d.%m"}, {"YYYY/DD/MM", "%Y.%d.%m"}, {"yy/dd/mm", "%Y.%d.%m"},
    {"YY/DD/MM", "%Y.%d.%m"},   {"yyyy-dd-mm", "%Y.%d.%m"}, {"YYYY-DD-MM", "%Y.%d.%m"},
    {"yy-dd-mm", "%Y.%d.%m"},   {"YY-DD-MM", "%Y.%d.%m"},   {"yyyy.dd.mm", "%Y.%d.%m"},
    {"YYYY.DD.MM", "%Y.%d.%m"}, {"yy.dd.mm", "%Y.%d.%m"},   {"YY.DD.MM", "%Y.%d.%m"},
}};

// Function names, keywords and column types: whole words outside quoted values only, so a
// customer "Nowak" or a value 'KNOWN' keeps its letters. A trailing "(" belongs to the word.
constexpr std::array<Substitution, 17> kWords{{
    {"FORMAT(", "FORMAT2("},
    {"format(", "FORMAT2("},
    {"Format(", "FORMAT2("},
    {"clng(", "VAL("},
    {"NOW", "NOW()"},
    {"now", "now()"},
    {"Now", "Now()"},
    {"CDATE", "DATEVALUE"},
    {"cdate", "DATEVALUE"},
    {"Cdate", "DATEVALUE"},
    {"CDate", "DATEVALUE"},
    {"INTEGER", "INT(12)"},
    {"LONG", "INT(16)"},
    {"TEXT(", "VARCHAR("},
    {"CURRENCY", "DECIMAL(16,4)"},
    {"DOUBLE", "DOUBLE(20,8)"},
    {"TEXT (", "VARCHAR("},
}};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// Words that already carry what the rewrite would add keep it once: "NOW()" stays "NOW()" and
// "DOUBLE(20,8)" does not become "DOUBLE(20,8)(20,8)".
bool alreadyRewritten(const QString &text, qsizetype end, const QString &searched) {
    if (searched == QLatin1String("NOW") || searched == QLatin1String("now") ||
        searched == QLatin1String("Now"))
        return text.mid(end, 2) == QLatin1String("()");
    if (searched == QLatin1String("DOUBLE")) return text.mid(end, 1) == QLatin1String("(");
    return false;
}

QString replaceWholeWords(const QString &text, const QString &searched, const QString &replacement) {
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(searched, from, Qt::CaseSensitive);
        if (at < 0) break;
        const qsizetype end = at + searched.size();
        const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
        const bool endsWord = searched.endsWith('(') || end == text.size() || !isWordChar(text[end]);
        out += QStringView(text).mid(from, at - from);
        out += startsWord && endsWord && !alreadyRewritten(text, end, searched) ? replacement : searched;
        from = end;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString rewritePiece(QString piece, bool quoted) {
    if (!quoted)
        for (const Substitution &s : kWords)
            piece =
                replaceWholeWords(piece, QString::fromLatin1(s.searched), QString::fromLatin1(s.replacement));
    for (const Substitution &s : kMasksAndPaths)
        piece.replace(QString::fromLatin1(s.searched), QString::fromLatin1(s.replacement), Qt::CaseSensitive);
    return piece;
}

}  // namespace

void ReemplazarCorchetes(QString &sql) {
    for (qsizetype open = sql.indexOf('['); open >= 0; open = sql.indexOf('[')) {
        const qsizetype close = sql.indexOf(']', open);
        for (qsizetype i = open; close >= 0 && i <= close; ++i)
            if (sql[i] == ' ') sql[i] = '_';
        sql.remove(open, 1);
        // The first "]" of the whole text goes, even one that stood before the "[".
        const qsizetype firstClose = sql.indexOf(']');
        if (firstClose >= 0) sql.remove(firstClose, 1);
    }
}

QString ReemplazarTerminos(const QString &sql) {
    QString out;
    qsizetype start = 0;
    while (start < sql.size()) {
        const QChar first = sql[start];
        if (first == '\'' || first == '"') {
            // A quoted value runs to its closing quote; a doubled quote stays inside it.
            qsizetype end = start + 1;
            for (;; ++end) {
                if (end >= sql.size()) break;
                if (sql[end] != first) continue;
                if (end + 1 < sql.size() && sql[end + 1] == first) {
                    ++end;
                    continue;
                }
                ++end;
                break;
            }
            out += rewritePiece(sql.mid(start, end - start), true);
            start = end;
            continue;
        }
        qsizetype end = start;
        while (end < sql.size() && sql[end] != '\'' && sql[end] != '"') ++end;
        out += rewritePiece(sql.mid(start, end - start), false);
        start = end;
    }
    return out;
}

QString ConvertirSQL(QString &sql, const QString &tipoBase) {
    if (tipoBase != TipoBaseMySQL) return sql;
    ReemplazarCorchetes(sql);
    return ReemplazarTerminos(sql);
}

}  // namespace basMySQL
