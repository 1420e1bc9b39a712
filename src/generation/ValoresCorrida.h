#pragma once

#include "generation/DivisionFilas.h"
#include "generation/LecturasCorrida.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The values that live for one generation run, set anew at its start and read by its later phases.
struct ValoresCorrida {
    // The destination vouchers of that row go to Presupuestos.
    std::array<bool, 2> blnDestinoPresupuesto{false, false};
    // The state given to processed origins.
    std::int32_t EstadoOrigenProcesado = 2;
    // Origin header and line tables with their aliases, "Facturas pre" / "Facturas_Articulos pa".
    QString TablaOrigen;
    QString TablaOrigenArticulos;
    // Conditions, each beginning with " AND", that select the chosen origins and their lines.
    QString CondicionOrigen;
    // The selected origins, in the order of the selection query.
    std::vector<std::int32_t> NroInternosOrigen;
    // The vouchers this run wrote, in order, after index 0 which holds -1.
    std::vector<std::int32_t> NroInternosGenerados{-1};
    // The writer's lists of generated vouchers ("A-0007 - 00000012") of the group being written:
    // the run shows them once the batch that holds them is committed, so they name only what was
    // saved.
    std::vector<QString> ListasGeneradas;
    // The NroInterno that the latest save returned.
    std::int32_t UltimoComprobante = -1;
    // The row's price already includes VAT; carried from row to row for the whole run.
    bool blnPrecioConIva = false;
    // The credit notes of the billing analysis written so far, one line each.
    QString NotasCreditoGeneradas;
    // The work rows that owe their remainder to the difference voucher after the latest
    // destination-row pass of the two-row path, with what each owes; whether there is any.
    std::vector<DivisionFilas::Deuda> IdsDiferencia;
    bool HayDiferencia = false;
    // What the run reads again and again, kept from its first read.
    LecturasCorrida Lecturas;
};
