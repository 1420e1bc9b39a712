#pragma once

#include <QString>
#include <QVariant>

class QLineEdit;

// The converters through which field values are read, and small folder, waiting and text-box
// utilities.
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

// True when the folder exists, with or without a final separator; false after any failure.
bool ExisteCarpeta(const QString &ruta);

// Returns after the seconds asked, keeping the windows alive meanwhile; midnight does not cut the
// wait short.
void Esperar(float segundos);

// Select the whole text when a box gets the focus, so typing replaces the value; deselect when it
// loses it. Masked boxes are line edits with an input mask, handled alike.
void SeleccionarTexto(QLineEdit *caja);
void DeseleccionarTexto(QLineEdit *caja);
void SeleccionarTextoMascara(QLineEdit *caja);
void DeseleccionarTextoMascara(QLineEdit *caja);

// The key a percentage box accepts: the character code, possibly changed, or 0 to swallow it.
// A "-" is moved to the end of the text by the filter itself.
int FiltrarTeclaNumerica(QLineEdit *caja, int tecla);

}  // namespace basFuncionesCompartidas
