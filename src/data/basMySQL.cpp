#include "data/basMySQL.h"

#include "platform/db/JetValues.h"

#include <algorithm>
#include <array>
#include <vector>

namespace basMySQL {

namespace {

struct Substitution {
    const char *searched;
    const char *replacement;
};

// Masks and paths live inside quoted values, so these apply everywhere, as plain text.
// Backslashes stay as they are: the sessions run with NO_BACKSLASH_ESCAPES.
constexpr std::array<Substitution, 26> kMasksAndPaths{{
    {"HH:MM:SS", "%H:%i:%S"},   {"hh:mm:ss", "%H:%i:%S"},   {"dd/mm/yyyy", "%d.%m.%Y"},
    {"DD/MM/YYYY", "%d.%m.%Y"}, {"dd/mm/yy", "%d.%m.%Y"},   {"DD/MM/YY", "%d.%m.%Y"},
    {"dd-mm-yyyy", "%d.%m.%Y"}, {"DD-MM-YYYY", "%d.%m.%Y"}, {"dd-mm-yy", "%d.%m.%Y"},
    {"DD-MM-YY", "%d.%m.%Y"},   {"dd.mm.yyyy", "%d.%m.%Y"}, {"DD.MM.YYYY", "%d.%m.%Y"},
    {"dd.mm.yy", "%d.%m.%Y"},   {"DD.MM.YY", "%d.%m.%Y"},   {"yyyy/dd/mm", "%Y.%d.%m"},
    {"YYYY/DD/MM", "%Y.%d.%m"}, {"yy/dd/mm", "%Y.%d.%m"},   {"YY/DD/MM", "%Y.%d.%m"},
    {"yyyy-dd-mm", "%Y.%d.%m"}, {"YYYY-DD-MM", "%Y.%d.%m"}, {"yy-dd-mm", "%Y.%d.%m"},
    {"YY-DD-MM", "%Y.%d.%m"},   {"yyyy.dd.mm", "%Y.%d.%m"}, {"YYYY.DD.MM", "%Y.%d.%m"},
    {"yy.dd.mm", "%Y.%d.%m"},   {"YY.DD.MM", "%Y.%d.%m"},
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

// Jet's #month/day/year# literal; MariaDB would read the "#" as the start of a comment.
QString dateLiterals(const QString &piece) {
    QString out;
    qsizetype from = 0;
    for (qsizetype open = piece.indexOf('#'); open >= 0; open = piece.indexOf('#', from)) {
        const qsizetype close = piece.indexOf('#', open + 1);
        if (close < 0) break;
        const auto moment = platform::db::JetValues::parseJetLiteral(piece.mid(open + 1, close - open - 1));
        out += QStringView(piece).mid(from, open - from);
        if (moment) {
            out +=
                QStringLiteral("TIMESTAMP'") + moment->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + '\'';
            from = close + 1;
        } else {
            out += '#';
            from = open + 1;
        }
    }
    out += QStringView(piece).mid(from);
    return out;
}

QString rewritePiece(QString piece, bool quoted) {
    if (!quoted) piece = dateLiterals(piece);
    if (!quoted)
        for (const Substitution &s : kWords)
            piece =
                replaceWholeWords(piece, QString::fromLatin1(s.searched), QString::fromLatin1(s.replacement));
    for (const Substitution &s : kMasksAndPaths)
        piece.replace(QString::fromLatin1(s.searched), QString::fromLatin1(s.replacement), Qt::CaseSensitive);
    return piece;
}

// Where each quoted value ('...' or "...") ends, from its opening quote at `start`; a doubled
// quote stays inside the value, and an unclosed one runs to the end of the text.
qsizetype quotedValueEnd(const QString &sql, qsizetype start) {
    const QChar quote = sql[start];
    for (qsizetype end = start + 1; end < sql.size(); ++end) {
        if (sql[end] != quote) continue;
        if (end + 1 < sql.size() && sql[end + 1] == quote) {
            ++end;
            continue;
        }
        return end + 1;
    }
    return sql.size();
}

bool opensQuotedValue(QChar c) {
    return c == '\'' || c == '"';
}

}  // namespace

std::vector<bool> PosicionesEntreComillas(const QString &sql) {
    std::vector<bool> quoted(size_t(sql.size()), false);
    for (qsizetype i = 0; i < sql.size();) {
        if (!opensQuotedValue(sql[i])) {
            ++i;
            continue;
        }
        const qsizetype end = quotedValueEnd(sql, i);
        std::fill(quoted.begin() + i, quoted.begin() + end, true);
        i = end;
    }
    return quoted;
}

namespace {

qsizetype indexOutsideQuotes(const QString &sql, const std::vector<bool> &quoted, QChar c,
                             qsizetype from = 0) {
    for (qsizetype i = from; i < sql.size(); ++i)
        if (sql[i] == c && !quoted[size_t(i)]) return i;
    return -1;
}

}  // namespace

// Brackets inside quoted values are data (a price list named "[ Lista de Precios Principal ]"),
// so only those outside them mark names.
void ReemplazarCorchetes(QString &sql) {
    for (;;) {
        const std::vector<bool> quoted = PosicionesEntreComillas(sql);
        const qsizetype open = indexOutsideQuotes(sql, quoted, '[');
        if (open < 0) return;
        const qsizetype close = indexOutsideQuotes(sql, quoted, ']', open);
        for (qsizetype i = open; close >= 0 && i <= close; ++i)
            if (sql[i] == ' ') sql[i] = '_';
        sql.remove(open, 1);
        // The first "]" of the whole text goes, even one that stood before the "[".
        const qsizetype firstClose = indexOutsideQuotes(sql, PosicionesEntreComillas(sql), ']');
        if (firstClose >= 0) sql.remove(firstClose, 1);
    }
}

QString ReemplazarTerminos(const QString &sql) {
    QString out;
    for (qsizetype start = 0; start < sql.size();) {
        const bool quoted = opensQuotedValue(sql[start]);
        qsizetype end = start;
        if (quoted)
            end = quotedValueEnd(sql, start);
        else
            while (end < sql.size() && !opensQuotedValue(sql[end])) ++end;
        out += rewritePiece(sql.mid(start, end - start), quoted);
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
