#include "controls/CoincidenciaSql.h"

#include "platform/db/SqlQuote.h"

#include <QStringList>

namespace CoincidenciaSql {

namespace {

// MySQL compares by the column's collation, which folds accents ("cordoba" would find "Córdoba"):
// both sides are made utf8mb4 text compared by bytes.
QString Binario(const QString &funcion, const QString &expresion) {
    return funcion + "(CONVERT(" + expresion + " USING utf8mb4)) COLLATE utf8mb4_bin";
}

// The letters whose lower case is not their folded case (ς, ſ, µ ...): the grid folds, LIKE
// lowers, so for them alone the two tell texts apart.
const QString &LetrasQueNoSeBajanComoSePliegan() {
    static const QString letras = [] {
        QString todas;
        for (char16_t c = 1; c < 0xD800; ++c)
            if (QChar(c).toLower() != QChar(c).toCaseFolded()) todas += QChar(c);
        for (char32_t c = 0xE000; c <= 0xFFFF; ++c)
            if (QChar(c).toLower() != QChar(c).toCaseFolded()) todas += QChar(c);
        return todas;
    }();
    return letras;
}

// The letters beyond ASCII that `caso` turns into an ASCII letter.
template <typename Caso>
QString LetrasAAscii(Caso caso) {
    QString todas;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c)
        if (!QChar::isSurrogate(c) && caso(QChar(c)).unicode() < 0x80) todas += QChar(c);
    return todas;
}

// The letters beyond ASCII that fold to an ASCII letter (ſ, the Kelvin sign): SQLite's lower()
// leaves them as they are.
const QString &LetrasQueSePleganAAscii() {
    static const QString letras = LetrasAAscii([](QChar c) { return c.toCaseFolded(); });
    return letras;
}

// On the Jet file InStr compares as the grid does but is slow over a million rows; LIKE is quick
// and lets through every row InStr takes, except where a letter folds other than it lowers. Rows
// holding such a letter that folds like one typed are let through too (GLOB, exact and quick),
// and a text that holds such a letter itself is left to InStr alone.
QString AntesQueInStr(const QString &columna, const QString &texto) {
    const QString &raras = LetrasQueNoSeBajanComoSePliegan();
    QString patron = QStringLiteral("*");
    QStringList tambien;
    for (const QChar c : texto) {
        if (c.isSurrogate() || raras.contains(c)) return {};
        for (const QChar rara : raras)
            if (rara.toCaseFolded() == c.toCaseFolded() && !tambien.contains(rara))
                tambien << columna + " GLOB " +
                               platform::db::SqlQuote::text(QStringLiteral("*") + rara + '*');
        // Each of Jet's pattern signs taken as itself.
        if (QStringLiteral("*?#[%_").contains(c))
            patron += '[' + QString(c) + ']';
        else
            patron += c;
    }
    // A text of ASCII alone is looked for by SQLite's own lower() and GLOB, quicker still: only
    // ASCII letters and the few letters GLOB already lets through fold to an ASCII letter.
    QString ascii = QStringLiteral("*");
    QStringList aAscii;
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80) {
            ascii.clear();
            break;
        }
        ascii += QStringLiteral("*?[").contains(c) ? '[' + QString(c) + ']' : QString(c.toLower());
        for (const QChar letra : LetrasQueSePleganAAscii())
            if (letra.toCaseFolded() == c.toCaseFolded())
                aAscii << columna + " GLOB " +
                              platform::db::SqlQuote::text(QStringLiteral("*") + letra + '*');
    }
    if (!ascii.isEmpty())
        for (const QString &glob : aAscii)
            if (!tambien.contains(glob)) tambien << glob;
    tambien.prepend(ascii.isEmpty()
                        ? columna + " LIKE " + platform::db::SqlQuote::text(patron + '*')
                        : "lower(" + columna + ") GLOB " + platform::db::SqlQuote::text(ascii + '*'));
    return '(' + tambien.join(QStringLiteral(" OR ")) + ')';
}

}  // namespace

QString Contiene(platform::db::Dialect dialecto, const QString &columna, const QString &texto,
                 const QString &antes) {
    const QString valor = platform::db::SqlQuote::text(texto);
    if (dialecto == platform::db::Dialect::Jet) {
        // The quick look stops most rows before anything builds a lower-case copy of them.
        const QString exacta = "InStr(" + columna + ", " + valor + ") > 0";
        const QString antes = AntesQueInStr(columna, texto);
        return PuedeContener({columna}, texto) + " AND " +
               (antes.isEmpty() ? exacta : antes + " AND " + exacta);
    }
    QString condicion;
    for (const QString &funcion : {QStringLiteral("LOWER"), QStringLiteral("UPPER")}) {
        if (!condicion.isEmpty()) condicion += " OR ";
        condicion += "INSTR(" + Binario(funcion, columna) + ", " + Binario(funcion, valor) + ") > 0";
    }
    return antes.isEmpty() ? condicion : "(" + antes + " AND (" + condicion + "))";
}

QString PuedeContener(const QStringList &columnas, const QString &texto) {
    return "jet_may_contain(" + platform::db::SqlQuote::text(texto) + ", " +
           columnas.join(QStringLiteral(", ")) + ")";
}

QString Igual(const QString &columna, double numero) {
    // An exponent makes the literal a double on MySQL too, and 17 digits give back the very double.
    return columna + " = " + QString::number(numero, 'e', 16);
}

bool Comparable(int adoType) {
    namespace T = platform::db::AdoType;
    return adoType != T::Binary && adoType != T::LongVarBinary && adoType != 204;
}

}  // namespace CoincidenciaSql
