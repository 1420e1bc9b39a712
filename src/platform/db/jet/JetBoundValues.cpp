#include "platform/db/jet/JetBoundValues.h"

#include "platform/db/ValueRules.h"
#include "platform/db/jet/JetDialect.h"

#include <charconv>

namespace platform::db::jet {

namespace {

// More markers than this and the statement is sent as written: SQLite caps the markers, and a
// long list of values is seldom sent twice.
constexpr size_t kMostValues = 200;

// Where markers would read wrong, as the scan leaves each level of parentheses.
struct Level {
    bool kept = false;        // inside a part of the statement where values stay
    bool selectList = false;  // between SELECT and its FROM
    bool clause = false;      // in ORDER BY, GROUP BY, HAVING or LIMIT
    bool keeps() const { return kept || selectList || clause; }
};

}  // namespace

bool bindableNumber(QStringView text) {
    char ascii[64];
    if (text.size() >= qsizetype(sizeof ascii)) return false;
    bool decimal = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
        decimal = decimal || !(c >= '0' && c <= '9');
        ascii[i] = char(c);
    }
    const char *end = ascii + text.size();
    if (decimal) {
        double real = 0;
        const auto r = std::from_chars(ascii, end, real);
        return r.ec == std::errc() && r.ptr == end;
    }
    long long whole = 0;
    const auto r = std::from_chars(ascii, end, whole);
    return r.ec == std::errc() && r.ptr == end;
}

namespace {

bool isLiteral(const Token &t) {
    return t.kind == TokenKind::Text || t.kind == TokenKind::Number || t.kind == TokenKind::Date;
}

// A marker glued to the next name or number would read as another marker or a name.
bool gluedToNext(const Tokens &t, size_t i) {
    if (i + 1 >= t.size()) return false;
    const TokenKind next = t[i + 1].kind;
    return next == TokenKind::Word || next == TokenKind::Number || next == TokenKind::Identifier;
}

bool startsClause(const Tokens &t, size_t i) {
    if (t[i].is("HAVING") || t[i].is("LIMIT") || t[i].is("OFFSET")) return true;
    if (!t[i].is("ORDER") && !t[i].is("GROUP")) return false;
    const size_t by = nextSignificant(t, i);
    return by != npos && t[by].is("BY");
}

// Which tokens become markers; none when the statement is better sent as written.
std::vector<size_t> openPlaces(const Tokens &t) {
    std::vector<size_t> open;
    const size_t first = nextSignificant(t, npos);
    if (first == npos) return open;
    const Token &verb = t[first];
    if (!verb.is("SELECT") && !verb.is("UPDATE") && !verb.is("DELETE")) return open;
    if (verb.is("SELECT")) {
        // SELECT ... INTO makes a table from the query as written.
        const size_t into = findTopLevel(t, "INTO"), from = findTopLevel(t, "FROM");
        if (into != npos && (from == npos || into < from)) return open;
    }
    std::vector<Level> levels(1);
    for (size_t i = first; i < t.size(); ++i) {
        const Token &tok = t[i];
        Level &here = levels.back();
        if (tok.kind == TokenKind::Symbol) {
            // Parameters of the statement's own would be numbered among ours.
            if (tok.text.contains(u'?') || tok.text.contains(u':') || tok.text.contains(u'@')) return {};
            if (tok.isSymbol("(")) {
                levels.push_back({here.keeps(), false, false});
            } else if (tok.isSymbol(")")) {
                if (levels.size() > 1) levels.pop_back();
            }
            continue;
        }
        if (tok.kind == TokenKind::Word) {
            if (tok.text.startsWith(u'$')) return {};
            if (tok.is("SELECT")) {
                here.selectList = true;
                here.clause = false;
            } else if (tok.is("FROM")) {
                here.selectList = false;
            } else if (tok.is("UNION")) {
                here.clause = false;
            } else if (startsClause(t, i)) {
                here.clause = true;
            }
            continue;
        }
        if (!isLiteral(tok) || here.keeps() || gluedToNext(t, i)) continue;
        const size_t prev = prevSignificant(t, i);
        if (prev != npos &&
            (t[prev].is("LIKE") || t[prev].is("ESCAPE") || t[prev].is("IN") || t[prev].is("TOP")))
            continue;
        if (tok.kind == TokenKind::Number && !bindableNumber(tok.text)) continue;
        if (tok.kind == TokenKind::Date && !ValueRules::parseJetLiteral(tok.text)) continue;
        open.push_back(i);
    }
    if (open.size() > kMostValues) open.clear();
    return open;
}

}  // namespace

std::vector<QVariant> separateQueryValues(Tokens &t) {
    const std::vector<size_t> open = openPlaces(t);
    std::vector<QVariant> values;
    values.reserve(open.size());
    for (size_t i : open) {
        auto value = literalValue(t[i]);
        if (!value) return {};  // every open place reads; the statement is left whole all the same
        values.push_back(std::move(*value));
    }
    for (size_t k = 0; k < open.size(); ++k) {
        Token &tok = t[open[k]];
        // Numbered: a rewrite may move the parts of a statement (UPDATE ... JOIN).
        tok = {tok.kind == TokenKind::Number ? TokenKind::Number : TokenKind::Text,
               QLatin1Char('?') + QString::number(k + 1)};
    }
    return values;
}

}  // namespace platform::db::jet
