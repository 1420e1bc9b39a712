#pragma once

#include <QString>

// Numbers typed by users, read and written by the Spanish (Argentina) rules: decimal comma,
// thousands point. Kept as decimal digits so nothing is lost to binary rounding.
namespace controls::NumeroRegional {

struct Decimal {
    bool negativo = false;
    QString enteros;    // digits, without grouping
    QString decimales;  // digits after the comma
};

// Whether the text reads as a number: optional sign, digits grouped or not by ".", and an
// optional "," with digits. Blanks around it are allowed.
bool EsNumero(const QString &texto);
// The number of a text that EsNumero accepts; zero otherwise.
Decimal Leer(const QString &texto);
// The leading number of a text with "." as decimal point, as Val reads it (reading stops at the
// first character that does not belong to a number).
Decimal LeerComoVal(const QString &texto);
// At least `minEnteros` integer digits and exactly `cantDecimales` decimals, halves away from
// zero, "," as decimal point, no grouping.
QString Formatear(const Decimal &numero, int minEnteros, int cantDecimales);
// The number as plain text: no leading zeros, no trailing decimal zeros, "," as decimal point.
QString Simple(const Decimal &numero);

}  // namespace controls::NumeroRegional
