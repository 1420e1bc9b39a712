#pragma once

// The check of the regional formats made at start-up.
namespace fnGenerales {

// True when the short date and the number separators are the Spanish (Argentina) ones; otherwise
// false, after one message with the instructions when mostrarMensaje is set.
bool VerificarConfiguracionRegional(bool mostrarMensaje);

}  // namespace fnGenerales
