#pragma once

#include <QString>
#include <cstdint>

// The regional values the program needs: Spanish (Argentina) dates and numbers.
namespace basRegional {

// The locale the values are read and set for: Spanish (Argentina).
constexpr std::uint32_t LocaleEspanolArgentina = 0x2C0A;

// Saves the eight current values in VornLocal.ini, sets the Spanish (Argentina) ones and checks the
// four separators. textoError receives the message of a set that fails; true only when the
// separators read back right and textoError is empty at the end.
bool ConfigurarRegional(QString &textoError);

// The value of a locale item; empty when it cannot be read.
QString LeerLocale(std::uint32_t item);

}  // namespace basRegional
