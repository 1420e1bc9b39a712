/*
 * Turns stored colour numbers into QColor and back, looking up numbers with the top bit set in the
 * application's palette at call time.
 */
#include "controls/ColorVb.h"

#include <QApplication>
#include <QPalette>

namespace ColorVb {

QColor AColor(long valor) {
    // Cut to 32 bits, -2147483633 reads as 0x8000000F, whose low byte 15 takes the default,
    // Button.
    const auto bits = quint32(valor);
    if (bits & 0x80000000u) {
        const QPalette paleta = QApplication::palette();
        switch (bits & 0xFFu) {
            case 5:
                return paleta.color(QPalette::Base);
            case 8:
                return paleta.color(QPalette::Text);
            default:
                return paleta.color(QPalette::Button);
        }
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

long DeColor(const QColor &color) {
    return long(color.red()) + 256L * color.green() + 65536L * color.blue();
}

}  // namespace ColorVb
