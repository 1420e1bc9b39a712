#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The duplicate mode: every voucher of the run becomes a one-line copy of its origin, a fixed
// product priced at the origin's subtotal 2 (optionally a percentage of it), with its cash and
// current account taking the same amount and its stored totals worked out again. Each voucher
// changes whole or not at all.
namespace ModoDuplicado {

struct Entrada {
    bool destinoPresupuesto = false;  // the first destination row writes to Presupuestos
    std::int32_t tipoOrigen = -1;     // 1 Factura, 11 Remito, 13 Pedido, 10 Presupuesto
    QString codigoProducto;           // CodProdUnSoloItem
    bool aplicaPorcentaje = false;    // chkDuplicaComp_Porc
    QString porcentaje;               // ibxDuplicaComp_Porc
};

inline const QString MensajeSinOrigen = QStringLiteral(
    "No se pudo generar el comprobante correctamente. No se pudo ubicar el comprobante origen para "
    "obtener el monto");
// The one-line product must exist: a line of product -1 names no product at all.
QString MensajeSinProducto(const QString &codigo);

// The prefix of the origin's forward link by its type: "F", "R", "P", "C"; empty for another.
QString Prefijo(std::int32_t tipoOrigen);

// Over entries 1 on of `generados`, on ConexionPrincipal.
void Duplicar(const std::vector<std::int32_t> &generados, const Entrada &entrada);

}  // namespace ModoDuplicado
