#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>

// How the run writes values into its statements: through the quoting helper, numbers in SQL form
// (a decimal point, never the regional comma), a Null as NULL.
namespace SqlCorrida {

QString Numero(long long valor);
// Four decimals at most, "2.5".
QString Monto(platform::Currency valor);
QString Texto(const QString &valor);
// A whole number read from a field: NULL for Null, else its whole value (error 13 when the value
// is no number).
QString NumeroONulo(const QVariant &valor);
// A text read from a field: NULL for Null, else the text quoted.
QString TextoONulo(const QVariant &valor);

}  // namespace SqlCorrida
