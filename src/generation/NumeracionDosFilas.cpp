/*
 * Gives a destination row its next voucher number. The row's settings are gathered into a series,
 * the free number is asked for on the main connection, and row 0 also records it in IgualarNros on
 * the work connection. Database errors are kept in ErrorState rather than thrown, so a caller has
 * to look there.
 */
#include "generation/NumeracionDosFilas.h"

#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"

namespace NumeracionDosFilas {

// With the automatic letter on, the customer decides it and the letter typed for the row is
// ignored.
NumeroLibre::Serie SerieDeFila(const ValoresVentanaPrincipal &valores, int fila, VentanaGeneracion &ventana,
                               std::int32_t idCliente) {
    NumeroLibre::Serie serie;
    serie.tipo = valores.cboTipoDestino.at(fila);
    serie.boca = platform::CInt(valores.ibxDestinoBoca.at(fila));
    serie.letra =
        valores.chkLetraAutomatica ? ventana.letraSegunCliente(idCliente) : valores.ibxDestinoLetra.at(fila);
    serie.empresa = valores.cboDestinoEmp.at(fila);
    serie.sucursal = valores.cboDestinoSuc.at(fila);
    return serie;
}

void Numerar(platform::db::Connection &principal, platform::db::Connection &trabajo,
             const ValoresVentanaPrincipal &valores, int fila, VentanaGeneracion &ventana,
             std::int32_t idCliente, std::int32_t &numero) {
    // On failure numero keeps the value the caller passed in.
    try {
        numero = NumeroLibre::Siguiente(principal, SerieDeFila(valores, fila, ventana, idCliente));
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
    }
    // Rows other than the first leave no entry in the work table.
    if (fila != 0) return;
    try {
        trabajo.execute(QStringLiteral("INSERT INTO IgualarNros (Numero) VALUES (") +
                        SqlCorrida::Numero(numero) + QStringLiteral(")"));
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
    }
}

}  // namespace NumeracionDosFilas
