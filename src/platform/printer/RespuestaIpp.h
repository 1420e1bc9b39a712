#pragma once

#include <QString>
#include <QStringList>

// What the print server answers, as the clerk reads it: the known states and failures said in
// Spanish, the server's own words after them in parentheses, and no closing period (the message
// that carries the reason ends its sentence once).
namespace platform::printer::RespuestaIpp {

// Whether an IPP status is one of the successful ones (successful-ok, successful-ok-ignored-or-
// substituted-attributes, successful-ok-conflicting-attributes …): the server did what was asked.
bool exitosa(int estado);

// Whether an IPP status is one of the server's own errors (0x0500 to 0x05FF: busy, unavailable,
// internal …): it says nothing of whether the request was carried out.
bool errorDelServidor(int estado);

// Why a request failed, from the status the server answered and the text that came with it (left
// out where the Spanish of a known failure already says all it can: the server's words are then
// only its own name for it, in whatever language it speaks).
QString motivo(int estado, const QString &textoServidor);

// A queue's state: not taking jobs, or stopped; `mensaje` is what the server says of it.
QString noAceptaTrabajos(const QString &mensaje);
QString detenida(const QString &mensaje);

// The Spanish, then the server's words in parentheses, trimmed of their closing period; left out
// when the server said nothing or only its own name for what the Spanish says (`propios`).
QString conPalabrasDelServidor(const QString &espanol, const QString &servidor,
                               const QStringList &propios = {});

}  // namespace platform::printer::RespuestaIpp
