/*
 * Reads number texts into a sign and two strings of digits, and writes them back by working on
 * those digits, with no floating point involved. Leer and LeerComoVal produce the Decimal that
 * Formatear rounds to a fixed width and Simple writes in its shortest form. Both writers drop the
 * sign of a zero.
 */
#include "controls/NumeroRegional.h"

#include <QRegularExpression>

namespace controls::NumeroRegional {

namespace {

// Captures sign, integer digits and decimals. Points may stand anywhere after the first digit, so
// "1.5" reads as 15.
const QRegularExpression &PatronRegional() {
    static const QRegularExpression patron(R"(^\s*([+-]?)\s*(\d[\d.]*)?(?:,(\d*))?\s*$)");
    return patron;
}

// Keeps the last digit, so "000" gives "0", as does an empty string.
QString SinCerosIniciales(const QString &digitos) {
    int i = 0;
    while (i < digitos.size() - 1 && digitos[i] == '0') ++i;
    return digitos.isEmpty() ? QStringLiteral("0") : digitos.mid(i);
}

bool EsCero(const Decimal &n) {
    for (QChar c : n.enteros + n.decimales)
        if (c != '0') return false;
    return true;
}

// Adds one unit to the last digit of a string of digits; may grow by one digit.
QString SumarUno(QString digitos) {
    // A 9 turns to 0 and carries left: "199" becomes "200", and "99" leaves the loop as "00" to
    // become "100".
    for (int i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] == '9') {
            digitos[i] = '0';
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
    }
    return '1' + digitos;
}

}  // namespace

bool EsNumero(const QString &texto) {
    auto m = PatronRegional().match(texto);
    // Both digit groups are optional in the pattern, so a blank text or a lone "," matches; one
    // group must hold digits.
    return m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(3).isEmpty());
}

Decimal Leer(const QString &texto) {
    Decimal n;
    auto m = PatronRegional().match(texto);
    if (!m.hasMatch() || !EsNumero(texto)) {
        n.enteros = "0";
        return n;
    }
    n.negativo = m.captured(1) == "-";
    n.enteros = SinCerosIniciales(m.captured(2).remove('.'));
    n.decimales = m.captured(3);
    return n;
}

Decimal LeerComoVal(const QString &texto) {
    // Every part is optional and the end is not anchored, so it matches any text: "12,5" gives 12
    // and "abc" gives 0.
    static const QRegularExpression patron(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?)");
    auto m = patron.match(texto);
    Decimal n;
    n.negativo = m.captured(1) == "-";
    n.enteros = SinCerosIniciales(m.captured(2));
    n.decimales = m.captured(3);
    return n;
}

QString Formatear(const Decimal &numero, int minEnteros, int cantDecimales) {
    // Pads or cuts the decimals to the exact count, so integers and decimals round as one string.
    QString digitos = numero.enteros + numero.decimales.leftJustified(cantDecimales, '0', true);
    const bool redondearArriba =
        numero.decimales.size() > cantDecimales && numero.decimales[cantDecimales] >= '5';
    if (redondearArriba) digitos = SumarUno(digitos);
    // Counted after rounding, which may add a digit: 99,995 with two decimals goes from "9999" to
    // "10000", split as "100" and "00".
    const int cantEnteros = digitos.size() - cantDecimales;
    QString enteros = SinCerosIniciales(digitos.left(cantEnteros)).rightJustified(minEnteros, '0');
    Decimal redondeado{numero.negativo, enteros, digitos.mid(cantEnteros)};
    QString texto = enteros;
    if (cantDecimales > 0) texto += ',' + redondeado.decimales;
    // The sign is judged on the rounded value: -0,004 with two decimals gives "0,00".
    return (numero.negativo && !EsCero(redondeado)) ? '-' + texto : texto;
}

// "007" with decimals "500" gives "7,5"; decimals that are all zeros take the comma away with
// them.
QString Simple(const Decimal &numero) {
    QString decimales = numero.decimales;
    while (decimales.endsWith('0')) decimales.chop(1);
    QString texto = SinCerosIniciales(numero.enteros);
    if (!decimales.isEmpty()) texto += ',' + decimales;
    const bool cero = !texto.contains(QRegularExpression("[1-9]"));
    return (numero.negativo && !cero) ? '-' + texto : texto;
}

}  // namespace controls::NumeroRegional
