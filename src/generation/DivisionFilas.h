#pragma once

#include "generation/ValoresVentanaPrincipal.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The pass of one destination row over the work rows of a group on the two-row path: the share of
// each row's quantity that goes into that row's voucher, and the rows whose remainder is owed to
// the difference voucher. A pass is made afresh for every destination row, so what it lists
// describes that pass alone.
class DivisionFilas {
public:
    // A work row that owes part of its quantity to the difference voucher.
    struct Deuda {
        std::int32_t id = 0;
        platform::Currency cantidad;
    };

    DivisionFilas(const QString &regla, int fila, bool conDiferencia);
    // The rule of destination row `fila` and the category, grouping and "Usar Comodin" of the run.
    DivisionFilas(const ValoresVentanaPrincipal &valores, int fila);

    // The share of the work row for this destination row; none when it gives no line.
    std::optional<platform::Currency> Parte(std::int32_t id, platform::Currency cantidad);

    const std::vector<Deuda> &IdsDiferencia() const { return m_ids; }
    bool HayDiferencia() const { return !m_ids.empty(); }

private:
    QString m_regla;
    int m_fila;
    bool m_conDiferencia;
    std::vector<Deuda> m_ids;
};
