#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

class QWidget;

namespace fnGenerales {

// The amount without VAT: amount / (1 + rate / 100), the factor held to four decimals and the
// quotient rounded to four, halves to even. Not rounded to the configured decimals.
platform::Currency ImporteSinIVA(platform::Currency importe, platform::Currency alicuota);

// The amount with VAT: amount × (1 + rate / 100), as money.
platform::Currency ImporteConIVA(platform::Currency importe, platform::Currency alicuota);

// The text when it is not empty (blanks count as content), else the default.
QString EmptyDefault(const QString &texto, const QString &porDefecto);

// Sends one Tab key stroke to the widget that has the focus, so the focus moves on as if the user
// pressed Tab. Key handlers call it on Enter. The calling control plays no part.
void EnviarTab(QWidget *control = nullptr);

}  // namespace fnGenerales
