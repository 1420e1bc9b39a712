/*
 * Holds the rules of the typed field as functions whose results depend only on their arguments.
 * FiltrarCaracter judges a keystroke against the text so far, and TextoValido judges a whole text
 * character by character. NormalizarDecimal rewrites a decimal text with its configured decimals,
 * and SentenciaValidacion adds a condition on the typed code to the browse statement. LeerFecha
 * and EscribirFecha convert between the eight-character date of the box and the ten-character
 * value.
 */
#include "controls/InputBoxReglas.h"

#include "controls/BusquedaSql.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <QDate>
#include <QRegularExpression>

namespace InputBoxReglas {

namespace {

// Accepts ASCII digits only; QChar::isDigit would also let through digits of other scripts.
bool EsDigito(QChar c) {
    return c >= '0' && c <= '9';
}

// Ñ is tested apart because it lies outside A to Z; accented vowels such as Á are refused.
bool EsLetra(QChar c) {
    const QChar mayuscula = c.toUpper();
    return (mayuscula >= 'A' && mayuscula <= 'Z') || mayuscula == QChar(0x00D1);  // Ñ
}

// The null character, which tells the caller that the key inserts nothing.
const QChar Rechazado;

Tecleo FiltrarDecimal(QChar c, const QString &texto, int cursor, int decimales) {
    if (c == '.') c = ',';
    if (c == ',') return {(decimales == 0 || texto.contains(',')) ? Rechazado : c, {}};
    if (c == '-') {
        // The sign always goes in front; the key itself is never inserted.
        if (texto.contains('-')) return {Rechazado, {}};
        // Typing "-" on "12" drops the key and hands back "-12" as the whole new text.
        return {Rechazado, '-' + texto};
    }
    // A digit typed right before the sign is refused: with "-5" and the cursor at 0, a 3 would
    // give "3-5".
    if (EsDigito(c)) return {(cursor < texto.size() && texto[cursor] == '-') ? Rechazado : c, {}};
    return {Rechazado, {}};
}

}  // namespace

Tecleo FiltrarCaracter(int tipo, QChar c, const QString &texto, int cursor, int decimales) {
    // Enter and backspace arrive as characters too, so they pass before any type can refuse them.
    if (c == '\r' || c == '\b') return {c, {}};
    switch (tipo) {
        case TipoDigitos:
            return {EsDigito(c) ? c : Rechazado, {}};
        case TipoDecimal:
            return FiltrarDecimal(c, texto, cursor, decimales);
        case TipoLetras:
            return {(c == ' ' || EsLetra(c)) ? c : Rechazado, {}};
        case TipoPorcentajes:
            if (c == '.') c = ',';
            return {(c == '+' || c == ',' || EsDigito(c)) ? c : Rechazado, {}};
        default:
            return {c, {}};
    }
}

// An empty text is invalid for every type. The order of the characters is not looked at, so
// NormalizarDecimal makes its own numeric check.
bool TextoValido(int tipo, const QString &texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto) {
        bool permitido = true;
        switch (tipo) {
            case TipoDigitos:
                permitido = EsDigito(c);
                break;
            case TipoDecimal:
                permitido = EsDigito(c) || c == '-' || c == '.' || c == ',';
                break;
            case TipoLetras:
                permitido = EsLetra(c);
                break;
            case TipoPorcentajes:
                permitido = EsDigito(c) || c == '+';
                break;
            default:
                break;
        }
        if (!permitido) return false;
    }
    return true;
}

QString NormalizarDecimal(const QString &texto, int decimales) {
    const QString base = platform::IsNumeric(texto) ? texto : QStringLiteral("0");
    if (decimales == 0) return platform::CStr(platform::Val(base));
    static const QString mascaras[] = {"##00.0",    "##00.00",    "##00.000",
                                       "##00.0000", "##00.00000", "##00.000000"};
    // One decimal takes the first mask, six the last; any other nonzero count falls back to two
    // decimals.
    const QString mascara =
        (decimales >= 1 && decimales <= 6) ? mascaras[decimales - 1] : QStringLiteral("##00.00");
    return platform::Format(QVariant(base), mascara);
}

QString SentenciaValidacion(const QString &browseSql, const QString &returnField, const QString &texto,
                            bool returnFieldIsNumeric) {
    // Only a text matching this pattern goes into the statement unquoted, so loosening it changes
    // what can reach the SQL: "12.5" matches, "12,5" does not.
    static const QRegularExpression numeroSql(R"(^-?\d+(\.\d+)?$)");
    QString condicion = returnField + " = " + platform::db::SqlQuote::text(texto);
    if (returnFieldIsNumeric)
        // A text that is no number matches no numeric code: quoted, MySQL would read '12,5' as 12
        // and 'abc' as 0, and a code the user never typed would pass.
        condicion = numeroSql.match(texto).hasMatch() ? returnField + " = " + texto : QStringLiteral("1 = 0");
    return BusquedaSql::UnirCondicion(browseSql, condicion, Qt::CaseInsensitive);
}

// Day and month are copied unchecked, so the result still needs EsFechaValida. An unfilled box, or
// a year that is no number, gives an empty string.
QString LeerFecha(const QString &textoCaja) {
    if (textoCaja.isEmpty() || textoCaja == "__/__/__" || textoCaja == "  /  /  ") return {};
    bool esNumero = false;
    const int anio = textoCaja.right(2).trimmed().toInt(&esNumero);
    if (!esNumero || anio < 0) return {};
    // Two-digit years pivot at 30: "15/03/29" becomes 2029 and "15/03/30" becomes 1930.
    const int siglo = anio < 30 ? 2000 : 1900;
    return textoCaja.left(2) + '/' + textoCaja.mid(3, 2) + '/' + QString::number(siglo + anio);
}

QString EscribirFecha(const QString &valor) {
    // "15/03/2024" becomes "15/03/24". The century is dropped here and put back by LeerFecha's
    // pivot, so years 1930 to 2029 survive the round trip.
    if (valor.size() == 10 && EsFechaValida(valor)) return valor.left(6) + valor.right(2);
    return valor;
}

bool EsFechaValida(const QString &texto) {
    return QDate::fromString(texto, "dd/MM/yyyy").isValid();
}

}  // namespace InputBoxReglas
