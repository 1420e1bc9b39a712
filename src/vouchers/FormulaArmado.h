#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <optional>

// The quantity formulas of assembled-product components (ProductosArmados.Formula): arithmetic on
// numbers written in the regional format (decimal comma, optional thousands point), with the
// values V1, V2 ... given as a text of pieces separated by ";". Nothing but + - * / ^, parentheses
// and numbers is accepted: the stored text is never run as a script.
namespace FormulaArmado {

// The text as it reaches the evaluator: capitals, each Vn replaced by piece n-1 of the values
// (the last piece is never used), numbers turned from the regional format into plain ones.
// False, with the reason in motivo, for a number whose separators could be read two ways ("2.5":
// 2,5 or 25?); texto then holds the formula before the numbers were turned.
bool Preparar(const QString &formula, const QString &parametros, QString &texto, QString &motivo);

// The value of a prepared text. Nothing, with the reason in motivo, for anything that is not plain
// arithmetic, a syntax error, or a result that is not a finite number.
std::optional<double> Evaluar(const QString &texto, QString &motivo);

// The quantity of a component per the formula times the quantity moved, in money (four
// decimals). Nothing after a failure, once the message "Formula incorrecta: ..." was shown.
std::optional<platform::Currency> Cantidad(const QString &formula, const QString &parametros,
                                           platform::Currency cantidad);

}  // namespace FormulaArmado
