#pragma once

#include <QString>
#include <QVariant>

// The converters through which field values are read.
namespace basFuncionesCompartidas {

// The default when the value is Null, else the value; as text by the regional rules (decimal
// comma, no grouping, dates dd/mm/yyyy) with each of ' < > | turned into "_". Empty after any
// failure. The replacement is for what is shown and printed: SQL values still go through
// platform::db::SqlQuote.
QString NullDefault(const QVariant &valor, const QVariant &porDefecto);

// The value, unconverted, when it reads as a number under the regional rules; else the default.
QVariant NumericDefault(const QVariant &valor, const QVariant &porDefecto);

// The text with every ' < > | (in this order) replaced by the replacement.
QString ReemplazarCaracteresInvalidos(const QString &texto, const QString &reemplazo);

}  // namespace basFuncionesCompartidas
