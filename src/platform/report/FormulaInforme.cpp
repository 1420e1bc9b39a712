/*
 * Parses a report formula into a tree of Nodo and evaluates that tree against one record at a
 * time. Lector does the parsing by recursive descent, one method for each level of precedence, and
 * resolves field names to column numbers as it goes. Evaluation therefore needs only a Fila whose
 * columns stand in the order the lookup used. A value with no Bool in it counts as not true, and
 * comparisons go through CompararValores.
 */
#include "platform/report/FormulaInforme.h"

#include "platform/report/ErroresInforme.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorState.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace platform::report {

// A node of the tree, owning its operands. Literal uses literal, Campo uses columna, Comparar uses
// operador with a and b, and No uses only a; the remaining kinds use a and b.
struct FormulaInforme::Nodo {
    enum class Tipo { Literal, Campo, Y, O, No, Comparar, Sumar, Restar };
    Tipo tipo = Tipo::Literal;
    QVariant literal;
    int columna = -1;
    QString operador;
    std::unique_ptr<Nodo> a, b;
};

namespace {

using Nodo = FormulaInforme::Nodo;

}  // namespace

bool EsNumero(const QVariant &v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::Long:
            return true;
        default:
            // The id of a custom type is given out at run time, so it cannot be a case label. Bool
            // is not a number here.
            return v.typeId() == qMetaTypeId<Currency>();
    }
}

namespace {

bool esNumero(const QVariant &v) {
    return EsNumero(v);
}

bool esFecha(const QVariant &v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Reads a date without its time of day. From a text only the first ten characters count, day
// before month: "05/03/2024 10:30" is 5 March 2024. A text in none of the forms gives no date.
std::optional<QDate> comoFecha(const QVariant &v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    for (const char *formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.left(10), QLatin1String(formato));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// Reads one formula from left to right, with m_p at the next unread character. From loosest to
// tightest the levels are o, y, no, comparacion, suma and operando; each calls the next one for
// its operands, and a parenthesis starts again at o.
class Lector {
public:
    Lector(const QString &texto, const FormulaInforme::BuscarCampo &buscar) : m_t(texto), m_buscar(buscar) {}

    std::unique_ptr<Nodo> formula() {
        auto n = o();
        saltarBlancos();
        // The levels stop at what they cannot use, so leftovers must be refused here: "1 = 1 2"
        // would otherwise pass as "1 = 1".
        if (m_p < m_t.size()) error(QStringLiteral("sobra el texto desde ") + m_t.mid(m_p, 20));
        return n;
    }

private:
    // Marked as never returning, which lets operando and literalTexto end on it without a value.
    [[noreturn]] void error(const QString &que) const {
        throw VbError(kErrorFormula, QStringLiteral("Error en la fórmula: ") + que);
    }

    void saltarBlancos() {
        while (m_p < m_t.size() && m_t[m_p].isSpace()) ++m_p;
    }

    // A word operator, whole, in any case.
    bool palabra(const char *p) {
        saltarBlancos();
        const QLatin1String w(p);
        if (m_t.mid(m_p, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype fin = m_p + w.size();
        // The next character must not continue the word, or a word such as "ORDEN" would be taken
        // for OR. The position moves past the word only on a match, so the caller can try
        // something else.
        if (fin < m_t.size() && (m_t[fin].isLetterOrNumber() || m_t[fin] == QLatin1Char('_'))) return false;
        m_p = fin;
        return true;
    }

    bool simbolo(const char *s) {
        saltarBlancos();
        if (!m_t.mid(m_p).startsWith(QLatin1String(s))) return false;
        m_p += qsizetype(qstrlen(s));
        return true;
    }

    static std::unique_ptr<Nodo> binario(Nodo::Tipo tipo, std::unique_ptr<Nodo> a, std::unique_ptr<Nodo> b,
                                         const QString &op = {}) {
        auto n = std::make_unique<Nodo>();
        n->tipo = tipo;
        n->a = std::move(a);
        n->b = std::move(b);
        n->operador = op;
        return n;
    }

    // Each operand is a whole AND chain, so "a OR b AND c" is read as "a OR (b AND c)".
    std::unique_ptr<Nodo> o() {
        auto n = y();
        while (palabra("OR")) n = binario(Nodo::Tipo::O, std::move(n), y());
        return n;
    }

    std::unique_ptr<Nodo> y() {
        auto n = no();
        while (palabra("AND")) n = binario(Nodo::Tipo::Y, std::move(n), no());
        return n;
    }

    std::unique_ptr<Nodo> no() {
        // NOT takes in the whole comparison after it: "NOT {T.A} = 1" denies the equality, not the
        // field. The call to itself allows NOT to be repeated.
        if (palabra("NOT")) return binario(Nodo::Tipo::No, no(), nullptr);
        return comparacion();
    }

    std::unique_ptr<Nodo> comparacion() {
        auto n = suma();
        // The two-character operators come first; with "<" ahead, "<=" would be cut after its
        // first sign. Only one comparison is read, so "1 < 2 < 3" is refused for its rest.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"})
            if (simbolo(op)) return binario(Nodo::Tipo::Comparar, std::move(n), suma(), QLatin1String(op));
        return n;
    }

    // Groups from the left, so 10 - 3 - 2 is (10 - 3) - 2, which gives 5.
    std::unique_ptr<Nodo> suma() {
        auto n = operando();
        for (;;) {
            if (simbolo("+"))
                n = binario(Nodo::Tipo::Sumar, std::move(n), operando());
            else if (simbolo("-"))
                n = binario(Nodo::Tipo::Restar, std::move(n), operando());
            else
                return n;
        }
    }

    std::unique_ptr<Nodo> operando() {
        saltarBlancos();
        if (m_p >= m_t.size()) error(QStringLiteral("falta un valor al final"));
        const QChar c = m_t[m_p];
        if (c == QLatin1Char('(')) {
            ++m_p;
            auto n = o();
            if (!simbolo(")")) error(QStringLiteral("falta \")\""));
            return n;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) return literalTexto(c);
        if (c == QLatin1Char('{')) return campo();
        if (c.isDigit() || c == QLatin1Char('.')) return numero();
        error(QStringLiteral("no se esperaba ") + m_t.mid(m_p, 20));
    }

    // A quote doubled inside the literal stands for one.
    std::unique_ptr<Nodo> literalTexto(QChar comilla) {
        QString valor;
        for (++m_p; m_p < m_t.size(); ++m_p) {
            if (m_t[m_p] != comilla) {
                valor += m_t[m_p];
                continue;
            }
            if (m_p + 1 < m_t.size() && m_t[m_p + 1] == comilla) {
                valor += comilla;
                ++m_p;
                continue;
            }
            ++m_p;
            auto n = std::make_unique<Nodo>();
            // The type stays at its default, Literal, here and in numero.
            n->literal = valor;
            return n;
        }
        error(QStringLiteral("texto sin cerrar"));
    }

    std::unique_ptr<Nodo> numero() {
        const qsizetype inicio = m_p;
        while (m_p < m_t.size() && (m_t[m_p].isDigit() || m_t[m_p] == QLatin1Char('.'))) ++m_p;
        bool ok = false;
        // Digits and points are gathered first and judged as a whole, so "1.2.3" is refused as one
        // bad number. The decimal mark is the point, whatever the system's language.
        const double v = m_t.mid(inicio, m_p - inicio).toDouble(&ok);
        if (!ok) error(QStringLiteral("número inválido ") + m_t.mid(inicio, m_p - inicio));
        auto n = std::make_unique<Nodo>();
        n->literal = v;
        return n;
    }

    std::unique_ptr<Nodo> campo() {
        const qsizetype fin = m_t.indexOf(QLatin1Char('}'), m_p);
        if (fin < 0) error(QStringLiteral("falta \"}\""));
        const QString nombre = m_t.mid(m_p + 1, fin - m_p - 1).trimmed();
        m_p = fin + 1;
        // The first point divides table from field; any later point stays in the field name.
        const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
        if (punto < 0) error(QStringLiteral("campo sin tabla {") + nombre + QLatin1Char('}'));
        auto n = std::make_unique<Nodo>();
        n->tipo = Nodo::Tipo::Campo;
        // Without a lookup function no field can be found, so a formula that names one is refused.
        n->columna = m_buscar ? m_buscar(nombre.left(punto), nombre.mid(punto + 1)) : -1;
        if (n->columna < 0) error(QStringLiteral("no existe el campo {") + nombre + QLatin1Char('}'));
        return n;
    }

    // Both members are references, so the text and the lookup must outlive the reader; the
    // constructor of FormulaInforme passes its own m_texto.
    const QString &m_t;
    const FormulaInforme::BuscarCampo &m_buscar;
    qsizetype m_p = 0;
};

// Only a Bool that is true counts; the number 1 or the text "true" does not.
bool verdadero(const QVariant &v) {
    return v.typeId() == QMetaType::Bool && v.toBool();
}

// Null on either side gives Null. Two numbers are worked out as doubles, money included; otherwise
// "+" joins texts, so 'A' + 5 gives "A5", and "-" gives Null.
QVariant aritmetica(const QVariant &a, const QVariant &b, bool suma) {
    if (a.isNull() || b.isNull()) return {};
    if (esNumero(a) && esNumero(b)) return suma ? a.toDouble() + b.toDouble() : a.toDouble() - b.toDouble();
    if (suma) return a.toString() + b.toString();
    return {};
}

bool comparar(const QString &op, int c) {
    if (op == QLatin1String("=")) return c == 0;
    if (op == QLatin1String("<>")) return c != 0;
    if (op == QLatin1String("<")) return c < 0;
    if (op == QLatin1String(">")) return c > 0;
    if (op == QLatin1String("<=")) return c <= 0;
    // Only ">=" is left, since comparacion creates no other operators.
    return c >= 0;
}

QVariant evaluar(const Nodo &n, const FormulaInforme::Fila &fila) {
    switch (n.tipo) {
        case Nodo::Tipo::Literal:
            return n.literal;
        case Nodo::Tipo::Campo:
            // A row shorter than the column number gives Null for the field.
            return std::size_t(n.columna) < fila.size() ? fila[std::size_t(n.columna)] : QVariant();
        case Nodo::Tipo::Y:
            return verdadero(evaluar(*n.a, fila)) && verdadero(evaluar(*n.b, fila));
        case Nodo::Tipo::O:
            return verdadero(evaluar(*n.a, fila)) || verdadero(evaluar(*n.b, fila));
        case Nodo::Tipo::No:
            return !verdadero(evaluar(*n.a, fila));
        case Nodo::Tipo::Comparar: {
            const QVariant a = evaluar(*n.a, fila), b = evaluar(*n.b, fila);
            // With a Null on either side every comparison is false, "<>" included; a NOT around it
            // therefore gives true.
            if (a.isNull() || b.isNull()) return false;
            return comparar(n.operador, CompararValores(a, b));
        }
        case Nodo::Tipo::Sumar:
        case Nodo::Tipo::Restar:
            return aritmetica(evaluar(*n.a, fila), evaluar(*n.b, fila), n.tipo == Nodo::Tipo::Sumar);
    }
    return {};
}

}  // namespace

int CompararValores(const QVariant &a, const QVariant &b) {
    // A value counts 1 and Null counts 0: Null against a value gives 0 - 1 = -1, and two Nulls are
    // equal.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    if (esNumero(a) && esNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One real date is enough for the other side to be read as one; two texts are compared as
    // texts even if both look like dates. When a side cannot be read, the comparison falls through
    // to text.
    if (esFecha(a) || esFecha(b)) {
        const auto x = comoFecha(a), y = comoFecha(b);
        if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    // The size of this result means nothing, only its sign, so callers must not test for 1 or -1.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// A blank text leaves no tree, which makes the formula empty. A text that does not parse throws
// from here, so no half-read formula comes into being.
FormulaInforme::FormulaInforme(const QString &texto, const BuscarCampo &buscar) : m_texto(texto) {
    if (texto.trimmed().isEmpty()) return;
    m_raiz = Lector(m_texto, buscar).formula();
}

// The destructor and moves are defined here because unique_ptr needs the complete Nodo, which the
// header only declares.
FormulaInforme::~FormulaInforme() = default;
FormulaInforme::FormulaInforme(FormulaInforme &&) noexcept = default;
FormulaInforme &FormulaInforme::operator=(FormulaInforme &&) noexcept = default;

QVariant FormulaInforme::valor(const Fila &fila) const {
    return m_raiz ? evaluar(*m_raiz, fila) : QVariant();
}

bool FormulaInforme::selecciona(const Fila &fila) const {
    return !m_raiz || verdadero(evaluar(*m_raiz, fila));
}

}  // namespace platform::report
