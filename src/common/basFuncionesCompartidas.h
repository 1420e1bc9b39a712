#pragma once

#include "data/basFuncionesCompartidasValores.h"

#include <QString>

class QLineEdit;

// Small folder, waiting and text-box utilities; the converters through which field values are
// read come with them.
namespace basFuncionesCompartidas {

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
