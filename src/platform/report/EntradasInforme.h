#pragma once

#include <QString>

namespace platform::report {

class Informe;

// The text entries with which a request sets up a report, as both report windows take them.
// A failure stays in the error state, as the request goes on with its next entry.

// "Nombre = 'valor'": the formula field of that name takes the value from the first apostrophe on;
// a value the report refuses is tried again in lower case, upper case and with only its first
// letter in upper case. Without "=" the entry is passed over; without an apostrophe the value is
// what follows the "=".
void AplicarFormula(Informe &informe, const QString &entrada);

// "+{Tabla.Campo}" ascending, "-{...}" descending, "{...}" the report's own order. The field is
// looked up as written, then in lower case, upper case and with only its first letter in upper
// case; an entry without "{", or whose field is found under none of them, adds nothing.
void AplicarOrden(Informe &informe, const QString &entrada);

// "CODIGO;V;B;A;": the section of the code (TITLE, HEADER, GHn, DETAIL, GFn, FOOTER) is shown
// only when V is "T", with a new page before when B is "T" and after when A is "T". Without ";" or
// with another code the entry is passed over.
void AplicarSeccion(Informe &informe, const QString &entrada);

// The name with its first letter in upper case and the rest in lower case.
QString PrimeraMayuscula(const QString &texto);

}  // namespace platform::report
