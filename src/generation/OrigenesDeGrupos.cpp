#include "generation/OrigenesDeGrupos.h"

#include "generation/MarcasOrigen.h"
#include "generation/SqlCorrida.h"
#include "platform/db/ForwardQuery.h"
#include "platform/runtime/Conversions.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>
#include <utility>

OrigenesDeGrupos::OrigenesDeGrupos(std::vector<std::int32_t> grupos, QString tablaOrigen, bool soloPendientes,
                                   std::vector<std::int32_t> fueraDeRango)
    : m_grupos(std::move(grupos)),
      m_tablaOrigen(std::move(tablaOrigen)),
      m_soloPendientes(soloPendientes),
      m_fueraDeRango(std::move(fueraDeRango)) {
    assert(std::is_sorted(m_grupos.begin(), m_grupos.end()));
}

OrigenesDeGrupos::Lectura OrigenesDeGrupos::De(platform::db::Connection &trabajo,
                                               platform::db::Connection &principal, std::int32_t numero) {
    if (const auto leida = m_leidas.find(numero); leida != m_leidas.end()) return leida->second;
    // The group and those that follow it, a range of Numero that the work table's index reads.
    const auto desde = std::lower_bound(m_grupos.begin(), m_grupos.end(), numero);
    const std::int32_t hasta =
        desde == m_grupos.end() || *desde != numero
            ? numero
            : *(desde + std::min<std::ptrdiff_t>(GruposPorLectura, m_grupos.end() - desde) - 1);
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> grupos;  // each with its origins
    std::vector<std::int32_t> todos;
    std::unordered_set<std::int32_t> delGrupo, vistos;
    platform::db::ForwardQuery filas(
        trabajo, QStringLiteral("SELECT Numero, NroInterno FROM Tramelo WHERE Numero >= ") +
                     SqlCorrida::Numero(numero) + QStringLiteral(" AND Numero <= ") +
                     SqlCorrida::Numero(hasta) + QStringLiteral(" ORDER BY Numero, Id"));
    while (filas.next()) {
        const std::int32_t grupo = platform::CLng(filas.value(0));
        const std::int32_t origen = platform::CLng(filas.value(1));
        if (grupos.empty() || grupos.back().first != grupo) {
            grupos.push_back({grupo, {}});
            delGrupo.clear();
        }
        if (delGrupo.insert(origen).second) grupos.back().second.push_back(origen);
        if (vistos.insert(origen).second) todos.push_back(origen);
    }
    const auto origenes = MarcasOrigen::LeerOrigenes(principal, m_tablaOrigen, todos);
    m_leidas.clear();
    for (const auto &[grupo, suyos] : grupos) {
        Lectura &lectura = m_leidas[grupo];
        if (const auto primero = origenes.find(suyos.front()); primero != origenes.end())
            lectura.primero = primero->second.texto;
        for (const std::int32_t origen : suyos) {
            const auto leido = origenes.find(origen);
            if (m_soloPendientes && leido != origenes.end() && !leido->second.pendiente)
                lectura.tomados = true;
            if (std::find(m_fueraDeRango.begin(), m_fueraDeRango.end(), origen) != m_fueraDeRango.end())
                lectura.fueraDeRango = true;
        }
    }
    return m_leidas[numero];  // a group without rows has nothing to tell
}
