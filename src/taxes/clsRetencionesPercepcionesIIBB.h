#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>
#include <vector>

// The gross-income-tax perception of a sale voucher: one amount per province linked to the
// customer, recorded in PercepcionesProvincias, and their total in the voucher's
// Facturas.PercepcionIIBB.
class clsRetencionesPercepcionesIIBB {
public:
    struct PercepcionProvincia {
        std::int32_t IdProvincia = 0;
        platform::Currency IIBB;
    };

    // The perception of the voucher for types 1, 2 and 3 (0 for any other, nothing written). Every
    // province is worked out first; then the voucher's rows are brought to the result (rows of
    // provinces that no longer apply are removed) and the total goes into the header, all on
    // ConexionPrincipal within the caller's transaction. A failure reaches the caller as
    // platform::VbError, so the caller's rollback leaves neither rows nor header changed.
    platform::Currency CalcularRetencionIIBB(std::int32_t lngNroInterno, std::int32_t IdCliente,
                                             std::int32_t nTipo, platform::Currency curSubtotalSinIVA);
    // What CalcularRetencionIIBB writes, worked out by reads alone: the total, and the statements
    // that bring the voucher's rows to it (none for other types). `deshacer`, when the one statement
    // creates a row, is the one that takes it back.
    struct PlanPercepcion {
        platform::Currency total;
        std::vector<QString> sentencias;
        QString deshacer;
    };
    // The amounts alone, for a voucher whose row id is not known yet: what the plan of the same
    // customer, company, type and base takes instead of working them out again.
    struct CalculoPercepcion {
        std::int32_t IdCliente = 0;
        std::int32_t Empresa = 0;
        std::int32_t nTipo = 0;
        platform::Currency base;
        std::vector<PercepcionProvincia> provincias;
        platform::Currency total;
        // The run's kept reads (data::LecturasFijas::vigencia) the customer's links came whole
        // from, 0 otherwise: under the same reads a plan would read the same links again.
        std::uint64_t enlacesFijos = 0;
    };
    CalculoPercepcion CalcularPercepcion(std::int32_t IdCliente, std::int32_t nTipo,
                                         platform::Currency curSubtotalSinIVA);
    PlanPercepcion PlanearRetencionIIBB(std::int32_t lngNroInterno, std::int32_t IdCliente,
                                        std::int32_t nTipo, platform::Currency curSubtotalSinIVA,
                                        const CalculoPercepcion *calculado = nullptr);
    // Runs them on ConexionPrincipal, failures thrown.
    static void EjecutarPlan(const PlanPercepcion &plan);
    // The header's total, as CalcularRetencionIIBB writes it.
    static QString SentenciaCabecera(std::int32_t lngNroInterno, platform::Currency total);

    // The same in a transaction of its own: false after a failure (left in the error state), with
    // nothing changed.
    bool GrabarPercepcionComprobante(std::int32_t lngNroInterno, std::int32_t IdCliente, std::int32_t nTipo,
                                     platform::Currency curSubtotalSinIVA, platform::Currency &total);

    // The amounts alone, per province with an amount, and their total, written nowhere. Links to a
    // withholding code add the code's amount to the total even where the province records none.
    std::vector<PercepcionProvincia> CalcularPercepcionesProvincias(std::int32_t IdCliente,
                                                                    platform::Currency curSubtotalSinIVA,
                                                                    platform::Currency &total);

    // The older form, which knows only the two agencies of Buenos Aires and the session's agent
    // switches; records the amount of the one province within the caller's transaction.
    platform::Currency CalcularRetencionIIBB_old(std::int32_t lngNroInterno, std::int32_t IdCliente,
                                                 std::int32_t nTipo, platform::Currency curSubtotalSinIVA);
};
