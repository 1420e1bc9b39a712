#pragma once

#include "platform/dialogs/ScriptedDialogService.h"
#include "support/OtraCuenta.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// A start-up of the program as a clerk of the shop meets it: in this process, or as another account
// of the machine (a copy of the test binary run under it), with the boxes it showed.
namespace testsupport {

struct Caja {
    int estilo = 0;
    QString texto;
};

// How a start-up ended: its code (nothing when the main window took input) and the boxes it showed,
// or, for a program that could show none, what it wrote on its standard error.
struct Resultado {
    std::optional<int> codigo;
    std::vector<Caja> cajas;
    QString errores;
    QString ultimoTexto() const { return cajas.empty() ? errores : cajas.back().texto; }
};

// What the clerk answers: a button of a box, or the folder chosen in the folder dialog.
using Respuesta = std::variant<int, QString>;

// One start-up in this process, its boxes answered in turn by `respuestas`.
Resultado ArrancarAqui(
    const std::vector<Respuesta> &respuestas,
    const std::function<void(const platform::ScriptedDialogService::Shown &)> &alMostrar = {});

// The copy's side, the body of a disabled test of each binary that uses ArrancarComoCuenta: one
// start-up with the answers its environment gives, its result written where the environment says.
void ArrancarDelEntorno();

// Everything under `carpeta`, and the folder itself, made the account's.
void DeLaCuenta(const QString &carpeta, const Cuenta &cuenta);

// One start-up as `cuenta` (its home `cuenta.casa`, made), on the program folder `programa` made
// the account's, through the disabled test `prueba` that calls ArrancarDelEntorno.
Resultado ArrancarComoCuenta(const QString &prueba, const Cuenta &cuenta, const QString &programa,
                             const std::vector<Respuesta> &respuestas = {});

}  // namespace testsupport
