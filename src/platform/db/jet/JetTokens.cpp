/*
 * Cuts a Jet statement into tokens from left to right and joins tokens back into text. Names in
 * brackets or backquotes, and "..." strings unless they are SQLite names, change their quoting on
 * the way, so the joined text can differ from what was read. Shape matches later statements
 * against tokens already cut, using the same scanners for quotes, dates and numbers; a change to
 * one of those moves both sides together. A quote left open throws in tokenize, but is a plain
 * mismatch in Shape::match.
 */
#include "platform/db/jet/JetTokens.h"

#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <array>
#include <cstring>
#include <utility>

namespace platform::db::jet {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

[[noreturn]] void syntaxError(const QString &what, const QString &sql) {
    // Both arguments go into one arg call, which fills the places in a single pass; a %1 inside
    // the statement itself is therefore left alone.
    throw platform::VbError(
        platform::db::ErrorCode::CannotPrepare,
        QStringLiteral("Error de sintaxis %1 en la expresión de consulta '%2'.").arg(what, sql));
}

// Scans a quoted run starting at `i` (the opening quote); doubled quotes stay inside. -1 when the
// quote is never closed.
qsizetype quotedEnd(QStringView s, qsizetype i, QChar quote) {
    qsizetype k = i + 1;
    while (k < s.size()) {
        if (s[k] == quote) {
            // In 'a''b' the pair at 2 and 3 is stepped over and the quote at 5 closes the run,
            // which gives 6, one past it.
            if (k + 1 < s.size() && s[k + 1] == quote) {
                k += 2;
                continue;
            }
            return k + 1;
        }
        ++k;
    }
    return -1;
}

// The same, for a run the statement must close.
qsizetype closedEnd(const QString &s, qsizetype i, QChar quote) {
    const qsizetype end = quotedEnd(s, i, quote);
    if (end < 0) syntaxError(QStringLiteral("(falta el cierre de %1)").arg(quote), s);
    return end;
}

// Tells a date from other uses of #: up to 30 characters, at least one digit, and otherwise just
// separators, blanks and the letters of AM and PM. The order of the parts and the calendar are not
// checked.
bool isDateContent(QStringView s) {
    if (s.isEmpty() || s.size() > 30) return false;
    bool digit = false;
    for (QChar c : s) {
        if (c.isDigit())
            digit = true;
        else if (!QStringLiteral("/-:. APMapm").contains(c))
            return false;
    }
    return digit;
}

// Undoubles the old quote, then doubles the new one. From double to single quotes, it's ""x""
// becomes it's "x" and then 'it''s "x"'.
QString requote(const QString &inner, QChar from, QChar to) {
    QString body = inner;
    body.replace(QString(2, from), QString(from));
    body.replace(QString(to), QString(2, to));
    return to + body + to;
}

// A number starts at `i` (after a token of kind `previous`)?
bool startsNumber(QStringView s, qsizetype i, TokenKind previous) {
    const QChar c = s[i];
    // A point right after a Word separates names: in T.1Col it stays a Symbol and 1Col is read
    // next. In SELECT .5 a Space comes before it, so .5 is a number.
    return c.isDigit() || (c == '.' && i + 1 < s.size() && s[i + 1].isDigit() && previous != TokenKind::Word);
}

// Where the number starting at `i` ends; a name that starts with digits ("1Col") stays a name.
// A number with two decimal points ("1.2.3") is a Symbol: no number, no name.
std::pair<TokenKind, qsizetype> numberEnd(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    qsizetype k = i + 1;
    int points = s[i] == '.' ? 1 : 0;
    while (k < n && (s[k].isDigit() || s[k] == '.')) points += s[k++] == '.' ? 1 : 0;
    // tokenize turns this Symbol into a syntax error, Shape::match into a mismatch.
    if (points > 1) return {TokenKind::Symbol, k};
    // An e is an exponent only when a digit, or a sign and a digit, follows. 2e-3 is one number,
    // while 2e goes on to the name check below and becomes a Word.
    if (k < n && (s[k] == 'e' || s[k] == 'E') && k + 1 < n &&
        (s[k + 1].isDigit() || ((s[k + 1] == '-' || s[k + 1] == '+') && k + 2 < n && s[k + 2].isDigit()))) {
        k += 2;
        while (k < n && s[k].isDigit()) ++k;
    }
    if (k < n && isNameChar(s[k]) && !s[k].isDigit()) {
        while (k < n && isNameChar(s[k])) ++k;
        return {TokenKind::Word, k};
    }
    return {TokenKind::Number, k};
}

// The text of a token. Blanks and punctuation of one character make half the tokens of a
// statement: those share static texts instead of allocating one each.
QString piece(const QString &s, qsizetype from, qsizetype length) {
    // fromRawData points at these characters without copying them, so they must outlive the
    // tokens, which static storage ensures.
    static constexpr auto kAscii = [] {
        std::array<char16_t, 128> chars{};
        for (size_t c = 0; c < chars.size(); ++c) chars[c] = char16_t(c);
        return chars;
    }();
    if (length == 1 && s[from].unicode() < kAscii.size())
        return QString::fromRawData(reinterpret_cast<const QChar *>(&kAscii[s[from].unicode()]), 1);
    return s.mid(from, length);
}

}  // namespace

// Each branch leaves k one past its token. The order of the branches decides the kind: digits are
// tried as a number before isNameChar could take them, and a # that encloses no date ends up as a
// Symbol.
Tokens tokenize(const QString &s, bool sqliteNames) {
    Tokens out;
    out.reserve(s.size() / 3);
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        qsizetype k = i + 1;
        if (c.isSpace()) {
            while (k < n && s[k].isSpace()) ++k;
            out.push_back({TokenKind::Space, piece(s, i, k - i)});
        } else if (c == '\'') {
            k = closedEnd(s, i, '\'');
            out.push_back({TokenKind::Text, s.mid(i, k - i)});
        } else if (c == '"') {
            k = closedEnd(s, i, '"');
            if (sqliteNames)
                out.push_back({TokenKind::Identifier, s.mid(i, k - i)});
            else
                out.push_back({TokenKind::Text, requote(s.mid(i + 1, k - i - 2), '"', '\'')});
        } else if (c == '[') {
            // A bracketed name ends at the first ], as there is no doubled form for one inside.
            // Its double quotes are doubled: [a"b] becomes "a""b".
            const qsizetype close = s.indexOf(']', i + 1);
            if (close < 0) syntaxError(QStringLiteral("(falta el cierre de [)"), s);
            k = close + 1;
            out.push_back({TokenKind::Identifier, requote(s.mid(i + 1, close - i - 1), '"', '"')});
        } else if (c == '`') {
            k = closedEnd(s, i, '`');
            out.push_back({TokenKind::Identifier, requote(s.mid(i + 1, k - i - 2), '`', '"')});
        } else if (c.isNull()) {
            // SQLite would stop reading at it and run what comes before as the whole statement.
            syntaxError(QStringLiteral("(carácter nulo)"), s.left(i));
        } else if (c == '#' && s.indexOf('#', i + 1) > i &&
                   isDateContent(QStringView(s).mid(i + 1, s.indexOf('#', i + 1) - i - 1))) {
            const qsizetype close = s.indexOf('#', i + 1);
            k = close + 1;
            out.push_back({TokenKind::Date, s.mid(i + 1, close - i - 1)});
        } else if (startsNumber(s, i, out.empty() ? TokenKind::Space : out.back().kind)) {
            const auto [kind, end] = numberEnd(s, i);
            if (kind == TokenKind::Symbol) syntaxError(QStringLiteral("en el número"), s.mid(i, end - i));
            k = end;
            out.push_back({kind, piece(s, i, k - i)});
        } else if (isNameChar(c)) {
            while (k < n && isNameChar(s[k])) ++k;
            out.push_back({TokenKind::Word, piece(s, i, k - i)});
        } else {
            // These operators stay one token only when written without a blank between. At the end
            // of the text d is a null character, which fits no pair.
            static const char pairs[][3] = {"<>", "<=", ">=", "!=", "||", "=="};
            const QChar d = i + 1 < n ? s[i + 1] : QChar();
            for (const char *p : pairs)
                if (c == QLatin1Char(p[0]) && d == QLatin1Char(p[1])) k = i + 2;
            out.push_back({TokenKind::Symbol, piece(s, i, k - i)});
        }
        i = k;
    }
    return out;
}

// `open` needs an entry for each token of `shape`. With the values open, x = 5 AND y = 'a' gives
// the places "x = " with a Number and " AND y = " with a Text, and an empty tail.
Shape::Shape(const Tokens &shape, const std::vector<bool> &open) {
    for (size_t j = 0; j < shape.size(); ++j) {
        if (!open[j]) {
            m_tail += join(shape, j, j + 1);
            continue;
        }
        m_places.push_back(
            {std::exchange(m_tail, QString()), shape[j].kind, j == 0 ? TokenKind::Space : shape[j - 1].kind});
    }
}

// The offsets in `filled` count from the start of `s`. After a false it may still hold the places
// met before the mismatch.
bool Shape::match(QStringView s, std::vector<OpenToken> &filled) const {
    filled.clear();
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto fixed = [&](const QString &text) {
        if (text.size() > n - i || s.sliced(i, text.size()) != QStringView(text)) return false;
        i += text.size();
        return true;
    };
    for (const Place &place : m_places) {
        // An open place needs at least one character, and the checks below read s[i] at once.
        if (!fixed(place.before) || i >= n) return false;
        qsizetype end;
        if (place.kind == TokenKind::Text) {
            if (s[i] != '\'') return false;
            end = quotedEnd(s, i, '\'');
            if (end < 0) return false;
        } else if (place.kind == TokenKind::Date) {
            const qsizetype close = s[i] == '#' ? s.indexOf('#', i + 1) : -1;
            if (close < 0 || !isDateContent(s.mid(i + 1, close - i - 1))) return false;
            // For #1/2/2024# at 10 this records from 11 and length 8, and reading goes on at 20.
            filled.push_back({place.kind, i + 1, close - i - 1});
            i = close + 1;
            continue;
        } else {
            if (!startsNumber(s, i, place.previous)) return false;
            const auto [kind, numberEnds] = numberEnd(s, i);
            // The text 5x in the place of a number reads as a Word and fails here.
            if (kind != TokenKind::Number) return false;
            end = numberEnds;
        }
        filled.push_back({place.kind, i, end - i});
        i = end;
    }
    return fixed(m_tail) && i == n;
}

// Compiles the shape anew on each call, so for many statements a kept Shape costs less. The texts
// are copied out of `s`, and `filled` stays empty on false.
bool sameShape(const QString &s, const Tokens &shape, const std::vector<bool> &open, Tokens &filled) {
    std::vector<OpenToken> found;
    filled.clear();
    if (!Shape(shape, open).match(s, found)) return false;
    for (const OpenToken &t : found) filled.push_back({t.kind, s.mid(t.from, t.length)});
    return true;
}

QString join(const Tokens &tokens, size_t from, size_t to) {
    QString out;
    to = std::min(to, tokens.size());
    for (size_t i = from; i < to; ++i) {
        // A Text or Identifier carries its quotes in its text; a Date was stored without its #.
        if (tokens[i].kind == TokenKind::Date)
            out += '#' + tokens[i].text + '#';
        else
            out += tokens[i].text;
    }
    return out;
}

// Starts after `i`, so npos wraps round to 0 and gives the first token that is not blank.
size_t nextSignificant(const Tokens &t, size_t i) {
    for (size_t k = i + 1; k < t.size(); ++k)
        if (t[k].kind != TokenKind::Space) return k;
    return npos;
}

// Starts before `i`, so t.size() gives the last token that is not blank.
size_t prevSignificant(const Tokens &t, size_t i) {
    for (size_t k = i; k-- > 0;)
        if (t[k].kind != TokenKind::Space) return k;
    return npos;
}

// Depth counts from `from`, wherever that lies. In SELECT (SELECT a FROM b) FROM c the inner FROM
// is at depth 1 and the outer one is found.
size_t findTopLevel(const Tokens &t, const char *word, size_t from, size_t to) {
    const QLatin1String wanted(word);
    int depth = 0;
    to = std::min(to, t.size());
    for (size_t i = from; i < to; ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")"))
            --depth;
        else if (depth == 0 && t[i].is(wanted))
            return i;
    }
    return npos;
}

// `open` must be the "(" itself, which takes the depth to 1. In f(a, (b)) the first ")" brings it
// from 2 to 1 and the second to 0, the match.
size_t matchingParen(const Tokens &t, size_t open) {
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")") && --depth == 0)
            return i;
    }
    return npos;
}

}  // namespace platform::db::jet
