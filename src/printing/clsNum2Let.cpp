/*
 * Spells an amount as Spanish words for a voucher. setNumero stores the amount, and ALetra makes
 * it positive, rounds it to cents and splits off the whole part. palabras cuts that whole part
 * into groups of six digits, palabrasHastaMillon cuts a group into thousands and rest, and
 * palabrasHastaMil words three digits at a time. All of them append to one shared list, so the
 * order of the calls is the order of the words.
 */
#include "printing/clsNum2Let.h"

#include "platform/runtime/Conversions.h"

#include <QStringList>
#include <array>
#include <cstdint>

namespace {

const std::array<const char *, 10> kUnidades = {"",      "un",   "dos",   "tres", "cuatro",
                                                "cinco", "seis", "siete", "ocho", "nueve"};
const std::array<const char *, 10> kDecenas = {"",          "diez",    "veinte",  "treinta", "cuarenta",
                                               "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const std::array<const char *, 10> kCentenas = {
    "",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};
const std::array<const char *, 6> kOnceAQuince = {"diez", "once", "doce", "trece", "catorce", "quince"};

// 1 to 999; the unit 1 is always "un", as before a currency word.
void palabrasHastaMil(int n, QStringList &w) {
    const int centena = n / 100, resto = n % 100;
    // An exact hundred is "cien", but 101 goes on to "ciento" and "un".
    if (centena == 1 && resto == 0) {
        w << QStringLiteral("cien");
        return;
    }
    if (centena > 0) w << QLatin1String(kCentenas[centena]);
    const int decena = resto / 10, unidad = resto % 10;
    // 10 to 15 have words of their own, 16 to 19 join "dieci" and 21 to 29 join "veinti". 20 falls
    // to the last branch, as does 35: "treinta", "y", "cinco".
    if (decena == 1 && unidad <= 5)
        w << QLatin1String(kOnceAQuince[unidad]);
    else if (decena == 1)
        w << QStringLiteral("dieci") + QLatin1String(kUnidades[unidad]);
    else if (decena == 2 && unidad > 0)
        w << QStringLiteral("veinti") + QLatin1String(kUnidades[unidad]);
    else {
        if (decena > 0) w << QLatin1String(kDecenas[decena]);
        if (decena > 0 && unidad > 0) w << QStringLiteral("y");
        if (unidad > 0) w << QLatin1String(kUnidades[unidad]);
    }
}

// 1 to 999.999: a thousand alone reads "mil", never "un mil".
void palabrasHastaMillon(std::int64_t n, QStringList &w) {
    const int miles = static_cast<int>(n / 1000), resto = static_cast<int>(n % 1000);
    if (miles > 1) palabrasHastaMil(miles, w);
    if (miles > 0) w << QStringLiteral("mil");
    if (resto > 0) palabrasHastaMil(resto, w);
}

// Millions and billions go by groups of six digits (long scale): 10^9 reads "mil millones".
QString palabras(std::int64_t n) {
    QStringList w;
    const std::int64_t kMillon = 1000000;
    // The division runs before the remainder: 1234567890 gives billones 0, millones 1234 and resto
    // 567890.
    const std::int64_t billones = n / (kMillon * kMillon), millones = n / kMillon % kMillon,
                       resto = n % kMillon;
    // A group of 0 adds no word, not even its scale; a group of 1 takes the singular, "un millón".
    const auto escala = [&](std::int64_t grupo, const char *singular, const char *plural) {
        if (grupo == 0) return;
        palabrasHastaMillon(grupo, w);
        w << QString::fromUtf8(grupo == 1 ? singular : plural);
    };
    escala(billones, "billón", "billones");
    escala(millones, "millón", "millones");
    if (resto > 0) palabrasHastaMillon(resto, w);
    return w.join(QLatin1Char(' '));
}

}  // namespace

void clsNum2Let::setNumero(const QVariant &valor) {
    if (platform::IsNumeric(valor)) m_numero = platform::CCur(valor);
}

QString clsNum2Let::ALetra() {
    // A negative amount would fail the "> 0" tests below and lose its words.
    if (m_numero.raw() < 0) m_numero = -m_numero;
    // raw() counts ten-thousandths: 1200.50 is 12005000, so 120050 cents, so 1200 and 50.
    const std::int64_t centavosTotales = platform::Round(m_numero, 2).raw() / 100;
    const std::int64_t entero = centavosTotales / 100, centavos = centavosTotales % 100;
    QString w = palabras(entero);
    // A whole part of 0 gives no words, and w[0] needs a first character.
    if (!w.isEmpty()) {
        w[0] = w[0].toUpper();
        w += QLatin1Char(' ');
    }
    return w + m_moneda.toLower() + QStringLiteral(" con ") +
           (centavos == 0 ? QStringLiteral("00") : QString::number(centavos)) + QStringLiteral("/100");
}
