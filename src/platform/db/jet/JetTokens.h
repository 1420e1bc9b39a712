#pragma once

#include <QString>
#include <vector>

// The statement text of the Jet dialect cut into tokens, so rewrites never reach inside quoted
// values.
namespace platform::db::jet {

enum class TokenKind {
    Space,
    Word,        // a bare name or keyword
    Identifier,  // a name already quoted for SQLite ("...")
    Text,        // a '...' value
    Number,
    Date,  // #...# (text without the #)
    Symbol,
};

struct Token {
    TokenKind kind;
    QString text;

    // A Word of that spelling, without regard to case. The length is known at compile time, so
    // most words are told apart without comparing characters.
    template <size_t N>
    bool is(const char (&word)[N]) const {
        return kind == TokenKind::Word && text.size() == qsizetype(N - 1) &&
               text.compare(QLatin1String(word, qsizetype(N - 1)), Qt::CaseInsensitive) == 0;
    }
    bool is(QLatin1String word) const {
        return kind == TokenKind::Word && text.size() == word.size() &&
               text.compare(word, Qt::CaseInsensitive) == 0;
    }
    template <size_t N>
    bool isSymbol(const char (&symbol)[N]) const {
        if (kind != TokenKind::Symbol || text.size() != qsizetype(N - 1)) return false;
        if constexpr (N == 2) return text.front() == QLatin1Char(symbol[0]);
        return text == QLatin1String(symbol, qsizetype(N - 1));
    }
};

using Tokens = std::vector<Token>;

// Brackets become "..." identifiers and "..." strings become '...' texts, as Jet reads them; a
// statement already written for SQLite (`sqliteNames`) keeps its "..." as names.
Tokens tokenize(const QString &sql, bool sqliteNames = false);
// The tokens' text, a #date# with its "#".
QString join(const Tokens &tokens, size_t from = 0, size_t to = size_t(-1));

// Where a statement holds one of the open tokens of a shape: its kind and its text (of a #date#,
// without the "#").
struct OpenToken {
    TokenKind kind;
    qsizetype from;
    qsizetype length;
};

// Tokens with open places, compiled to be matched against many statements: the fixed tokens
// between two open ones are compared as one run of text.
class Shape {
public:
    Shape() = default;
    Shape(const Tokens &shape, const std::vector<bool> &open);
    // Whether `sql` repeats the fixed text exactly and holds a token of the right kind in each open
    // place (a '...' text, a number or a #date#, whatever its text); those go to `filled` in order.
    bool match(QStringView sql, std::vector<OpenToken> &filled) const;

private:
    struct Place {
        QString before;  // the fixed text up to the open token
        TokenKind kind;
        TokenKind previous;  // the kind of the token before it, which decides where a number starts
    };
    std::vector<Place> m_places;
    QString m_tail;
};

// Whether `sql` cuts into the tokens of `shape`, whose text it must repeat exactly, except where
// `open` is set: there it must hold a token of the same kind (a '...' text, a number or a #date#),
// whatever its text; those tokens go to `filled` in order. For a statement whose tokens spell it
// as written (no brackets, no "..." strings), tokenize(sql) then gives `shape` with `filled` in
// the open places.
bool sameShape(const QString &sql, const Tokens &shape, const std::vector<bool> &open, Tokens &filled);

// Index of the next (previous) token that is not blank, or npos.
constexpr size_t npos = size_t(-1);
size_t nextSignificant(const Tokens &t, size_t i);
size_t prevSignificant(const Tokens &t, size_t i);
// The first Word `word` at depth 0 of [from, to), or npos.
size_t findTopLevel(const Tokens &t, const char *word, size_t from = 0, size_t to = size_t(-1));
// The ")" matching the "(" at `open`, or npos.
size_t matchingParen(const Tokens &t, size_t open);

}  // namespace platform::db::jet
