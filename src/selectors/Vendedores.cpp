/*
 * Sets up the seller list at construction with an empty condition, so no seller is left out by
 * company or state.
 */
#include "selectors/Vendedores.h"

Vendedores::Vendedores(QWidget *parent)
    : ComboMaestro(parent, QStringLiteral("Vendedor:"), QStringLiteral("cboVendedor")) {
    cboVendedor = lista();
    Llenar({QStringLiteral("Vendedores"), QStringLiteral("Nombre"), QStringLiteral("IdVendedor"), QString(),
            QStringLiteral("(Todos los Vendedores)"), QStringLiteral("(No hay Vendedores)"),
            QStringLiteral("Nombre")});
}
