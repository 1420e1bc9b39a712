#pragma once

#include <QColor>

// Colours as the settings store them: red + 256 x green + 65536 x blue, or a system colour index
// with the top bit set (0x8000000F the face of buttons).
namespace ColorVb {

constexpr long kBlanco = 16777215;
constexpr long kCaraBoton = -2147483633;  // 0x8000000F

QColor AColor(long valor);
long DeColor(const QColor &color);

}  // namespace ColorVb
