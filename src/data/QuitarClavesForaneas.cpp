/*
 * Removes foreign keys from a CREATE TABLE statement by cutting stretches out of its text, so what
 * remains keeps its own spacing, comments and letter case. The text is first split into words,
 * signs and quoted pieces that remember their offsets. One walk over these follows the parenthesis
 * depth and the start of the current definition, and notes what to cut. The removals wait until
 * the walk is over, because the offsets refer to the untouched text.
 */
#include "data/QuitarClavesForaneas.h"

#include <QStringList>
#include <vector>

namespace data {

namespace {

struct Token {
    qsizetype inicio;
    qsizetype fin;    // one past the end
    QString palabra;  // upper-case keyword or identifier; empty for punctuation and quoted text
    QChar signo;      // '(' ')' ',' or 0
};

// Expects i on the opening quote and returns the position after the closing one, or the end of the
// text when it is never closed. For 'a''b' at 0 the result is 6. A bracket has no doubled form, so
// the first ] closes it.
qsizetype finCitado(const QString &t, qsizetype i, QChar cierre) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == cierre) {
            if (cierre != ']' && i + 1 < t.size() && t[i + 1] == cierre) {
                ++i;  // doubled quote inside the text
                continue;
            }
            return i + 1;
        }
    }
    return t.size();
}

std::vector<Token> tokens(const QString &t) {
    std::vector<Token> lista;
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
            while (i < t.size() && t[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            const qsizetype f = t.indexOf(QStringLiteral("*/"), i + 2);
            i = f < 0 ? t.size() : f + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const qsizetype f = finCitado(t, i, c == '[' ? QChar(']') : c);
            // Quoted pieces carry no word, so a column named [references] is not taken for the
            // keyword.
            lista.push_back({i, f, QString(), QChar()});
            i = f;
        } else if (c == '(' || c == ')' || c == ',') {
            lista.push_back({i, i + 1, QString(), c});
            ++i;
        } else {
            qsizetype f = i + 1;
            while (f < t.size() && !t[f].isSpace() && !QStringLiteral("()',\"`[").contains(t[f])) ++f;
            lista.push_back({i, f, t.mid(i, f - i).toUpper(), QChar()});
            i = f;
        }
    }
    return lista;
}

// Where a column's REFERENCES clause ends: at the next constraint of the column or its end.
bool iniciaOtraRestriccion(const std::vector<Token> &tk, size_t i) {
    static const QStringList claves = {"CONSTRAINT", "PRIMARY", "UNIQUE",    "CHECK",
                                       "DEFAULT",    "COLLATE", "GENERATED", "AS"};
    // NOT counts only before NULL, which keeps NOT DEFERRABLE inside the clause, and a NULL after
    // SET belongs to ON DELETE SET NULL, so neither ends the cut early.
    const QString &p = tk[i].palabra;
    if (claves.contains(p)) return true;
    if (p == "NOT") return i + 1 < tk.size() && tk[i + 1].palabra == "NULL";
    if (p == "NULL") return i == 0 || tk[i - 1].palabra != "SET";
    return false;
}

}  // namespace

QString QuitarClavesForaneas(const QString &createTable) {
    const std::vector<Token> tk = tokens(createTable);
    std::vector<std::pair<qsizetype, qsizetype>> cortes;  // stretches of text to remove
    int profundidad = 0;
    size_t inicioDefinicion = 0;
    qsizetype comaAnterior = -1;
    for (size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].signo == '(') {
            if (++profundidad == 1) {
                inicioDefinicion = i + 1;
                comaAnterior = -1;
            }
            continue;
        }
        if (tk[i].signo == ')') {
            --profundidad;
            continue;
        }
        // Deeper tokens belong to a type or an expression: the comma of DECIMAL(10,2) sits at
        // depth 2 and must not start a new definition.
        if (profundidad != 1) continue;
        if (tk[i].signo == ',') {
            comaAnterior = tk[i].inicio;
            inicioDefinicion = i + 1;
            continue;
        }
        const bool alInicio = i == inicioDefinicion;
        const bool tablaForanea =
            alInicio && (tk[i].palabra == "FOREIGN" || (tk[i].palabra == "CONSTRAINT" && i + 2 < tk.size() &&
                                                        tk[i + 2].palabra == "FOREIGN"));
        if (tablaForanea) {
            size_t j = i;
            int p = 0;
            // p is the depth within this definition, so the comma in FOREIGN KEY (a, b) does not
            // end it.
            while (j < tk.size() && !(p == 0 && (tk[j].signo == ',' || tk[j].signo == ')'))) {
                if (tk[j].signo == '(') ++p;
                if (tk[j].signo == ')') --p;
                ++j;
            }
            // The whole definition goes, with the comma before it (or after it, when it is the first).
            if (comaAnterior >= 0) {
                cortes.push_back({comaAnterior, tk[j - 1].fin});
            } else {
                // Without a comma before it, the one after must go: (FOREIGN KEY (a) REFERENCES b,
                // a INT) becomes ( a INT). comaAnterior stays -1, so a foreign key that comes next
                // is treated as first too.
                const bool comaDespues = j < tk.size() && tk[j].signo == ',';
                cortes.push_back({tk[i].inicio, comaDespues ? tk[j].fin : tk[j - 1].fin});
                if (comaDespues) ++j;
                inicioDefinicion = j;
            }
            // The loop's ++i then lands on token j, so a closing parenthesis or comma left there
            // still updates the depth or the definition start.
            i = j - 1;
            continue;
        }
        if (tk[i].palabra == "REFERENCES") {
            size_t desde = i;
            if (i >= 2 && tk[i - 2].palabra == "CONSTRAINT") desde = i - 2;
            size_t j = i + 1;
            int p = 0;
            while (j < tk.size() &&
                   !(p == 0 && (tk[j].signo == ',' || tk[j].signo == ')' || iniciaOtraRestriccion(tk, j)))) {
                if (tk[j].signo == '(') ++p;
                if (tk[j].signo == ')') --p;
                ++j;
            }
            cortes.push_back({tk[desde].inicio, tk[j - 1].fin});
            i = j - 1;
        }
    }
    QString resultado = createTable;
    // Going from the last cut to the first keeps the earlier offsets valid.
    for (auto it = cortes.rbegin(); it != cortes.rend(); ++it)
        resultado.remove(it->first, it->second - it->first);
    return resultado;
}

}  // namespace data
