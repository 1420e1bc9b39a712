#pragma once

#include <QString>

namespace data {

// The data layer's one way to show a message (text, style, title); returns the button pressed.
// Showing a message clears the error state, as the program's message box does.
int MensajeDatos(const QString &texto, int estilo, const QString &titulo = QString());

}  // namespace data
