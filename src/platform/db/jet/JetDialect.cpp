/*
 * Turns a Jet SQL statement into one SQLite can run, by passes that edit a single list of tokens
 * in a fixed order before it is joined into text. Along the way a Plan collects what the text
 * alone does not tell: files to attach, the table written or defined, whether the schema changes,
 * and whether the rows of a query go into a table. A second part reads literals into values, so
 * that INSERT statements differing only in their values can share a text with markers, and builds
 * a key from a token list. What cannot be translated ends in a VbError, while shapes the passes do
 * not recognise are left as written.
 */
#include "platform/db/jet/JetDialect.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/ValueRules.h"
#include "platform/db/jet/JetColumnTypes.h"
#include "platform/db/jet/JetTokens.h"
#include "platform/runtime/ErrorState.h"

#include <QCryptographicHash>
#include <QSet>
#include <charconv>

namespace platform::db::jet {

namespace {

Token word(const QString &text) {
    return {TokenKind::Word, text};
}
Token symbol(const QString &text) {
    return {TokenKind::Symbol, text};
}
Token space() {
    return {TokenKind::Space, QStringLiteral(" ")};
}

[[noreturn]] void fail(const QString &what) {
    throw VbError(ErrorCode::CannotPrepare, what);
}

// Strips the first and last characters, whichever they are, and undoubles the opening one inside:
// 'O''Brien' gives O'Brien. A text shorter than two characters comes back unchanged.
QString unquote(const QString &quoted) {
    if (quoted.size() < 2) return quoted;
    const QChar q = quoted[0];
    QString inner = quoted.mid(1, quoted.size() - 2);
    inner.replace(QString(2, q), QString(q));
    return inner;
}

QString nameOf(const Token &t) {
    return t.kind == TokenKind::Identifier ? unquote(t.text) : t.text;
}

// A table name as Plan::target gives it: alias."table" of an attached file becomes alias.table.
QString tableOf(const Token &t) {
    // An identifier that does not open with a double quote is taken to have the alias."table" form
    // that rewriteExternalTables builds, so the split is at its first dot.
    if (t.kind != TokenKind::Identifier || t.text.startsWith('"')) return nameOf(t);
    const qsizetype dot = t.text.indexOf('.');
    return t.text.left(dot) + '.' + unquote(t.text.mid(dot + 1));
}
// Quotes inside the name are doubled, so the name cannot end early.
QString quoteName(const QString &name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

bool isComparison(const Token &t) {
    return t.kind == TokenKind::Symbol &&
           (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == ">" ||
            t.text == "<=" || t.text == ">=" || t.text == "==");
}

bool isName(const Token &t) {
    return t.kind == TokenKind::Word || t.kind == TokenKind::Identifier;
}

// Only bare words count: a quoted identifier spelled like a keyword is still a name.
bool isKeyword(const Token &t) {
    static const char *const keywords[] = {
        "SELECT", "FROM",  "WHERE", "AND",  "OR",    "NOT",      "AS",      "ON",     "SET",    "WHEN",
        "THEN",   "ELSE",  "END",   "CASE", "BY",    "LIKE",     "BETWEEN", "IN",     "IS",     "HAVING",
        "VALUES", "GROUP", "ORDER", "INTO", "UNION", "DISTINCT", "TOP",     "JOIN",   "INNER",  "LEFT",
        "RIGHT",  "ALL",   "ASC",   "DESC", "LIMIT", "EXISTS",   "UPDATE",  "DELETE", "INSERT", "OUTER"};
    // Eight is the length of DISTINCT, the longest entry. A longer keyword added to the list would
    // not match unless this limit grows too.
    if (t.kind != TokenKind::Word || t.text.size() > 8) return false;
    return std::any_of(std::begin(keywords), std::end(keywords), [&](const char *k) {
        return t.text.size() == qsizetype(qstrlen(k)) &&
               t.text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    });
}

// The tokens of [from, to) without the blanks at either end.
Tokens trimmed(const Tokens &t, size_t from, size_t to) {
    // An end past the last token is clamped, but `from` must not lie beyond the end.
    to = std::min(to, t.size());
    while (from < to && t[from].kind == TokenKind::Space) ++from;
    while (to > from && t[to - 1].kind == TokenKind::Space) --to;
    return Tokens(t.begin() + long(from), t.begin() + long(to));
}

void append(Tokens &t, const Tokens &what) {
    t.insert(t.end(), what.begin(), what.end());
}

void erase(Tokens &t, size_t from, size_t to) {
    t.erase(t.begin() + long(from), t.begin() + long(to));
}
void insert(Tokens &t, size_t at, const Tokens &what) {
    t.insert(t.begin() + long(at), what.begin(), what.end());
}

// Literals and words that mean something else in SQLite.
void rewriteWords(Tokens &t) {
    // Each replacement is one token for one token, so positions do not shift during this pass.
    for (size_t i = 0; i < t.size(); ++i) {
        Token &tok = t[i];
        const size_t prev = prevSignificant(t, i), next = nextSignificant(t, i);
        // After a dot the word is a column name, so t.Left or t.Now must stay as it is.
        const bool afterDot = prev != npos && t[prev].isSymbol(".");
        if (tok.kind == TokenKind::Date) {
            const auto moment = ValueRules::parseJetLiteral(tok.text);
            if (!moment) fail(QStringLiteral("Fecha no válida en la expresión: #%1#").arg(tok.text));
            tok = {TokenKind::Text, '\'' + ValueRules::storedDate(*moment) + '\''};
        } else if (tok.isSymbol("/")) {
            // Jet divides as floating point; SQLite would drop the fraction of 1 / 3.
            tok.text = QStringLiteral("* 1.0 /");
        } else if (afterDot || tok.kind != TokenKind::Word) {
            continue;
        } else if (tok.is("True") && prev != npos && (t[prev].isSymbol("=") || t[prev].isSymbol("<>"))) {
            // Any value other than 0 is true, also 1 written by other programs.
            t[prev].text = t[prev].isSymbol("=") ? QStringLiteral("<>") : QStringLiteral("=");
            // Together with the swapped sign, x = True becomes x <> 0 and x <> True becomes x = 0.
            tok = {TokenKind::Number, QStringLiteral("0")};
        } else if (tok.is("True") || tok.is("False")) {
            // Away from such a comparison, True is written as Jet's own value, -1.
            tok = {TokenKind::Number, tok.is("True") ? QStringLiteral("-1") : QStringLiteral("0")};
        } else if (tok.is("Now") && (next == npos || !t[next].isSymbol("("))) {
            // Jet accepts Now without parentheses; SQLite would take the bare word for a column
            // name.
            tok.text = QStringLiteral("Now()");
        } else if ((tok.is("Left") || tok.is("Right") || tok.is("IsNull")) && next != npos &&
                   t[next].isSymbol("(")) {
            // Keywords in SQLite; the functions are registered under these names.
            tok.text = QStringLiteral("jet_") + tok.text.toLower();
        } else if (tok.is("DISTINCTROW")) {
            tok.text = QStringLiteral("DISTINCT");
        } else if (tok.is("Mod") && prev != npos && next != npos && !isKeyword(t[prev]) &&
                   (isName(t[prev]) || t[prev].kind == TokenKind::Number || t[prev].isSymbol(")"))) {
            // Only between operands: a Mod b becomes a % b, while in SELECT Mod FROM t the word
            // before is a keyword and Mod stays a column.
            tok = symbol(QStringLiteral("%"));
        }
    }
}

// "Tabla IN '<file>'" reads the table from another file, attached under its own alias.
void rewriteExternalTables(Tokens &t, Plan &plan) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("IN")) continue;
        const size_t file = nextSignificant(t, i), table = prevSignificant(t, i);
        // Only IN followed directly by a text names a file. In x IN ('a', 'b') a parenthesis comes
        // next, so the list is left alone.
        if (file == npos || table == npos || t[file].kind != TokenKind::Text) continue;
        if (!isName(t[table]) || isKeyword(t[table])) continue;
        const QString path = unquote(t[file].text);
        if (!plan.attachments.contains(path)) plan.attachments << path;
        // Name and alias become a single token, so later passes see one table name; tableOf takes
        // it apart again.
        t[table] = {TokenKind::Identifier, attachmentAlias(path) + '.' + quoteName(nameOf(t[table]))};
        erase(t, table + 1, file + 1);
    }
}

// The first token from `from` that closes the enclosing parenthesis or, outside parentheses,
// satisfies `stops`; the end of the tokens when none does.
template <typename Stop>
size_t scanForward(const Tokens &t, size_t from, Stop stops) {
    // The decrement sits inside the test, so it runs for every closing parenthesis and only one
    // with nothing open ends the scan. A parenthesis that brings the depth back to 0 is itself
    // passed to `stops`, which therefore must not accept ")".
    int depth = 0;
    for (size_t k = from; k < t.size(); ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")") && depth-- == 0)
            return k;
        else if (depth == 0 && stops(t[k]))
            return k;
    }
    // Callers compare with the size, not with npos, and can use the result directly as an
    // insertion point.
    return t.size();
}

// SELECT TOP n ... becomes SELECT ... LIMIT n at the end of that query.
void rewriteTop(Tokens &t) {
    // Each SELECT is handled on its own, so a subquery with TOP gets its LIMIT before its closing
    // parenthesis.
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is("SELECT")) continue;
        size_t top = nextSignificant(t, i);
        // The word may stand between SELECT and TOP, and it stays in the query.
        if (top != npos && (t[top].is("DISTINCT") || t[top].is("ALL"))) top = nextSignificant(t, top);
        if (top == npos || !t[top].is("TOP")) continue;
        const size_t count = nextSignificant(t, top);
        if (count == npos || t[count].kind != TokenKind::Number) fail(QStringLiteral("TOP sin cantidad"));
        const QString n = t[count].text;
        const size_t end =
            scanForward(t, count + 1, [](const Token &k) { return k.is("UNION") || k.isSymbol(";"); });
        if (end < t.size() && t[end].is("PERCENT")) fail(QStringLiteral("TOP PERCENT no admitido"));
        // The later position is edited first, so `top` and `count` still hold for the erase.
        // SELECT TOP 5 a FROM t ORDER BY a ends as SELECT a FROM t ORDER BY a LIMIT 5.
        insert(t, end, {space(), word(QStringLiteral("LIMIT")), space(), {TokenKind::Number, n}, space()});
        erase(t, top, count + 1);
    }
}

// Arithmetic signs are not listed because they bind tighter than &: a + b & c joins the sum a + b
// with c. Comparisons bind looser, so they end the chain.
bool endsOperand(const Token &t) {
    if (t.kind == TokenKind::Symbol)
        return t.text == "," || t.text == ";" || t.text == "&" || isComparison(t);
    return isKeyword(t);
}

// Jet's & joins texts and reads Null as an empty text; SQLite's || would give Null.
void rewriteConcatenation(Tokens &t) {
    // Each round turns one whole chain into a call and removes at least one &, so the loop ends.
    // Chains inside parentheses get a round of their own: in a & (b & c) the outer chain goes
    // first, carrying the inner one along as an operand.
    for (;;) {
        size_t amp = npos;
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].isSymbol("&")) {
                amp = i;
                break;
            }
        if (amp == npos) return;
        // Stays 0 when nothing before the chain ends its first operand.
        size_t left = 0;
        int depth = 0;
        // The mirror of scanForward, walking back: an unmatched "(" or a token that ends an
        // operand marks the start, and parenthesised parts are stepped over whole.
        for (size_t k = amp; k-- > 0;) {
            if (t[k].isSymbol(")"))
                ++depth;
            else if (t[k].isSymbol("(") && depth-- == 0) {
                left = k + 1;
                break;
            } else if (depth == 0 && endsOperand(t[k])) {
                left = k + 1;
                break;
            }
        }
        // Operands are half-open ranges of positions in t, which must not be edited until the call
        // has been built.
        std::vector<std::pair<size_t, size_t>> operands{{left, amp}};
        size_t right = amp;
        for (;;) {
            const size_t end = scanForward(t, right + 1, endsOperand);
            operands.emplace_back(right + 1, end);
            right = end;
            if (end >= t.size() || !t[end].isSymbol("&")) break;
        }
        // Built from the operands' own tokens: joined and cut again, a [name] would read as a text.
        Tokens call{word(QStringLiteral("jetcat")), symbol(QStringLiteral("("))};
        for (size_t k = 0; k < operands.size(); ++k) {
            const Tokens operand = trimmed(t, operands[k].first, operands[k].second);
            // Catches a & & b as well as an & with nothing before or after it.
            if (operand.empty()) fail(QStringLiteral("Falta un operando de &"));
            if (k) append(call, {symbol(QStringLiteral(",")), space()});
            append(call, operand);
        }
        call.push_back(symbol(QStringLiteral(")")));
        // Keep the blanks around the chain.
        size_t from = left;
        while (from < amp && t[from].kind == TokenKind::Space) ++from;
        size_t to = right;
        while (to > from && t[to - 1].kind == TokenKind::Space) --to;
        // SELECT a & ', ' & b FROM t becomes SELECT jetcat(a, ', ', b) FROM t; the blank before
        // FROM survives because the range was narrowed first.
        erase(t, from, to);
        insert(t, from, call);
    }
}

// Jet compares texts without regard to case, also where no column supplies a collation.
void rewriteTextComparisons(Tokens &t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Text) continue;
        const size_t prev = prevSignificant(t, i), next = nextSignificant(t, i);
        // Only a text standing directly beside the comparison sign counts. Date literals are texts
        // by now and get the collation too, which changes nothing for digits.
        const bool compared =
            (prev != npos && isComparison(t[prev])) || (next != npos && isComparison(t[next]));
        if (!compared || (next != npos && t[next].is("COLLATE"))) continue;
        // nombre = 'ana' becomes nombre = 'ana' COLLATE NOCASE. The inserted tokens are words and
        // blanks, so the loop does not treat them as texts.
        insert(t, i + 1, {space(), word(QStringLiteral("COLLATE")), space(), word(QStringLiteral("NOCASE"))});
    }
}

// Replaces the type after the column name at `name`; returns whether it was a COUNTER.
bool rewriteColumnType(Tokens &t, size_t name, bool canBeKey) {
    const size_t type = nextSignificant(t, name);
    if (type == npos || t[type].kind != TokenKind::Word) return false;
    // The last token to be replaced; it moves on past the sizes and past WITH COMPRESSION.
    size_t last = type;
    QStringList sizes;
    const size_t open = nextSignificant(t, type);
    if (open != npos && t[open].isSymbol("(")) {
        last = matchingParen(t, open);
        if (last == npos) fail(QStringLiteral("Falta un paréntesis"));
        // Commas and blanks are skipped, so DECIMAL(18, 4) gives the sizes 18 and 4.
        for (size_t k = open + 1; k < last; ++k)
            if (t[k].kind == TokenKind::Number) sizes << t[k].text;
    }
    const bool counter = t[type].is("COUNTER") || t[type].is("AUTOINCREMENT") || t[type].is("IDENTITY");
    QString decl;
    if (counter) {
        // SQLite allows one primary key per table and cannot add one with ALTER TABLE, so any
        // other counter is declared as a plain integer.
        decl = canBeKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
    } else if (auto mapped = JetColumnTypes::sqliteDeclaration(t[type].text, sizes)) {
        decl = *mapped;
    } else {
        // The type is not a Jet one; nothing has been changed yet, and the column stays as
        // written.
        return false;
    }
    // "WITH COMPRESSION" only concerns Jet's storage.
    size_t with = nextSignificant(t, last);
    if (with != npos && t[with].is("WITH")) {
        const size_t what = nextSignificant(t, with);
        if (what != npos && (t[what].is("COMPRESSION") || t[what].is("COMP"))) last = what;
    }
    erase(t, type, last + 1);
    // The declaration goes in as a single word token even when it holds several words, which is
    // enough for joining the text.
    insert(t, type, {word(decl)});
    return counter;
}

bool startsConstraint(const Token &t) {
    return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("FOREIGN") || t.is("CHECK");
}

void rewriteCreateTable(Tokens &t) {
    size_t open = 0;
    while (open < t.size() && !t[open].isSymbol("(")) ++open;
    const size_t close = open < t.size() ? matchingParen(t, open) : npos;
    // Without a complete column list the statement is left as written.
    if (close == npos) return;
    std::vector<size_t> columns;
    size_t firstCounter = npos;
    int depth = 0;
    for (size_t k = open; k < close; ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")"))
            --depth;
        // A definition starts after the opening parenthesis or after a comma directly inside it.
        // The comma of DECIMAL(18,4) is one level deeper and does not count.
        if (!(depth == 1 && (k == open || t[k].isSymbol(",")))) continue;
        const size_t start = nextSignificant(t, k);
        // Table constraints share the list with the columns but have no type to translate.
        if (start == npos || startsConstraint(t[start])) continue;
        columns.push_back(start);
        const size_t type = nextSignificant(t, start);
        if (firstCounter == npos && type != npos &&
            (t[type].is("COUNTER") || t[type].is("AUTOINCREMENT") || t[type].is("IDENTITY")))
            firstCounter = start;
    }
    // SQLite refuses a second primary key, so a CONSTRAINT pk PRIMARY KEY (id) after the columns
    // becomes CONSTRAINT pk UNIQUE (id).
    if (firstCounter != npos) {
        // The counter is the SQLite key; any other key the statement declares becomes unique.
        for (size_t k = 0; k + 1 < t.size(); ++k) {
            const size_t key = nextSignificant(t, k);
            if (t[k].is("PRIMARY") && key != npos && t[key].is("KEY")) {
                t[k].text = QStringLiteral("UNIQUE");
                erase(t, k + 1, key + 1);
            }
        }
    }
    // Later columns first, so the earlier positions stay valid; only one counter can be the key.
    for (auto it = columns.rbegin(); it != columns.rend(); ++it)
        rewriteColumnType(t, *it, *it == firstCounter);
}

void rewriteAlterTable(Tokens &t) {
    size_t action = nextSignificant(t, findTopLevel(t, "TABLE"));
    if (action != npos) action = nextSignificant(t, action);  // past the table name
    if (action == npos || !(t[action].is("ADD") || t[action].is("DROP") || t[action].is("ALTER"))) return;
    // SQLite has no statement that changes a column's type, so this is refused rather than sent
    // on.
    if (t[action].is("ALTER")) fail(QStringLiteral("ALTER COLUMN no admitido"));
    size_t name = nextSignificant(t, action);
    if (name == npos) return;
    if (t[name].is("CONSTRAINT")) fail(QStringLiteral("ALTER TABLE ... CONSTRAINT no admitido"));
    if (t[name].is("COLUMN")) {
        name = nextSignificant(t, name);
    } else {
        // Writes out the optional word, so ADD edad LONG ends as ADD COLUMN edad INTEGER. The two
        // inserted tokens push the name two places on.
        insert(t, name, {word(QStringLiteral("COLUMN")), space()});
        name += 2;
    }
    // DROP names a column without a type. An added counter cannot be the key, hence the false.
    if (name != npos && t[action].is("ADD")) rewriteColumnType(t, name, false);
}

void rewriteCreateIndex(Tokens &t) {
    const size_t indexWord = findTopLevel(t, "INDEX");
    const size_t name = nextSignificant(t, indexWord);
    const size_t on = name == npos ? npos : nextSignificant(t, name);
    const size_t table = on == npos ? npos : nextSignificant(t, on);
    if (table == npos || !t[on].is("ON")) return;
    const size_t with = findTopLevel(t, "WITH");
    // Searched only before INDEX, so a later word UNIQUE, such as a column of that name, does not
    // count.
    bool unique = findTopLevel(t, "UNIQUE", 0, indexWord) != npos;
    if (with != npos) {
        // SQLite has no WITH clause here. What it says about a primary key survives as uniqueness;
        // its other options go with it.
        unique = unique || findTopLevel(t, "PRIMARY", with) != npos;
        erase(t, with, t.size());
    }
    // Jet keeps index names per table, SQLite per database, so the table's name is put in front to
    // keep equal names on two tables apart.
    t[name] = {TokenKind::Identifier, quoteName(indexName(nameOf(t[table]), nameOf(t[name])))};
    // Inserted last, because it shifts the positions used above.
    if (unique && findTopLevel(t, "UNIQUE", 0, indexWord) == npos)
        insert(t, indexWord, {word(QStringLiteral("UNIQUE")), space()});
}

void rewriteDropIndex(Tokens &t) {
    const size_t name = nextSignificant(t, findTopLevel(t, "INDEX"));
    const size_t on = name == npos ? npos : nextSignificant(t, name);
    const size_t table = on == npos ? npos : nextSignificant(t, on);
    if (table == npos || !t[on].is("ON")) return;
    // Must build the same name as rewriteCreateIndex, or the index would not be found.
    t[name] = {TokenKind::Identifier, quoteName(indexName(nameOf(t[table]), nameOf(t[name])))};
    // SQLite's DROP INDEX takes only the index name: DROP INDEX Codigo ON Clientes becomes DROP
    // INDEX "Clientes_Codigo".
    erase(t, name + 1, table + 1);
}

// UPDATE a INNER JOIN b ON c SET ... WHERE w  ->  UPDATE a SET ... FROM b WHERE (c) AND (w)
void rewriteUpdateJoin(Tokens &t, size_t update) {
    const size_t set = findTopLevel(t, "SET");
    // Only a join between UPDATE and SET concerns this rewrite; one inside a subquery is not at
    // the top level.
    const size_t joinAt = set == npos ? npos : findTopLevel(t, "JOIN", 0, set);
    if (joinAt == npos) return;
    // Walks back over INNER, LEFT, RIGHT and OUTER to the first word of the join, where the
    // updated table's name ends.
    size_t kind = joinAt;
    for (size_t p = prevSignificant(t, joinAt);
         p != npos && (t[p].is("INNER") || t[p].is("LEFT") || t[p].is("RIGHT") || t[p].is("OUTER"));
         p = prevSignificant(t, p))
        kind = p;
    const size_t on = findTopLevel(t, "ON", joinAt, set);
    if (on == npos) fail(QStringLiteral("JOIN sin ON"));
    // The first ON condition runs up to SET or up to the next join. Later joins keep their own
    // conditions and are copied into FROM as they stand.
    size_t conditionEnd = set;
    int depth = 0;
    for (size_t k = on + 1; k < set; ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")"))
            --depth;
        else if (depth == 0 && (t[k].is("INNER") || t[k].is("LEFT") || t[k].is("RIGHT") || t[k].is("JOIN"))) {
            conditionEnd = k;
            break;
        }
    }
    Tokens target = trimmed(t, update + 1, kind);
    std::vector<size_t> names;
    for (size_t k = 0; k < target.size(); ++k)
        if (target[k].kind != TokenKind::Space) names.push_back(k);
    // Two tokens are a table and its alias. SQLite's UPDATE requires AS between them, so Clientes
    // c becomes Clientes AS c.
    if (names.size() == 2)
        target = {target[names[0]], space(), word(QStringLiteral("AS")), space(), target[names[1]]};

    const size_t where = findTopLevel(t, "WHERE", set);
    Tokens assignments(t.begin() + long(set) + 1, where == npos ? t.end() : t.begin() + long(where));
    // SQLite names the assigned columns without their table.
    depth = 0;
    for (size_t k = 0; k < assignments.size(); ++k) {
        if (assignments[k].isSymbol("("))
            ++depth;
        else if (assignments[k].isSymbol(")"))
            --depth;
        // An assignment starts at the beginning or after a comma outside parentheses; commas
        // between function arguments do not count.
        const bool starts = k == 0 || (depth == 0 && assignments[k].isSymbol(","));
        if (!starts) continue;
        const size_t a = assignments[k].isSymbol(",") || assignments[k].kind == TokenKind::Space
                             ? nextSignificant(assignments, k)
                             : k;
        const size_t dot = a == npos ? npos : nextSignificant(assignments, a);
        const size_t column = dot == npos ? npos : nextSignificant(assignments, dot);
        // Only the assigned column loses its table: a.x = b.x becomes x = b.x, since the right
        // side may need the table to be clear.
        if (column != npos && isName(assignments[a]) && assignments[dot].isSymbol("."))
            erase(assignments, a, column);
    }
    // Put together from the statement's own tokens, so names stay names and texts stay texts.
    Tokens out{word(QStringLiteral("UPDATE")), space()};
    append(out, target);
    append(out, {space(), word(QStringLiteral("SET")), space()});
    append(out, trimmed(assignments, 0, assignments.size()));
    append(out, {space(), word(QStringLiteral("FROM")), space()});
    append(out, trimmed(t, joinAt + 1, on));
    out.push_back(space());
    append(out, trimmed(t, conditionEnd, set));
    // Both conditions get parentheses, so an OR in either one cannot reach across the AND that
    // joins them.
    append(out, {space(), word(QStringLiteral("WHERE")), space(), symbol(QStringLiteral("("))});
    append(out, trimmed(t, on + 1, conditionEnd));
    out.push_back(symbol(QStringLiteral(")")));
    if (where != npos) {
        append(out, {space(), word(QStringLiteral("AND")), space(), symbol(QStringLiteral("("))});
        append(out, trimmed(t, where + 1, t.size()));
        out.push_back(symbol(QStringLiteral(")")));
    }
    t = std::move(out);
}

// Dispatches on the statement's first word, fills in the plan and calls the pass for that kind of
// statement.
void shapeStatement(Tokens &t, Plan &plan) {
    const size_t first = nextSignificant(t, npos);
    if (first == npos) return;
    // A reference into t, so it must not be read once a pass has inserted or erased tokens.
    const Token &verb = t[first];
    if (verb.is("SELECT")) {
        const size_t into = findTopLevel(t, "INTO"), from = findTopLevel(t, "FROM");
        // Without INTO ahead of FROM this is an ordinary query and needs no reshaping.
        if (into == npos || (from != npos && from < into)) return;
        const size_t target = nextSignificant(t, into);
        if (target == npos) fail(QStringLiteral("SELECT INTO sin tabla"));
        plan.kind = Plan::Kind::SelectInto;
        plan.target = nameOf(t[target]);
        plan.definedTable = plan.target;
        plan.changesSchema = true;
        // What remains is the plain query: SELECT a INTO n FROM t leaves SELECT a FROM t, and the
        // plan names n as the table its rows go to.
        erase(t, into, target + 1);
    } else if (verb.is("INSERT")) {
        const size_t into = nextSignificant(t, first);
        const size_t target = into == npos ? npos : nextSignificant(t, into);
        size_t query = target == npos ? npos : nextSignificant(t, target);
        if (query == npos) return;
        // Recorded before the checks below, so an INSERT with VALUES or with a column list reports
        // its table too.
        plan.writtenTable = tableOf(t[target]);
        // A query may be wrapped in parentheses. With a column list the first word inside is a
        // column instead, and the statement stays whole.
        size_t select = query;
        while (select != npos && t[select].isSymbol("(")) select = nextSignificant(t, select);
        if (select == npos || !t[select].is("SELECT")) return;
        plan.kind = Plan::Kind::InsertSelectByName;
        plan.target = plan.writtenTable;
        // Only the query is left in the tokens; plan.target keeps the table it feeds.
        erase(t, 0, query);
    } else if (verb.is("UPDATE")) {
        // Read before rewriteUpdateJoin puts the statement together anew.
        if (const size_t table = nextSignificant(t, first); table != npos && isName(t[table]))
            plan.writtenTable = tableOf(t[table]);
        rewriteUpdateJoin(t, first);
    } else if (verb.is("DELETE")) {
        const size_t from = findTopLevel(t, "FROM");
        // Jet allows DELETE * FROM t; SQLite wants FROM right after DELETE, so whatever stands
        // between them is replaced by one blank.
        if (from != npos && from > first + 1) erase(t, first + 1, from), insert(t, first + 1, {space()});
    } else if (verb.is("CREATE") || verb.is("DROP") || verb.is("ALTER")) {
        plan.changesSchema = true;
        const size_t what = nextSignificant(t, first);
        if (what == npos) return;
        // The position of INDEX in both CREATE INDEX and CREATE UNIQUE INDEX.
        const size_t unique = t[what].is("UNIQUE") ? nextSignificant(t, what) : what;
        const size_t table = nextSignificant(t, what);
        if (t[what].is("TABLE") && table != npos && (verb.is("CREATE") || verb.is("ALTER")))
            plan.definedTable = nameOf(t[table]);
        if (verb.is("CREATE") && t[what].is("TABLE"))
            rewriteCreateTable(t);
        else if (verb.is("ALTER") && t[what].is("TABLE"))
            rewriteAlterTable(t);
        else if (verb.is("CREATE") && unique != npos && t[unique].is("INDEX"))
            rewriteCreateIndex(t);
        else if (verb.is("DROP") && t[what].is("INDEX"))
            rewriteDropIndex(t);
    }
}

}  // namespace

namespace {

// Most values are plain ASCII numbers: read without building another text.
QVariant numberValue(QStringView text) {
    char ascii[64];
    const qsizetype n = text.size();
    // Texts of 64 characters or more, and those with characters outside ASCII, take the Qt
    // conversions below.
    bool plain = n < qsizetype(sizeof ascii);
    for (qsizetype i = 0; plain && i < n; ++i) {
        plain = text[i].unicode() < 0x80;
        ascii[i] = char(text[i].unicode());
    }
    if (plain) {
        long long whole = 0;
        // The whole text must be consumed: 12.5 stops at the point and is read as a real next. A
        // whole number too large for 64 bits fails here and becomes a real as well.
        if (const auto r = std::from_chars(ascii, ascii + n, whole);
            r.ec == std::errc() && r.ptr == ascii + n)
            return qlonglong(whole);
        double real = 0;
        if (const auto r = std::from_chars(ascii, ascii + n, real); r.ec == std::errc() && r.ptr == ascii + n)
            return real;
    }
    bool whole = false;
    const qlonglong integer = text.toLongLong(&whole);
    if (whole) return integer;
    // Gives 0 for a text that is not a number.
    return text.toDouble();
}

// The value of a '...' text; most hold no quote to undouble.
QString textOf(QStringView quoted) {
    const QStringView inner = quoted.mid(1, quoted.size() - 2);
    QString text = inner.toString();
    if (inner.contains(u'\'')) text.replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}

// An empty blank takes the place of a removed token, so the positions of the others hold and
// nothing shows in the joined text.
Token blank() {
    return {TokenKind::Space, QString()};
}

}  // namespace

std::optional<QVariant> literalValue(TokenKind kind, QStringView text) {
    switch (kind) {
        case TokenKind::Text:
            return QVariant(textOf(text));
        case TokenKind::Date: {
            const auto moment = ValueRules::parseJetLiteral(text.toString());
            // The caller decides what a refused date means; separateInsertValues leaves the token
            // in place.
            if (!moment) return std::nullopt;
            return QVariant(ValueRules::storedDate(*moment));
        }
        // Every other kind is read as a number, so callers must pass only literals.
        default:
            return numberValue(text);
    }
}

std::optional<QVariant> literalValue(const Token &token) {
    return literalValue(token.kind, token.text);
}

Fold foldOf(const QString &function) {
    if (function.compare(QLatin1String("CCur"), Qt::CaseInsensitive) == 0) return Fold::Currency;
    if (function.compare(QLatin1String("DateValue"), Qt::CaseInsensitive) == 0) return Fold::Date;
    return Fold::None;
}

std::optional<QVariant> foldedCall(Fold fold, TokenKind kind, QStringView argument) {
    // Only a literal text can be computed ahead; a column or an expression has its value at run
    // time.
    if (kind != TokenKind::Text || fold == Fold::None) return std::nullopt;
    if (fold == Fold::Currency) {
        // An amount holds no quote: read where it stands.
        const QStringView inner = argument.mid(1, argument.size() - 2);
        const auto number = inner.contains(u'\'') ? ValueRules::parseLocalNumber(textOf(argument))
                                                  : ValueRules::parseLocalNumber(inner);
        // An unreadable amount is not folded, so the call stays in the statement.
        if (!number) return std::nullopt;
        return QVariant(ValueRules::roundCurrency(*number));
    }
    const QString text = textOf(argument);
    // The stored form is tried first, then the day-first one, so '2024-01-15 00:00:00' and
    // '15/01/2024' give the same value.
    auto moment = ValueRules::fromStoredDate(text);
    if (!moment) moment = ValueRules::parseDayFirst(text);
    if (!moment) return std::nullopt;
    // DateValue drops the time: '15/01/2024 10:30' is kept as 2024-01-15 00:00:00.
    return QVariant(ValueRules::storedDate(QDateTime(moment->date(), QTime(0, 0))));
}

std::optional<QVariant> foldedCall(const QString &function, const Token &argument) {
    return foldedCall(foldOf(function), argument.kind, argument.text);
}

// The system writes every row with its values inlined, so no two INSERTs read alike. With the
// values bound as parameters they share one prepared statement, and SQLite compiles the table's
// triggers once instead of at every row.
std::vector<QVariant> separateInsertValues(Tokens &t) {
    std::vector<QVariant> values;
    // nextSignificant looks after the position it is given, so a first token that is not blank has
    // to be taken directly.
    const size_t first = !t.empty() && t[0].kind == TokenKind::Space ? nextSignificant(t, 0) : 0;
    if (first == npos || first >= t.size() || !t[first].is("INSERT")) return values;
    const size_t start = findTopLevel(t, "VALUES", first);
    // An INSERT fed by a query has no VALUES; its tokens stay untouched and no values are
    // returned.
    if (start == npos) return values;
    // A query among the values may compare texts, which the rewrite must see as texts.
    for (size_t i = start + 1; i < t.size(); ++i)
        if (t[i].is("SELECT")) return values;
    // These markers carry no number and bind by position, so values must be pushed in the order
    // their markers appear.
    const Token marker{TokenKind::Symbol, QStringLiteral("?")};
    for (size_t i = start + 1; i < t.size(); ++i) {
        // CCur('1.234,56') and DateValue('15/01/2024') computed once here instead of at every row.
        if (t[i].kind == TokenKind::Word && i + 3 < t.size() && t[i + 1].isSymbol("(") &&
            t[i + 3].isSymbol(")")) {
            // Matches only a name, "(", one literal and ")" with no blanks between. When a call is
            // not folded, its literal is still bound alone: CCur('abc') becomes CCur(?).
            if (auto value = foldedCall(t[i].text, t[i + 2])) {
                values.push_back(std::move(*value));
                // The call's four tokens become one marker and three empty blanks, so VALUES (5,
                // CCur('1.234,56')) reads VALUES (?, ?) with 5 and 1234.56.
                t[i] = t[i + 1] = t[i + 3] = blank();
                t[i + 2] = marker;
                // Together with the loop's own step this goes past the closing parenthesis.
                i += 3;
                continue;
            }
        }
        if (t[i].kind != TokenKind::Text && t[i].kind != TokenKind::Number && t[i].kind != TokenKind::Date)
            continue;
        auto value = literalValue(t[i]);
        if (!value) continue;  // the rewrite reports the date
        values.push_back(std::move(*value));
        t[i] = marker;
    }
    return values;
}

QString tokensKey(const Tokens &t) {
    // Built on every statement: sized once and written in place.
    qsizetype length = 0;
    // One character for the kind goes before each text, so a word and a quoted name with the same
    // letters give different keys. This sum must match what the loop below writes, because the
    // buffer starts uninitialized.
    for (const Token &token : t) length += 1 + token.text.size();
    QString key(length, Qt::Uninitialized);
    QChar *out = key.data();
    for (const Token &token : t) {
        *out++ = QChar(char16_t(1 + int(token.kind)));
        out = std::copy(token.text.cbegin(), token.text.cend(), out);
    }
    return key;
}

Plan rewrite(const QString &jetSql) {
    return rewrite(tokenize(jetSql));
}

Plan rewrite(Tokens t) {
    Plan plan;
    rewriteWords(t);
    rewriteExternalTables(t, plan);
    rewriteTop(t);
    rewriteConcatenation(t);
    shapeStatement(t, plan);
    rewriteTextComparisons(t);
    plan.sql = join(t).trimmed();
    while (plan.sql.endsWith(';')) plan.sql.chop(1);
    return plan;
}

QString attachmentAlias(const QString &file) {
    // The path is trimmed and lower-cased first, so spellings that differ only in case share an
    // alias. Twelve hex digits after a fixed prefix make a name that needs no quotes.
    const QByteArray digest =
        QCryptographicHash::hash(file.trimmed().toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("jetfile_") + QString::fromLatin1(digest.left(12));
}

QString indexName(const QString &table, const QString &index) {
    // Index Codigo on table Clientes becomes Clientes_Codigo. Creating and dropping both go
    // through here, so the two must change together.
    return table + '_' + index;
}

}  // namespace platform::db::jet
