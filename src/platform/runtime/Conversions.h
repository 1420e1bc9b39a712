#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <type_traits>

#include "platform/runtime/Currency.h"
#include "platform/runtime/DecimalNumber.h"

// VB's conversion functions over QVariant values (a null QVariant is Null), always by the Spanish
// (Argentina) rules. A value that cannot be converted raises error 13 ("No coinciden los tipos"),
// Null raises 94, a result out of range 6.
namespace platform {

enum class VariantKind { Null, Boolean, Integer, Double, Currency, Date, Text, Other };
VariantKind variantKind(const QVariant &value);

// The exact number a value stands for: numbers, Currency, Booleans (True is -1), dates (their
// serial) and texts that read as numbers by the regional rules.
DecimalNumber toDecimalNumber(const QVariant &value);

double Val(const QString &text);
double CDbl(const QVariant &value);
float CSng(const QVariant &value);
Currency CCur(const QVariant &value);
// Halves to the even neighbour: CLng("2,5") is 2, CLng("3,5") is 4.
std::int32_t CLng(const QVariant &value);
std::int16_t CInt(const QVariant &value);
bool CBool(const QVariant &value);
// Numbers with a decimal comma and no grouping ("12,5"), at most 15 significant digits and in
// E notation beyond ("1E+20"); dates as "dd/mm/yyyy", followed by " HH:mm:ss" when the time is not
// midnight, a bare time of day as "HH:mm:ss"; Booleans "Verdadero"/"Falso".
QString CStr(const QVariant &value);
QString CStr(Currency value);
// Plain numbers and Booleans directly, so that CStr(5) is not ambiguous with CStr(Currency).
template <typename T>
requires std::is_arithmetic_v<T> QString CStr(T value) {
    return CStr(QVariant::fromValue(value));
}
QDateTime CDate(const QVariant &value);
// The date part of CDate (midnight), and its time of day on 30/12/1899.
QDateTime DateValue(const QVariant &value);
QDateTime TimeValue(const QVariant &value);

bool IsNumeric(const QVariant &value);
bool IsDate(const QVariant &value);

double Int(double value);  // towards minus infinity
double Fix(double value);  // towards zero
Currency Int(Currency value);
Currency Fix(Currency value);
// Halves to even; a negative number of decimals raises error 5.
double Round(double value, int decimals = 0);
Currency Round(Currency value, int decimals = 0);

}  // namespace platform
