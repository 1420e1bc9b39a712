#include "data/basMySQL.h"

#include "platform/db/ValueRules.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace basMySQL {

namespace {

struct Substitution {
    QLatin1StringView searched;
    QLatin1StringView replacement;
};

constexpr Substitution sub(const char *searched, const char *replacement) {
    return {QLatin1StringView(searched), QLatin1StringView(replacement)};
}

// Masks and paths live inside quoted values, so these apply everywhere, as plain text.
// Backslashes stay as they are: the sessions run with NO_BACKSLASH_ESCAPES.
constexpr std::array<Substitution, 26> kMasksAndPaths{{
    sub("HH:MM:SS", "%H:%i:%S"),   sub("hh:mm:ss", "%H:%i:%S"),   sub("dd/mm/yyyy", "%d.%m.%Y"),
    sub("DD/MM/YYYY", "%d.%m.%Y"), sub("dd/mm/yy", "%d.%m.%Y"),   sub("DD/MM/YY", "%d.%m.%Y"),
    sub("dd-mm-yyyy", "%d.%m.%Y"), sub("DD-MM-YYYY", "%d.%m.%Y"), sub("dd-mm-yy", "%d.%m.%Y"),
    sub("DD-MM-YY", "%d.%m.%Y"),   sub("dd.mm.yyyy", "%d.%m.%Y"), sub("DD.MM.YYYY", "%d.%m.%Y"),
    sub("dd.mm.yy", "%d.%m.%Y"),   sub("DD.MM.YY", "%d.%m.%Y"),   sub("yyyy/dd/mm", "%Y.%d.%m"),
    sub("YYYY/DD/MM", "%Y.%d.%m"), sub("yy/dd/mm", "%Y.%d.%m"),   sub("YY/DD/MM", "%Y.%d.%m"),
    sub("yyyy-dd-mm", "%Y.%d.%m"), sub("YYYY-DD-MM", "%Y.%d.%m"), sub("yy-dd-mm", "%Y.%d.%m"),
    sub("YY-DD-MM", "%Y.%d.%m"),   sub("yyyy.dd.mm", "%Y.%d.%m"), sub("YYYY.DD.MM", "%Y.%d.%m"),
    sub("yy.dd.mm", "%Y.%d.%m"),   sub("YY.DD.MM", "%Y.%d.%m"),
}};

// Function names, keywords and column types: whole words outside quoted values only, so a
// customer "Nowak" or a value 'KNOWN' keeps its letters. A trailing "(" belongs to the word.
constexpr std::array<Substitution, 17> kWords{{
    sub("FORMAT(", "FORMAT2("),
    sub("format(", "FORMAT2("),
    sub("Format(", "FORMAT2("),
    sub("clng(", "VAL("),
    sub("NOW", "NOW()"),
    sub("now", "now()"),
    sub("Now", "Now()"),
    sub("CDATE", "DATEVALUE"),
    sub("cdate", "DATEVALUE"),
    sub("Cdate", "DATEVALUE"),
    sub("CDate", "DATEVALUE"),
    sub("INTEGER", "INT(12)"),
    sub("LONG", "INT(16)"),
    sub("TEXT(", "VARCHAR("),
    sub("CURRENCY", "DECIMAL(16,4)"),
    sub("DOUBLE", "DOUBLE(20,8)"),
    sub("TEXT (", "VARCHAR("),
}};

// A character of a word: a letter, a digit or "_".
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The word each substitution looks for: its text up to a "(" or a blank.
constexpr QLatin1StringView wordOf(QLatin1StringView searched) {
    qsizetype n = 0;
    while (n < searched.size() && searched[n] != '(' && searched[n] != ' ') ++n;
    return searched.first(n);
}

constexpr auto kWordsSearched = [] {
    std::array<QLatin1StringView, kWords.size()> words;
    for (size_t k = 0; k < kWords.size(); ++k) words[k] = wordOf(kWords[k].searched);
    return words;
}();

// The words kWords looks for, one bit each, by their length: the text's words are many, and a
// word of a length none has is passed over at once.
constexpr qsizetype kLongestWordSearched = 8;
constexpr auto kWordsOfLength = [] {
    std::array<std::uint32_t, kLongestWordSearched + 1> masks{};
    for (size_t k = 0; k < kWordsSearched.size(); ++k) masks[size_t(kWordsSearched[k].size())] |= 1u << k;
    return masks;
}();
static_assert([] {
    for (const QLatin1StringView word : kWordsSearched)
        if (word.size() > kLongestWordSearched) return false;
    return true;
}());

// Which of the words kWords renames stand whole in the text, one bit each. Most statements hold
// none, and a statement holds few: the search for every other substitution is spared. No
// replacement makes a word another substitution looks for.
std::uint32_t wordsToRename(QStringView text) {
    static_assert(kWords.size() <= 32);
    std::uint32_t found = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype from = i;
        while (i < text.size() && isWordChar(text[i])) ++i;
        const QStringView word = text.sliced(from, i - from);
        if (word.size() > kLongestWordSearched) continue;
        for (std::uint32_t m = kWordsOfLength[size_t(word.size())]; m; m &= m - 1) {
            const int k = std::countr_zero(m);
            if (kWordsSearched[size_t(k)].front() == word.front() && kWordsSearched[size_t(k)] == word)
                found |= 1u << k;
        }
    }
    return found;
}

// Words that already carry what the rewrite would add keep it once: "NOW()" stays "NOW()" and
// "DOUBLE(20,8)" does not become "DOUBLE(20,8)(20,8)".
bool alreadyRewritten(QStringView text, qsizetype end, QLatin1StringView searched) {
    if (searched == QLatin1StringView("NOW") || searched == QLatin1StringView("now") ||
        searched == QLatin1StringView("Now"))
        return text.mid(end, 2) == QLatin1StringView("()");
    if (searched == QLatin1StringView("DOUBLE")) return text.mid(end, 1) == QLatin1StringView("(");
    return false;
}

void replaceWholeWords(QString &text, QLatin1StringView searched, QLatin1StringView replacement) {
    qsizetype at = text.indexOf(searched, 0, Qt::CaseSensitive);
    if (at < 0) return;
    QString out;
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(searched, from, Qt::CaseSensitive)) {
        const qsizetype end = at + searched.size();
        const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
        const bool endsWord = searched.endsWith('(') || end == text.size() || !isWordChar(text[end]);
        out += QStringView(text).mid(from, at - from);
        if (startsWord && endsWord && !alreadyRewritten(text, end, searched))
            out += replacement;
        else
            out += searched;
        from = end;
    }
    out += QStringView(text).mid(from);
    text = std::move(out);
}

// Jet's #month/day/year# literal; MariaDB would read the "#" as the start of a comment.
void dateLiterals(QString &segment) {
    if (!segment.contains('#')) return;
    QString out;
    qsizetype from = 0;
    for (qsizetype open = segment.indexOf('#'); open >= 0; open = segment.indexOf('#', from)) {
        const qsizetype close = segment.indexOf('#', open + 1);
        if (close < 0) break;
        const auto moment =
            platform::db::ValueRules::parseJetLiteral(segment.mid(open + 1, close - open - 1));
        out += QStringView(segment).mid(from, open - from);
        if (moment) {
            out +=
                QStringLiteral("TIMESTAMP'") + moment->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + '\'';
            from = close + 1;
        } else {
            out += '#';
            from = open + 1;
        }
    }
    out += QStringView(segment).mid(from);
    segment = std::move(out);
}

// Every mask holds a doubled "H", "h", "D", "d", "Y" or "y", and no replacement does: a text
// without one has no mask to rewrite, and most statements have none.
bool mayHoldMask(QStringView text) {
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == text[i - 1].unicode() &&
            (c == u'H' || c == u'h' || c == u'D' || c == u'd' || c == u'Y' || c == u'y'))
            return true;
    }
    return false;
}

void rewritePiece(QString &out, QStringView original, bool quoted) {
    // A Jet date literal gives no word to rename: its "#" only ever becomes "TIMESTAMP'".
    const bool literals = !quoted && original.contains(u'#');
    const std::uint32_t words = quoted ? 0 : wordsToRename(original);
    if (!literals && !words && !mayHoldMask(original)) {
        out += original;
        return;
    }
    QString segment = original.toString();
    if (literals) dateLiterals(segment);
    for (size_t k = 0; k < kWords.size(); ++k)
        if (words & (1u << k)) replaceWholeWords(segment, kWords[k].searched, kWords[k].replacement);
    if (mayHoldMask(segment))
        for (const Substitution &s : kMasksAndPaths)
            segment.replace(s.searched, s.replacement, Qt::CaseSensitive);
    out += segment;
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
    if (!sql.contains('[')) return;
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

namespace {

// The substitution of kWords that renames the whole word at `from`, `to` its end, or -1: its text
// stands there whole (with the "(" it may take) and the renamed form does not stand already.
int renamingAt(QStringView text, qsizetype from, qsizetype to) {
    const QStringView word = text.sliced(from, to - from);
    if (word.size() > kLongestWordSearched) return -1;
    for (std::uint32_t m = kWordsOfLength[size_t(word.size())]; m; m &= m - 1) {
        const int k = std::countr_zero(m);
        const QLatin1StringView searched = kWords[size_t(k)].searched;
        if (searched.front() == word.front() && kWordsSearched[size_t(k)] == word &&
            text.sliced(from).startsWith(searched) &&
            !alreadyRewritten(text, from + searched.size(), searched))
            return k;
    }
    return -1;
}

// How the one pass over a text sees each ASCII character; any other is a word's when it is a
// letter or a digit, as isWordChar() tells.
enum class CharKind : unsigned char { Other, Word, Quote };

constexpr auto kAsciiKinds = [] {
    std::array<CharKind, 128> kinds{};
    for (char16_t c = 0; c < 128; ++c)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            kinds[c] = CharKind::Word;
    kinds[u'\''] = kinds[u'"'] = CharKind::Quote;
    return kinds;
}();

CharKind kindOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128) return kAsciiKinds[u];
    return isWordChar(c) ? CharKind::Word : CharKind::Other;
}

bool isMaskLetter(char16_t c) {
    return c == u'H' || c == u'h' || c == u'D' || c == u'd' || c == u'Y' || c == u'y';
}

// The rewrite of a text without a "#", where only words are renamed, in one pass over it: the
// text itself when it renames none, as most statements do. Nothing when a word holds a doubled
// letter a mask may start with: that text takes the whole rewrite.
std::optional<QString> renamedWords(const QString &sql) {
    const QStringView text(sql);
    QString out;
    qsizetype copied = 0;  // of `text` into `out`
    for (qsizetype i = 0; i < text.size();) {
        const CharKind kind = kindOf(text[i]);
        if (kind == CharKind::Quote) {
            // A quoted value is never renamed, but may hold a mask.
            const qsizetype end = quotedValueEnd(sql, i);
            if (mayHoldMask(text.sliced(i, end - i))) return std::nullopt;
            i = end;
            continue;
        }
        if (kind == CharKind::Other) {
            ++i;
            continue;
        }
        const qsizetype from = i;
        for (char16_t previous = 0; i < text.size() && kindOf(text[i]) == CharKind::Word; ++i) {
            const char16_t c = text[i].unicode();
            if (c == previous && isMaskLetter(c)) return std::nullopt;
            previous = c;
        }
        const int k = renamingAt(text, from, i);
        if (k < 0) continue;
        if (out.isNull()) out.reserve(sql.size() + 32);
        out += text.sliced(copied, from - copied);
        out += kWords[size_t(k)].replacement;
        i = copied = from + kWords[size_t(k)].searched.size();
    }
    if (out.isNull()) return sql;
    out += text.sliced(copied);
    return out;
}

QString rewritten(const QString &sql) {
    // No replacement makes a "#" or a mask.
    if (!sql.contains(u'#'))
        if (std::optional<QString> renamed = renamedWords(sql)) return *std::move(renamed);
    QString out;
    out.reserve(sql.size() + 16);
    for (qsizetype start = 0; start < sql.size();) {
        const bool quoted = opensQuotedValue(sql[start]);
        qsizetype end = start;
        if (quoted)
            end = quotedValueEnd(sql, start);
        else
            while (end < sql.size() && !opensQuotedValue(sql[end])) ++end;
        rewritePiece(out, QStringView(sql).mid(start, end - start), quoted);
        start = end;
    }
    return out;
}

// An INSERT carries its row's values, and the next one is written with others: kept, it would
// only push out the texts that do come again.
bool insertaValores(const QString &sql) {
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    const QStringView text = QStringView(sql).sliced(i);
    const QLatin1StringView insert("INSERT");
    return text.startsWith(insert, Qt::CaseInsensitive) &&
           (text.size() == insert.size() || !isWordChar(text[insert.size()]));
}

}  // namespace

QString ReemplazarTerminos(const QString &sql) {
    // The rewrite follows from the text alone, and the program sends many texts again (the same
    // update of every voucher): each is read once per thread, among the last few hundred. Long
    // texts, rows written in bulk, are not kept.
    constexpr qsizetype kMostKept = 256, kLongestKept = 4096;
    if (sql.size() > kLongestKept || insertaValores(sql)) return rewritten(sql);
    thread_local QHash<QString, QString> kept;
    if (const auto found = kept.constFind(sql); found != kept.constEnd()) return *found;
    QString out = rewritten(sql);
    if (kept.size() >= kMostKept) kept.clear();
    kept.insert(sql, out);
    return out;
}

QString ConvertirSQL(QString &sql, const QString &tipoBase) {
    if (tipoBase != TipoBaseMySQL) return sql;
    ReemplazarCorchetes(sql);
    return ReemplazarTerminos(sql);
}

}  // namespace basMySQL
