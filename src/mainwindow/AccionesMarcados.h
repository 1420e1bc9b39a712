#pragma once

#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// The printing form a caller of the voucher search window may hand over; the window prints the
// marked vouchers through it. No flow of the program gives one.
class FormularioImpresion {
public:
    virtual ~FormularioImpresion() = default;
    virtual bool NoImprimirCopiaRemito() const = 0;
    virtual void SetNoImprimirCopiaRemito(bool valor) = 0;
    virtual bool blnOnLoad() const = 0;
    virtual void SetblnOnLoad(bool valor) = 0;
    virtual void ImprimirComprobante(std::int32_t nroInterno, double copias, bool tercero) = 0;
};

// What the search window does to the vouchers marked in BuscarComprobantes.
namespace AccionesMarcados {

// Gives every marked voucher of `tabla` the state, in one transaction on the family database.
// Every row is tried; then the transaction is committed when all passed, or rolled back, and
// `error` tells each voucher that failed and why, one a line (or why the marked set could not be
// read). Nothing is shown here: the caller tells it once the transaction has ended, so no box
// stands while it holds the rows other terminals write. `cantidad` receives the number of marked
// rows.
bool CambiarEstado(platform::db::Connection &temporal, const QString &tabla, std::int32_t idEstado,
                   QString &error, int &cantidad);

// Prints every marked voucher through the form, in the table's order, with the form's two flags
// set for the print and restored after it. Failures are passed over.
void Imprimir(platform::db::Connection &temporal, FormularioImpresion &formulario, double copias);

}  // namespace AccionesMarcados
