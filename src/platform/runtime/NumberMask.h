#pragma once

#include <QString>
#include <QStringView>

#include "platform/runtime/DecimalNumber.h"

namespace platform::NumberMask {

// A number through a VB number mask of up to three sections (positive; negative; zero), with the
// Spanish (Argentina) separators: "," in the mask groups thousands and shows ".", "." is the decimal
// point and shows ",". Rounds halves away from zero to the mask's decimals.
QString format(const DecimalNumber &value, const QString &mask);

}  // namespace platform::NumberMask
