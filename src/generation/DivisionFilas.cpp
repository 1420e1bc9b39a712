#include "generation/DivisionFilas.h"

#include "generation/ReglaDiferencia.h"

#include <cassert>

using platform::Currency;

DivisionFilas::DivisionFilas(const QString &regla, int fila, bool conDiferencia)
    : m_regla(regla), m_fila(fila), m_conDiferencia(conDiferencia) {
    assert(fila == 0 || fila == 1);
}

DivisionFilas::DivisionFilas(const ValoresVentanaPrincipal &valores, int fila)
    : DivisionFilas(valores.cboDiferencia.at(fila), fila,
                    ReglaDiferencia::ConDiferencia(valores.ibxLetraTic, valores.ibxAgruparLenCod,
                                                   valores.Chkusarcomo)) {}

std::optional<Currency> DivisionFilas::Parte(std::int32_t id, Currency cantidad) {
    const bool iguales = m_regla == QLatin1String("=");
    Currency parte = ReglaDiferencia::Parte(m_regla, cantidad, m_conDiferencia);
    // Equal halves of a quantity with an odd last decimal cannot both be rounded to four
    // decimals; row 1 takes what row 0 left so that nothing is lost or made up.
    if (iguales && !m_conDiferencia && m_fila == 1) parte = cantidad - parte;
    if (iguales && m_conDiferencia) {
        const Currency resto = ReglaDiferencia::Diferencia(cantidad);
        if (resto > Currency()) m_ids.push_back({id, resto});
    }
    if (parte <= Currency()) return std::nullopt;
    return parte;
}
