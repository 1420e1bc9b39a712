#pragma once

#include <QString>
#include <cstdint>

// Stored vouchers as a whole: deleting one with everything that hangs from it (cash, current
// account, serial numbers, instalment notes, subscription charges, number locks, lines), annulling
// an invoice or note, naming a voucher by its identification text and finding it again, and tying
// an invoice to the delivery note it covers. Keeps nothing between calls.
//
// Deleting and annulling run as one unit on ConexionPrincipal (inside the caller's transaction
// when there is one): every check comes first, and a failure leaves the database as it was.
class clsFacturas {
public:
    clsFacturas() = default;

    // A linked receipt or payment refuses the deletion unless ForzarEliminacion, which deletes
    // every one of them first. A quotation (bPresupuesto) owns none of the rows keyed by invoice
    // ids (cash, current account, notes, charges, serials): only its locks, header and lines go.
    // True when the voucher is gone (also when it was already missing).
    bool Eliminar(std::int32_t iNroInterno, std::int32_t TipoComp, bool EsContadoEfectivo, bool bPresupuesto,
                  bool ForzarEliminacion);
    bool EliminarItems(std::int32_t iNroInterno, bool bPresupuesto);

    // Annuls an invoice or note of Facturas: serials undone, Anulada 'S', cash rows deleted and its
    // current-account movements marked annulled. A voucher that is missing or has no
    // current-account operation (a delivery note, a stock voucher) is refused with nothing changed.
    bool Anular(std::int32_t iNroInterno, bool ForzarEliminacion);

    // "F/V A 0001 00000123": abbreviation, letter, point of sale and number, single blanks. Empty
    // for a missing voucher; strObservaciones receives its Obs. Failures reach the caller.
    QString GetNumeroComprobante(std::int32_t iFacura, bool bPresupuesto, QString &strObservaciones);
    // The NroInterno of the voucher an identification text names, 0 when none. A text with fewer
    // words than it needs raises error 9 to the caller.
    std::int32_t GetFacturaIDFromCompleteNumero(const QString &sNumero, bool bPresupuesto);
    // The voucher's date in the regional short form; empty for a missing voucher.
    QString GetFechaComprobante(std::int32_t iFacura, bool bPresupuesto);
    // The invoice gets Anterior "R", the delivery note Siguiente "F" and the invoice's id.
    bool RelacionarConRemito(std::int32_t NroInternoFactura, std::int32_t NroInternoRemito);
};
