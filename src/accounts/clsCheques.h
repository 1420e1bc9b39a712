#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The cheques the company issues and endorses, in the register RegistroCheques. Keeps nothing
// between calls and opens no transaction: each operation is one row or one statement.
class clsCheques {
public:
    // Enters a cheque of the company's own (state 5) against one of its bank accounts, under the
    // next ChNroInterno, taken while the other copies of the program wait (NumeroCompartido).
    // Answers the number, or 0 when no row was saved (the failure in the error state).
    std::int32_t CrearChequePropio(const QString &strCheque, const QDateTime &dteFechaIngreso,
                                   std::int32_t IdBanco, platform::Currency curImporte,
                                   std::int32_t IdMovBanco, std::int32_t lngIdCuentaBanco,
                                   std::int32_t lngIdOperacionBancaria, std::int32_t IdCliente);

    // Endorses a cheque to a supplier (state 4) or puts it back in the portfolio (state 0), with
    // the name and ids as given; or, with TemporalCobroPago, stages a copy of the cheque in the
    // local copy of the database (ChNroInterno -1, IdMedio 0, the source's number in EnBanco), which a cheque
    // that does not exist skips. False when a statement failed: the endorsement's failure has been
    // shown, the others stay in the error state.
    bool EndosarCheque(std::int32_t ChNrointerno, const QString &NombreProveedor, std::int32_t IdCobroPago,
                       std::int32_t IdProveedor, bool TemporalCobroPago, bool bVolverAPonerloEnCartera);
};
