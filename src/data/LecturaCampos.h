#pragma once

#include <QString>
#include <QVariant>

// Reading field values as the data routines need them. Private to src/data.
namespace data::LecturaCampos {

// A field's value as text by the regional rules: the default for Null, each of ' < > | turned
// into "_".
QString Texto(const QVariant &valor, const QString &defecto = QString());

}  // namespace data::LecturaCampos
