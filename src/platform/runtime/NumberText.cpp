/*
 * Reads numbers from text in two ways that share the helpers for radix prefixes, signs and
 * exponents. The helpers take a position and move it only past what they accept, so a refusal
 * leaves the reader where it was. The regional reader demands that the position reach the end of
 * the text; the other stops at the first character that does not fit. Both collect decimal digits
 * as strings and hand them to DecimalNumber, with the exponent applied as a shift.
 */
#include "platform/runtime/NumberText.h"

#include <QString>
#include <cmath>

#include "platform/runtime/RuntimeErrors.h"

namespace platform::NumberText {

namespace {

constexpr int MaxExponent = 400;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int digitValue(QChar c, int base) {
    int v = -1;
    if (isDigit(c))
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    // A digit too large for the base ends the number: "&18" reads as octal 1 with the "8" left
    // over.
    return v < base ? v : -1;
}

// "&H1F", "&O17" (or "&17"): VB reads up to four digits' worth as a 16-bit value and longer ones
// as 32-bit, both signed, so "&HFFFF" is -1. `pos` is at the "&"; on return it is after the digits.
std::optional<long long> readRadixNumber(QStringView text, qsizetype &pos) {
    if (pos >= text.size() || text[pos] != u'&') return std::nullopt;
    qsizetype p = pos + 1;
    int base = 8;
    if (p < text.size() && (text[p] == u'H' || text[p] == u'h')) {
        base = 16;
        ++p;
    } else if (p < text.size() && (text[p] == u'O' || text[p] == u'o')) {
        ++p;
    }
    unsigned long long value = 0;
    const qsizetype start = p;
    for (int d; p < text.size() && (d = digitValue(text[p], base)) >= 0; ++p) {
        value = value * base + unsigned(d);
        // Checked at each digit, so the 64-bit accumulator cannot wrap however long the text is.
        if (value > 0xFFFFFFFFULL) return std::nullopt;
    }
    if (p == start) return std::nullopt;
    pos = p;
    // Hexadecimal goes by digit count, so "&HFFFF" is -1 but "&H0FFFF" is 65535; octal goes by
    // value, so "&177777" is -1 whatever zeros lead it.
    if (value <= 0xFFFF && (base == 16 ? p - start <= 4 : value <= 0177777))
        return static_cast<long long>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

void skipBlanks(QStringView text, qsizetype &pos) {
    while (pos < text.size() && text[pos].isSpace()) ++pos;
}

bool readSign(QStringView text, qsizetype &pos, bool &seen, bool &negative) {
    // `seen` is shared by the calls of one reading, so a second sign is left in place and the text
    // is refused: "-5-" is no number.
    if (seen || pos >= text.size() || (text[pos] != u'-' && text[pos] != u'+')) return false;
    seen = true;
    negative = text[pos] == u'-';
    ++pos;
    return true;
}

// An exponent after the digits; false when "E" is there without digits.
bool readExponent(QStringView text, qsizetype &pos, int &exponent) {
    exponent = 0;
    if (pos >= text.size() || (text[pos] != u'e' && text[pos] != u'E')) return true;
    qsizetype p = pos + 1;
    bool negative = false;
    if (p < text.size() && (text[p] == u'-' || text[p] == u'+')) negative = text[p++] == u'-';
    const qsizetype start = p;
    long value = 0;
    // Digits past the cap are consumed but no longer counted, so the value stays at 4009 or less
    // and cannot overflow.
    for (; p < text.size() && isDigit(text[p]); ++p)
        if (value <= MaxExponent) value = value * 10 + (text[p].unicode() - u'0');
    if (p == start) return false;
    exponent = int(negative ? -value : value);
    pos = p;
    return true;
}

}  // namespace

std::optional<DecimalNumber> readRegional(QStringView text) {
    qsizetype pos = 0;
    bool signSeen = false, negative = false;
    skipBlanks(text, pos);
    if (readSign(text, pos, signSeen, negative)) skipBlanks(text, pos);
    if (pos < text.size() && text[pos] == u'$') {
        ++pos;
        skipBlanks(text, pos);
        if (readSign(text, pos, signSeen, negative)) skipBlanks(text, pos);
    }
    std::optional<DecimalNumber> number;
    if (auto radix = readRadixNumber(text, pos)) {
        number = DecimalNumber::fromInteger(*radix);
    } else {
        std::string integer, fraction;
        // Points are skipped only after a digit: "1.234,5" collects "1234", while ".5" stops at
        // once and is refused.
        for (; pos < text.size(); ++pos) {
            if (isDigit(text[pos]))
                integer += char(text[pos].unicode());
            else if (text[pos] != u'.' || integer.empty())
                break;
        }
        if (pos < text.size() && text[pos] == u',')
            for (++pos; pos < text.size() && isDigit(text[pos]); ++pos) fraction += char(text[pos].unicode());
        int exponent = 0;
        if ((integer.empty() && fraction.empty()) || !readExponent(text, pos, exponent)) return std::nullopt;
        if (exponent > MaxExponent || exponent < -MaxExponent) return std::nullopt;
        // Built without a sign, since one may still follow the digits, as in "12-".
        number = DecimalNumber::fromDigits(false, integer, fraction).shifted(exponent);
    }
    skipBlanks(text, pos);
    if (readSign(text, pos, signSeen, negative)) skipBlanks(text, pos);
    if (pos != text.size()) return std::nullopt;
    return negative ? number->negated() : number;
}

double val(QStringView text) {
    QString compact;
    compact.reserve(text.size());
    // Blanks go first, so "1 234.5 kg" reads as 1234.5.
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') compact += c;
    qsizetype pos = 0;
    // Tried before the sign, so "-&H10" finds no digits and gives 0.
    if (auto radix = readRadixNumber(compact, pos)) return double(*radix);
    bool negative = false;
    if (pos < compact.size() && (compact[pos] == u'-' || compact[pos] == u'+'))
        negative = compact[pos++] == u'-';
    std::string integer, fraction;
    for (; pos < compact.size() && isDigit(compact[pos]); ++pos) integer += char(compact[pos].unicode());
    if (pos < compact.size() && compact[pos] == u'.')
        for (++pos; pos < compact.size() && isDigit(compact[pos]); ++pos)
            fraction += char(compact[pos].unicode());
    if (integer.empty() && fraction.empty()) return 0;
    // Val also takes "D" as the exponent letter.
    if (pos < compact.size() && (compact[pos] == u'd' || compact[pos] == u'D')) compact[pos] = u'E';
    int exponent = 0;
    // "5E" counts as 5 here, where the regional reader refuses it.
    if (!readExponent(compact, pos, exponent)) exponent = 0;
    const double value = DecimalNumber::fromDigits(negative, integer, fraction).shifted(exponent).toDouble();
    // The exponent is not held to MaxExponent on this path, so a number too large is caught here,
    // as a result that is not finite.
    if (!std::isfinite(value)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return value;
}

}  // namespace platform::NumberText
