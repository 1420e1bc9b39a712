#pragma once

#include <QString>
#include <cstdint>

// The letter of a voucher for a customer: the letter option of the current company and branch
// (table Opciones) that the customer's VAT condition, Clientes.IVA_Tipo, chooses.
namespace LetraSegunCliente {

// 0 "EmpresaLetra", 2 "EmpresaLetraExento", 4 and 5 "EmpresaLetraMonotributo", any other
// "EmpresaLetraNoInscripto".
QString OpcionDeIva(std::int32_t ivaTipo);

// The option as stored (empty when it is); empty too when the customer has no row in the current
// company or its IVA_Tipo is not a whole number.
QString Letra(std::int32_t idCliente);

}  // namespace LetraSegunCliente
