#pragma once

#include <QString>
#include <cstdint>

// The number counters of xNumeradores: one row per key (FAC-A-0003: prefix, letter, point of
// sale) and company and branch. A block reserves a number: StartBlock changes the counter row
// inside a transaction on ConexionPrincipal, which holds the row locked for every other copy until
// EndBlock commits it; the caller writes its voucher in between.
class clsNumeradores {
public:
    // The counter's value (the highest of FAC, NC and ND of the letter and point of sale under
    // multi-purpose numbering); 1 for a key not stored (nothing is written); 0 after an error that
    // is not a lock conflict; -1 when the user gives up after lock conflicts.
    std::int32_t GetNumerador(const QString &LockedText);
    // The number reserved, or -1 when NoControlarNumeracionAnterior is off and Numero is not above
    // the counter (nothing changes then). A failure after one more try reaches the caller.
    std::int32_t StartBlock(const QString &LockedText, std::int32_t Numero,
                            bool NoControlarNumeracionAnterior, bool NoControlarSiNumeroExiste);
    // Saves the reserved number and releases the row; false without an open block or on failure.
    bool EndBlock();

private:
    std::int32_t reservar(const QString &LockedText, std::int32_t Numero, bool NoControlarNumeracionAnterior,
                          bool NoControlarSiNumeroExiste);
    bool m_bloqueAbierto = false;
};
