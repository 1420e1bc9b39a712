#pragma once

#include <QString>
#include <QStringList>

// Rate rolls of the city and the province of Buenos Aires in the agencies' layouts, written by
// code for the tests, the benchmark and the demo.
namespace demo {

struct FilaPadron {
    QString cuit;        // 11 digits
    QString convenio;    // one character
    QString percepcion;  // "1,50"
    QString retencion;   // "0,75" (the province roll carries one rate, this one for withholdings)
};

// One line of the city roll: CUIT at 28, convenio at 40, perception at 46, withholding at 51.
QString renglonCABA(const FilaPadron &fila);
// One line of a province roll: CUIT at 30, convenio at 42, the roll's rate at 48.
QString renglonARBA(const FilaPadron &fila, bool retenciones);
// The lines with CRLF in Windows-1252, as the agencies publish them; a failed write throws VbError.
void escribirPadron(const QString &ruta, const QStringList &renglones);
// n taxpayers with believable CUITs and rates, the same on every run.
QStringList padronDePrueba(int n, bool ciudad, bool retenciones = false);

}  // namespace demo
