#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::db {
class Connection;
}

// The current-account side of a voucher: the movement or instalments that a voucher on credit
// leaves in CtaCte, the interest of its financing plan, and what is still pending of it.
namespace vouchers {

// What the posting of one output voucher needs of it.
struct ComprobanteCtaCte {
    std::int32_t Tipo = 0;
    std::int32_t CondicionVenta = 0;
    std::int32_t IdCliente = 0;
    std::int32_t IdFinanciacion = 0;  // 0: not financed
    std::int32_t NroInterno = 0;
    QDateTime Fecha;
    QDateTime Vencimiento;
    platform::Currency Total;  // the total the header stores in MontoComprobante
    platform::Currency InteresMonto;
    std::int32_t Sucursal = -1;  // the writer's branch argument; -1 the current one
};

// The writer's current-account step, on db2 inside the output voucher's transaction. A voucher on
// credit (condition 2) of a type with an operation code posts one movement of its type, or, when
// financed (or without single due dates, module 16), one per instalment of its plan, each of its
// type's side with the total divided among them. False when a movement was not written (the user
// cancelled its retries; the message is shown) or an error was left pending by an earlier step:
// the writer must then roll the output voucher back.
// `movimientosDC`, when given, receives how many "DC" movements it wrote.
bool GrabarCtaCte(const ComprobanteCtaCte &comprobante, platform::db::Connection &db2,
                  int *movimientosDC = nullptr);

// An amount divided into n parts of amount / n at four decimals, the remainder on the last, so
// the parts add up to the amount. Empty for n below 1.
std::vector<platform::Currency> DividirEnCuotas(platform::Currency monto, int n);

// The interest percentage of the financing plan; Default when the plan does not exist or has none.
// Failures reach the caller.
platform::Currency GetCreditoInteres(std::int32_t IdFinanciacion, platform::Currency Default);

// The pending balance of a stored voucher ("DC", "DP", "CC", "CP") or receipt or payment ("CO",
// "PA") in the customer's current account, annulled movements left out, rounded to the general
// decimals; Cuota other than -1 also keeps the rows of that instalment or of none. A credit note
// answers the part of its amount not yet applied. "DP" is answered with its sign turned. Failures,
// and an operation of another kind, reach the caller.
platform::Currency Pendiente(std::int32_t Cliente, const QString &Operacion, std::int32_t Comprobante,
                             std::int16_t Cuota, bool EsNotaDeCredito, bool ValorAbsoluto);

}  // namespace vouchers
