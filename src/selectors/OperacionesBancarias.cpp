/*
 * Fills a drop-down list from OperacionesBancarias, shown and ordered by Nombre with CodOperacion
 * as the value; the condition 1 = 1 excludes no row.
 */
#include "selectors/OperacionesBancarias.h"

OperacionesBancarias::OperacionesBancarias(QWidget *parent)
    : ComboMaestro(parent, QStringLiteral("Operación Bancaria:"), QStringLiteral("cboOperacion")) {
    cboOperacion = lista();
    Llenar({QStringLiteral("OperacionesBancarias"), QStringLiteral("Nombre"), QStringLiteral("CodOperacion"),
            QStringLiteral(" 1 = 1 "), QStringLiteral("(Todos las Operaciones)"), QString(),
            QStringLiteral("Nombre")});
}
