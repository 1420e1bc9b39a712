#pragma once

#include <QString>
#include <QVariant>

// Reading field values as the data routines need them. Private to src/data.
namespace data::LecturaCampos {

// A field's value as text: the default for Null, the characters ' < > | turned into "_".
QString Texto(const QVariant &valor, const QString &defecto = QString());
// The number at the start of a text ("." as decimal point), 0 when it does not begin with one.
double Val(const QString &texto);
// A whole number as text, without decimals.
QString TextoEntero(double valor);

}  // namespace data::LecturaCampos
