/*
 * Converts variants between the language's basic types, raising its runtime errors where a value
 * does not fit. variantKind() sorts the many Qt types into a few kinds, and most conversions
 * branch on that kind. Numbers that have no shortcut pass through toDecimalNumber(), so text,
 * dates, currency and booleans follow one set of rules whatever the target. Whole-number results
 * are rounded first and checked against their range afterwards.
 */
#include "platform/runtime/Conversions.h"

#include <cmath>
#include <limits>

#include "platform/runtime/DateValues.h"
#include "platform/runtime/DoubleRounding.h"
#include "platform/runtime/NullValue.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/RuntimeErrors.h"

namespace platform {

namespace {

// Shared by CBool and CStr, so a boolean written as text reads back as the same value.
const QString TrueText = QStringLiteral("Verdadero");
const QString FalseText = QStringLiteral("Falso");

[[noreturn]] void mismatch() {
    RuntimeErrors::raise(RuntimeErrors::TypeMismatch);
}

void requireNotNull(const QVariant &value) {
    if (variantKind(value) == VariantKind::Null) RuntimeErrors::raise(RuntimeErrors::InvalidUseOfNull);
}

QDateTime dateOf(const QVariant &value) {
    switch (value.typeId()) {
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            // A time alone is placed on the epoch day, the mark by which CStr later knows to show
            // no date.
            return QDateTime(DateValues::epoch(), value.toTime());
        default:
            return value.toDateTime();
    }
}

// Digits of a double as VB shows them: `significant` digits, E notation from 1E+15 or below 1E-4.
QString numberText(double value, int significant) {
    if (!std::isfinite(value)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    // Rounded before the notation is chosen, since rounding can add a digit: 999999999999999,9 at
    // 15 digits becomes 1E+15.
    const DecimalNumber d = DecimalNumber::fromDouble(value).roundedToSignificant(significant);
    const int magnitude = d.magnitude();
    if (d.isZero() || (magnitude < significant && magnitude >= -4))
        return QString::fromStdString(d.plainText(','));
    std::string digits = d.integerDigits() + d.fractionDigits();
    // Only the digits that count remain: 0,0000125 leaves "125" and ends as "1,25E-05". Zero was
    // returned above, so there is always a digit to find.
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    QString text = d.negative() ? QStringLiteral("-") : QString();
    text += QString::fromStdString(digits.substr(0, 1));
    if (digits.size() > 1) text += ',' + QString::fromStdString(digits.substr(1));
    const int exponent = std::abs(magnitude);
    // The exponent has at least two digits.
    text += QLatin1String(magnitude < 0 ? "E-" : "E+") + QString::number(exponent).rightJustified(2, '0');
    return text;
}

// The T a variant of that type holds, read in place: QVariant's own conversions go through the type
// registry at every call. The caller has checked the type and that it is not Null.
template <typename T>
T held(const QVariant &value) {
    return *static_cast<const T *>(value.constData());
}

// Whole numbers and doubles below 1e10 are rounded without building their digits.
std::optional<long long> quickWholeNumber(const QVariant &value) {
    // A typed null still reports its type, so it has to be ruled out before held() reads the
    // storage.
    if (isNullValue(value)) return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::Int:
            return held<int>(value);
        case QMetaType::LongLong:
            return held<qlonglong>(value);
        case QMetaType::Double:
            return scaledFromDouble(held<double>(value), 0);
        default:
            return std::nullopt;
    }
}

long long wholeNumber(const QVariant &value, long long lowest, long long highest) {
    auto whole = quickWholeNumber(value);
    // The slow path goes through decimal digits and rounds halves to the even neighbour: the text
    // "2,5" gives 2 and "3,5" gives 4.
    if (!whole) whole = toDecimalNumber(value).rounded(0, Rounding::HalfEven).toScaled(0);
    // The range applies to the rounded number: for CInt the text "32767,4" is accepted as 32767,
    // while "32767,5" becomes 32768 and overflows. No value at all means it did not even fit 64
    // bits.
    if (!whole || *whole < lowest || *whole > highest) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return *whole;
}

}  // namespace

VariantKind variantKind(const QVariant &value) {
    // Comes before the type, so a null that carries a type counts as Null and not as that type.
    if (isNullValue(value)) return VariantKind::Null;
    switch (value.typeId()) {
        case QMetaType::Bool:
            return VariantKind::Boolean;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return VariantKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return VariantKind::Double;
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            return VariantKind::Date;
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::QChar:
            return VariantKind::Text;
        default:
            // Currency is a registered type whose id is no compile-time constant, so it cannot be
            // a case label.
            return value.metaType() == QMetaType::fromType<Currency>() ? VariantKind::Currency
                                                                       : VariantKind::Other;
    }
}

DecimalNumber toDecimalNumber(const QVariant &value) {
    switch (variantKind(value)) {
        case VariantKind::Null:
            RuntimeErrors::raise(RuntimeErrors::InvalidUseOfNull);
        case VariantKind::Boolean:
            // True counts as -1, not 1.
            return DecimalNumber::fromInteger(value.toBool() ? -1 : 0);
        case VariantKind::Integer:
            // An unsigned value above the signed maximum would turn negative in toLongLong(), so
            // it is refused first.
            if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
                const auto u = value.toULongLong();
                if (u > std::uint64_t(std::numeric_limits<long long>::max()))
                    RuntimeErrors::raise(RuntimeErrors::Overflow);
            }
            return DecimalNumber::fromInteger(value.toLongLong());
        case VariantKind::Double: {
            const double d = value.toDouble();
            // Infinity and NaN have no decimal digits to build from.
            if (!std::isfinite(d)) RuntimeErrors::raise(RuntimeErrors::Overflow);
            return DecimalNumber::fromDouble(d);
        }
        case VariantKind::Currency:
            return value.value<Currency>().toDecimal();
        case VariantKind::Date:
            // A date counts as its serial number, with the time of day as part of it.
            return DecimalNumber::fromDouble(DateValues::toSerial(dateOf(value)));
        case VariantKind::Text:
            if (auto number = NumberText::readRegional(value.toString())) return *number;
            mismatch();
        case VariantKind::Other:
            break;
    }
    mismatch();
}

double Val(const QString &text) {
    return NumberText::val(text);
}

// Doubles and integers are converted directly; the other kinds take the decimal path and its
// errors for Null and unreadable text.
double CDbl(const QVariant &value) {
    const VariantKind kind = variantKind(value);
    if (value.typeId() == QMetaType::Double && kind == VariantKind::Double) return held<double>(value);
    if (kind == VariantKind::Double || kind == VariantKind::Integer) return value.toDouble();
    const double d = toDecimalNumber(value).toDouble();
    if (!std::isfinite(d)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return d;
}

float CSng(const QVariant &value) {
    const double d = CDbl(value);
    // Checked before narrowing, because converting a double outside float's range is undefined.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        RuntimeErrors::raise(RuntimeErrors::Overflow);
    return float(d);
}

Currency CCur(const QVariant &value) {
    return Currency::fromVariant(value);
}

// The cast loses nothing, as wholeNumber() has already raised an overflow for anything outside
// these limits.
std::int32_t CLng(const QVariant &value) {
    return std::int32_t(wholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()));
}

std::int16_t CInt(const QVariant &value) {
    return std::int16_t(wholeNumber(value, std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int16_t>::max()));
}

// The words for true and false are tried first, in Spanish or English and in any case. Other text
// must be a number: "0" is false, "-3" is true and "abc" is a type mismatch.
bool CBool(const QVariant &value) {
    if (variantKind(value) == VariantKind::Text) {
        const QString text = value.toString().trimmed();
        if (text.compare(TrueText, Qt::CaseInsensitive) == 0 ||
            text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(FalseText, Qt::CaseInsensitive) == 0 ||
            text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return !toDecimalNumber(value).isZero();
}

QString CStr(Currency value) {
    return value.toString();
}

QString CStr(const QVariant &value) {
    switch (variantKind(value)) {
        case VariantKind::Null:
            RuntimeErrors::raise(RuntimeErrors::InvalidUseOfNull);
        case VariantKind::Boolean:
            return value.toBool() ? TrueText : FalseText;
        case VariantKind::Integer:
            // A whole number's digits need no decimal arithmetic; one past what a signed one holds
            // is refused there.
            if (value.typeId() == QMetaType::Int) return QString::number(held<int>(value));
            if (value.typeId() == QMetaType::LongLong) return QString::number(held<qlonglong>(value));
            if (value.typeId() != QMetaType::ULongLong && value.typeId() != QMetaType::ULong)
                return QString::number(value.toLongLong());
            return QString::fromStdString(toDecimalNumber(value).plainText(','));
        case VariantKind::Double:
            // A float holds about 7 reliable digits; shown with 15, the float nearest 0,1 would
            // read 0,100000001490116.
            return value.typeId() == QMetaType::Float ? numberText(value.toFloat(), 7)
                                                      : numberText(value.toDouble(), 15);
        case VariantKind::Currency:
            return value.value<Currency>().toString();
        case VariantKind::Date: {
            const QDateTime d = dateOf(value);
            // An invalid time is treated as midnight, so such a value shows its date alone.
            const bool midnight = !d.time().isValid() || d.time() == QTime(0, 0);
            // On the epoch day only the time is shown, unless it is midnight, which would leave
            // nothing to tell and so shows the date.
            if (d.date() == DateValues::epoch() && !midnight)
                return d.time().toString(QStringLiteral("HH:mm:ss"));
            const QString date = d.date().toString(QStringLiteral("dd/MM/yyyy"));
            return midnight ? date : date + u' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
        }
        case VariantKind::Text:
            return value.toString();
        case VariantKind::Other:
            break;
    }
    mismatch();
}

QDateTime CDate(const QVariant &value) {
    // Needed ahead of the switch, whose default would report Null as a type mismatch.
    requireNotNull(value);
    switch (variantKind(value)) {
        case VariantKind::Date:
            return dateOf(value);
        case VariantKind::Text:
            if (auto date = DateValues::parse(value.toString())) return *date;
            mismatch();
        case VariantKind::Boolean:
        case VariantKind::Integer:
        case VariantKind::Double:
        case VariantKind::Currency:
            // Numbers are read as date serials, the reverse of what toDecimalNumber() does with a
            // date; True therefore stands for serial -1.
            return DateValues::fromSerial(toDecimalNumber(value).toDouble());
        default:
            mismatch();
    }
}

QDateTime DateValue(const QVariant &value) {
    return QDateTime(CDate(value).date(), QTime(0, 0));
}

// Keeps the time and puts it on the epoch day, so CStr shows the result without a date unless it
// is midnight.
QDateTime TimeValue(const QVariant &value) {
    return QDateTime(DateValues::epoch(), CDate(value).time());
}

// Text is tested with the same reader toDecimalNumber() uses, so both accept the same texts. A
// date answers false although it can be converted to a number.
bool IsNumeric(const QVariant &value) {
    switch (variantKind(value)) {
        case VariantKind::Boolean:
        case VariantKind::Integer:
        case VariantKind::Double:
        case VariantKind::Currency:
            return true;
        case VariantKind::Text:
            return NumberText::readRegional(value.toString()).has_value();
        default:
            return false;
    }
}

// Numbers answer false here even though CDate accepts them as serials.
bool IsDate(const QVariant &value) {
    switch (variantKind(value)) {
        case VariantKind::Date:
            return true;
        case VariantKind::Text:
            return DateValues::parse(value.toString()).has_value();
        default:
            return false;
    }
}

// Rounds towards minus infinity, so -2.5 gives -3, where Fix drops the fraction and gives -2.
double Int(double value) {
    return std::floor(value);
}
double Fix(double value) {
    return std::trunc(value);
}

Currency Int(Currency value) {
    const auto rest = value.raw() % Currency::Scale;
    // The remainder takes the sign of the value, so a negative one is lifted by one unit to make
    // the subtraction go down: for -2.5 the rest of -0.5 becomes 0.5, and the result is -3.
    return value - Currency::fromRaw(rest < 0 ? rest + Currency::Scale : rest);
}

// Taking off the signed remainder moves towards zero on both sides: -2.5 less -0.5 is -2.
Currency Fix(Currency value) {
    return Currency::fromRaw(value.raw() - value.raw() % Currency::Scale);
}

// Halves go to the even neighbour, so 2.5 to no decimals is 2 and 3.5 is 4. A negative number of
// decimals is an invalid call and does not round to tens.
double Round(double value, int decimals) {
    if (decimals < 0) RuntimeErrors::raise(RuntimeErrors::InvalidCall);
    return roundHalfEven(value, decimals);
}

// Same rule for currency, without passing through a double.
Currency Round(Currency value, int decimals) {
    if (decimals < 0) RuntimeErrors::raise(RuntimeErrors::InvalidCall);
    return roundHalfEven(value, decimals);
}

}  // namespace platform
